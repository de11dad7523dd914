/*
 * 2D affine transforms and convex polygon operations that write into buffers the caller owns,
 * without allocating. ClipConvex cuts a polygon by each edge of another through ClipByHalfPlane,
 * using SignedArea to learn which side is inside, and TriangulateConvex turns a convex outline
 * into indices. Failure is reported by a count of 0, be it too few points, too small a buffer or
 * nothing left.
 */
#include "engine/Geometry.h"

#include <cmath>
#include <numbers>

namespace flasko {

namespace {

float Dot(Vec2 p, Vec2 q) {
    return p.x * q.x + p.y * q.y;
}

}  // namespace

Affine2 Affine2::Translation(Vec2 offset) {
    return {1, 0, 0, 1, offset.x, offset.y};
}

Affine2 Affine2::Rotation(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

Affine2 Affine2::Rotation(float radians, Vec2 pivot) {
    // Read from right to left: the pivot moves to the origin, the turn happens there, and the
    // pivot moves back.
    return Translation(pivot) * Rotation(radians) * Translation(Vec2{} - pivot);
}

Affine2 Affine2::Scale(Vec2 factors) {
    return {factors.x, 0, 0, factors.y, 0, 0};
}

Affine2 Affine2::operator*(const Affine2& n) const {
    // The product applies n first and this transform second, so the order of the factors matters.
    return {a * n.a + c * n.b, b * n.a + d * n.b,        a * n.c + c * n.d,
            b * n.c + d * n.d, a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
}

std::optional<Affine2> Affine2::Inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale by 0, has no inverse.
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is the old one sent through the inverted linear part and negated: scale 2
    // with offset 6 inverts to scale 0.5 with offset -3.
    return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float DegreesToRadians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

void TransformPoints(std::span<Vec2> points, const Affine2& m) {
    for (Vec2& p : points)
        p = m.Apply(p);
}

void TransformPoints(std::span<const Vec2> in, const Affine2& m, std::span<Vec2> out) {
    if (out.size() < in.size()) return;
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = m.Apply(in[i]);
}

void RotatePoints(std::span<Vec2> points, Vec2 pivot, float radians) {
    TransformPoints(points, Affine2::Rotation(radians, pivot));
}

float SignedArea(std::span<const Vec2> polygon) {
    const size_t n = polygon.size();
    if (n < 3) return 0;
    // Shoelace sum in double, to limit cancellation far from the origin. The square (0,0), (1,0),
    // (1,1), (0,1) sums to 2, area 1; the reverse order gives -1.
    double twice = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = polygon[i], q = polygon[(i + 1) % n];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(twice / 2);
}

size_t ClipByHalfPlane(std::span<const Vec2> polygon, Vec2 linePoint, Vec2 inward, std::span<Vec2> out) {
    const size_t n = polygon.size();
    if (n < 3) return 0;
    size_t count = 0;
    bool overflow = false;
    auto emit = [&](Vec2 p) {
        if (count < out.size()) {
            out[count++] = p;
        } else {
            overflow = true;
        }
    };
    Vec2 prev = polygon[n - 1];
    // Only signs and ratios of these distances are used, so `inward` need not have unit length.
    // `out` must not overlap the polygon, as one step can write two points.
    float dPrev = Dot(prev - linePoint, inward);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 cur = polygon[i];
        const float dCur = Dot(cur - linePoint, inward);
        // A vertex lying on the line is kept once; no extra crossing point is made for it.
        if (dCur >= 0) {
            // The edge enters the kept side. With distances -1 and 3 the fraction is -1 / (-1 - 3)
            // = 0.25, a quarter of the way from prev to cur.
            if (dPrev < 0 && dCur > 0) emit(prev + (cur - prev) * (dPrev / (dPrev - dCur)));
            emit(cur);
        } else if (dPrev > 0) {
            emit(prev + (cur - prev) * (dPrev / (dPrev - dCur)));
        }
        prev = cur;
        dPrev = dCur;
    }
    // A cut-off outline would be a wrong shape, so too small a buffer gives nothing. A convex
    // polygon gains at most one point per cut.
    if (overflow) return 0;
    return count >= 3 ? count : 0;
}

size_t ClipConvex(std::span<const Vec2> subject, std::span<const Vec2> clip, std::span<Vec2> out,
                  std::span<Vec2> scratch) {
    const size_t m = clip.size();
    if (subject.size() < 3 || m < 3) return 0;
    const float area = SignedArea(clip);
    if (area == 0) return 0;
    // The left normal of an edge points inside for positive area; the sign flips it for the other
    // winding, so both work.
    const float side = area > 0 ? 1.0f : -1.0f;
    // Ping-pong between the two buffers so that the last edge writes into `out`.
    std::span<const Vec2> input = subject;
    size_t count = subject.size();
    for (size_t e = 0; e < m; ++e) {
        const Vec2 p0 = clip[e], p1 = clip[(e + 1) % m];
        const Vec2 edge = p1 - p0;
        const Vec2 inward = Vec2{-edge.y, edge.x} * side;
        // With four edges the targets run scratch, out, scratch, out. Both buffers need room for
        // the growing outline, up to one more point per edge.
        std::span<Vec2> target = ((m - 1 - e) % 2 == 0) ? out : scratch;
        if (target.data() == input.data()) return 0;  // the caller passed aliasing buffers
        count = ClipByHalfPlane(input.first(count), p0, inward, target);
        if (count == 0) return 0;
        input = target;
    }
    return count;
}

size_t TriangulateConvex(size_t count, int firstIndex, std::span<int> out) {
    if (count < 3) return 0;
    const size_t needed = 3 * (count - 2);
    if (out.size() < needed) return 0;
    size_t k = 0;
    // A fan around the first vertex: 5 points from index 10 give 10 11 12, 10 12 13, 10 13 14.
    for (size_t i = 1; i + 1 < count; ++i) {
        out[k++] = firstIndex;
        out[k++] = firstIndex + static_cast<int>(i);
        out[k++] = firstIndex + static_cast<int>(i) + 1;
    }
    return k;
}

}  // namespace flasko
