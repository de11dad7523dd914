#pragma once
// Clips the drawing (and the presses) of everything under its node to a convex polygon given in
// the node's own space, so the clip turns and scales with the node: a tilting tube keeps its
// liquid inside the glass. Nested masks, rect masks included, clip by intersection.
// Without a polygon the node's rect is the clip (a rect mask that turns with its node).
#include <array>
#include <cstddef>
#include <span>

#include "engine/Component.h"
#include "engine/Math.h"

namespace flasko {

class ConvexMask : public Clonable<ConvexMask> {
public:
    static constexpr size_t MaxPoints = 32;

    ConvexMask() { AddKind(KindMask); }
    // Same checks as SetPolygon.
    explicit ConvexMask(std::span<const Vec2> polygon);

    std::span<const Vec2> Polygon() const { return {_points.data(), _count}; }
    bool HasPolygon() const { return _count > 0; }
    // Either winding. Throws std::invalid_argument, keeping the old polygon, for fewer than 3 or
    // more than MaxPoints points, a polygon that is not convex, or one without area.
    void SetPolygon(std::span<const Vec2> polygon);
    void ClearPolygon();

    // The clip outline in node space: the polygon, or the corners of `rect` without one.
    // `out` needs MaxPoints points; returns the count.
    size_t Outline(const Rect& rect, std::span<Vec2> out) const;
    // Whether a point of node space lies inside the clip (edges included).
    bool Contains(Vec2 local, const Rect& rect) const;

private:
    std::array<Vec2, MaxPoints> _points{};
    size_t _count = 0;
};

}  // namespace flasko
