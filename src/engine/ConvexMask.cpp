/*
 * Holds a convex outline in the node's local units, or falls back to the node's rect while none is
 * set. SetPolygon checks the points before it copies them, so a refused polygon leaves the earlier
 * one in place. Outline and Contains rely on those checks and accept either winding.
 */
#include "engine/ConvexMask.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace flasko {

namespace {

// Positive when b lies to the left of the line from o to a, with y up: (0,0), (1,0), (0,1) gives
// 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Every turn goes the same way (straight runs allowed) and the outline goes round once.
bool IsConvex(std::span<const Vec2> p) {
    const size_t n = p.size();
    float sign = 0;
    float turned = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        const float z = Cross(a, b, c);
        // Near zero counts as a straight run and neither sets nor breaks the direction.
        if (std::fabs(z) > 1e-6f) {
            if (sign == 0) sign = z > 0 ? 1.0f : -1.0f;
            if (z * sign < 0) return false;
        }
        const Vec2 e1 = b - a, e2 = c - b;
        // Adds up the turning angles: a square makes 4 x 90 = 360 degrees, a five-pointed star 5 x
        // 144 = 720 and is refused. Repeated points have no direction and are skipped.
        if (e1.Length() > 0 && e2.Length() > 0)
            turned += std::atan2(e1.x * e2.y - e1.y * e2.x, e1.x * e2.x + e1.y * e2.y);
    }
    // A star drawn with consistent turns goes round more than once.
    return std::fabs(std::fabs(turned) - 2 * 3.14159265f) < 0.01f;
}

}  // namespace

ConvexMask::ConvexMask(std::span<const Vec2> polygon) : ConvexMask() {
    SetPolygon(polygon);
}

void ConvexMask::SetPolygon(std::span<const Vec2> polygon) {
    if (polygon.size() < 3 || polygon.size() > MaxPoints)
        throw std::invalid_argument("ConvexMask: a polygon needs 3 to " + std::to_string(MaxPoints) +
                                    " points, got " + std::to_string(polygon.size()));
    if (std::fabs(SignedArea(polygon)) < 1e-6f)
        throw std::invalid_argument("ConvexMask: the polygon has no area");
    if (!IsConvex(polygon)) throw std::invalid_argument("ConvexMask: the polygon is not convex");
    std::copy(polygon.begin(), polygon.end(), _points.begin());
    _count = polygon.size();
    MarkChanged();
}

void ConvexMask::ClearPolygon() {
    _count = 0;
    MarkChanged();
}

size_t ConvexMask::Outline(const Rect& rect, std::span<Vec2> out) const {
    // Room for MaxPoints is required even for the four rect corners; a smaller span gets nothing
    // written and 0 back.
    if (out.size() < MaxPoints) return 0;
    if (_count > 0) {
        std::copy(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(_count), out.begin());
        return _count;
    }
    out[0] = {rect.x, rect.y};
    out[1] = {rect.x + rect.w, rect.y};
    out[2] = {rect.x + rect.w, rect.y + rect.h};
    out[3] = {rect.x, rect.y + rect.h};
    return 4;
}

bool ConvexMask::Contains(Vec2 local, const Rect& rect) const {
    if (_count == 0) return rect.Contains(local);
    const std::span<const Vec2> p = Polygon();
    // A clockwise polygon gives negative cross products inside; multiplying by side makes one test
    // serve both windings.
    const float side = SignedArea(p) > 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < _count; ++i) {
        // The small tolerance keeps points on an edge inside despite rounding.
        if (Cross(p[i], p[(i + 1) % _count], local) * side < -1e-4f) return false;
    }
    return true;
}

}  // namespace flasko
