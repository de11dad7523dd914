#pragma once
// Node transforms are the engine's 2D affine transform (Geometry.h) built from a translation, a
// z rotation in degrees (counter-clockwise in the y-up canvas) and an x/y scale.
#include <cmath>

#include "engine/Geometry.h"

namespace flasko {

using Affine = Affine2;

// Translate * rotate * scale: the scale applies first, the translation last.
inline Affine TRS(Vec2 translation, float degrees, Vec2 scale) {
    const double rad = degrees * 3.14159265358979323846 / 180.0;
    const float cs = static_cast<float>(std::cos(rad));
    const float sn = static_cast<float>(std::sin(rad));
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
}

// A direction or an offset: the transform without its translation.
inline Vec2 ApplyVector(const Affine& m, Vec2 v) {
    return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y};
}

inline float Determinant(const Affine& m) {
    return m.a * m.d - m.b * m.c;
}

}  // namespace flasko
