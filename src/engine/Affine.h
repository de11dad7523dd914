#pragma once
// Node transforms are the engine's 2D affine transform (Geometry.h) built from a translation, a
// z rotation in degrees (counter-clockwise in the y-up canvas) and an x/y scale.
#include <algorithm>
#include <cmath>

#include "engine/Geometry.h"

namespace flasko {

using Affine = Affine2;

// Translate * rotate * scale: the scale applies first, the translation last.
inline Affine TRS(Vec2 translation, float degrees, Vec2 scale) {
    float cs = 1, sn = 0;  // most nodes are upright: no sine and cosine for them
    if (degrees != 0) {
        const double rad = degrees * 3.14159265358979323846 / 180.0;
        cs = static_cast<float>(std::cos(rad));
        sn = static_cast<float>(std::sin(rad));
    }
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
}

// A direction or an offset: the transform without its translation.
inline Vec2 ApplyVector(const Affine& m, Vec2 v) {
    return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y};
}

inline float Determinant(const Affine& m) {
    return m.a * m.d - m.b * m.c;
}

// The upright box around a rectangle's four transformed corners.
struct Extent {
    Vec2 min, max;
    Rect AsRect() const { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
};
inline Extent TransformedExtent(const Affine& m, const Rect& r) {
    const Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                       m.Apply({r.x + r.w, r.y + r.h})};
    Extent e{p[0], p[0]};
    for (const Vec2& q : p) {
        e.min = {std::min(e.min.x, q.x), std::min(e.min.y, q.y)};
        e.max = {std::max(e.max.x, q.x), std::max(e.max.y, q.y)};
    }
    return e;
}

}  // namespace flasko
