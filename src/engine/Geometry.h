#pragma once
// Polygon helpers for the liquid and masks: moving point lists, clipping and triangulating.
// Nothing here allocates; callers hand in the buffers, sized as each function states, and a
// function whose output buffer is too small writes nothing and returns 0.
#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "engine/Math.h"

namespace flasko {

// p' = (a*x + c*y + tx, b*x + d*y + ty). Rotations turn +x towards +y, which is
// counter-clockwise in a y-up space and clockwise on screen (y down).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translation(Vec2 offset);
    static Affine2 Rotation(float radians);
    static Affine2 Rotation(float radians, Vec2 pivot);
    static Affine2 Scale(Vec2 factors);

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (m * n).Apply(p) == m.Apply(n.Apply(p)): n first, then m.
    Affine2 operator*(const Affine2& n) const;
    // Nullopt when the transform squashes the plane to a line or a point.
    std::optional<Affine2> Inverse() const;
};

float DegreesToRadians(float degrees);

void TransformPoints(std::span<Vec2> points, const Affine2& m);
// `out` needs in.size() points; it may be the same buffer as `in`.
void TransformPoints(std::span<const Vec2> in, const Affine2& m, std::span<Vec2> out);
void RotatePoints(std::span<Vec2> points, Vec2 pivot, float radians);

// Shoelace area: positive when the points turn from +x towards +y, negative the other way.
float SignedArea(std::span<const Vec2> polygon);

// Keeps the part of `polygon` where Dot(p - linePoint, inward) >= 0, such as the liquid below
// its surface. For a convex polygon `out` needs polygon.size() + 1 points. Returns the count.
size_t ClipByHalfPlane(std::span<const Vec2> polygon, Vec2 linePoint, Vec2 inward, std::span<Vec2> out);

// Sutherland-Hodgman: the part of `subject` inside the convex polygon `clip` (either winding).
// `out` and `scratch` each need subject.size() + clip.size() points and must not overlap
// `subject`. Returns the count.
size_t ClipConvex(std::span<const Vec2> subject, std::span<const Vec2> clip, std::span<Vec2> out,
                  std::span<Vec2> scratch);

// Triangle fan over a convex polygon whose vertices are firstIndex .. firstIndex + count - 1.
// `out` needs 3 * (count - 2) indices. Returns the number of indices written.
size_t TriangulateConvex(size_t count, int firstIndex, std::span<int> out);

// A fixed-capacity point list for clipping on the stack.
template <size_t N>
struct PolygonBuffer {
    std::array<Vec2, N> points{};
    size_t count = 0;
    std::span<Vec2> Storage() { return points; }
    std::span<const Vec2> View() const { return std::span<const Vec2>(points.data(), count); }
};

}  // namespace flasko
