#pragma once
// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty. Nodes only rotate about z and
// scale in x and y, so world transforms are products of these.
#include <cmath>
#include <optional>

#include "engine/Math.h"

namespace flasko {

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Translate * rotate (degrees, counter-clockwise in a y-up space) * scale.
    static Affine TRS(Vec2 translation, float degrees, Vec2 scale) {
        const double rad = degrees * 3.14159265358979323846 / 180.0;
        const float cs = static_cast<float>(std::cos(rad));
        const float sn = static_cast<float>(std::sin(rad));
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Vec2 Translation() const { return {tx, ty}; }

    // (*this) * o applies o first.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    float Determinant() const { return a * d - b * c; }

    // Nothing for a transform that collapses an axis (a zero scale).
    std::optional<Affine> Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return std::nullopt;
        const float inv = 1.0f / det;
        Affine r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

}  // namespace flasko
