/*
 * Checks the affine transforms and the convex polygon routines: clipping by a half plane, clipping
 * by another polygon, area and fan triangulation. The routines write into buffers given by the
 * caller and return how many entries they used, so the tests size the buffers, read only the
 * returned count and treat 0 as no result. Areas are compared more often than corner lists,
 * because area does not depend on which corner comes first. Expected values come from shapes whose
 * area is easy to work out by hand.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Geometry.h"

using namespace flasko;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Corners run counter-clockwise with y up, so SignedArea is positive for a positive side.
std::vector<Vec2> Square(float x, float y, float side) {
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

std::vector<Vec2> Reversed(std::vector<Vec2> p) {
    return {p.rbegin(), p.rend()};
}

// A regular polygon around `centre`, counter-clockwise.
std::vector<Vec2> Regular(int n, Vec2 centre, float radius, float phase) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
        const float a = phase + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        p.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return p;
}

// Counter-clockwise convex polygon containment, with a little slack for rounding.
bool InsideConvex(const std::vector<Vec2>& poly, Vec2 p) {
    // The cross product of an edge and the offset to the point is negative when the point lies to
    // the right of that edge, which for a counter-clockwise polygon means outside. It scales with
    // edge length, so the slack is not a plain distance.
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 e = poly[(i + 1) % poly.size()] - poly[i], q = p - poly[i];
        if (e.x * q.y - e.y * q.x < -1e-4f) return false;
    }
    return true;
}

float ClippedArea(const std::vector<Vec2>& subject, const std::vector<Vec2>& clip,
                  std::vector<Vec2>* result = nullptr) {
    // Each clip edge can add at most one corner to a convex polygon, so subject plus clip corners
    // is enough: two squares need at most 4 + 4 = 8. The scratch buffer gets the same size.
    std::vector<Vec2> out(subject.size() + clip.size()), scratch(out.size());
    const size_t n = ClipConvex(subject, clip, out, scratch);
    out.resize(n);
    if (result) *result = out;
    // The sign is dropped so that clockwise and counter-clockwise inputs can share one expected
    // area.
    return std::fabs(SignedArea(out));
}

}  // namespace

TEST(Affine2, RotationTurnsXTowardsY) {
    const Vec2 p = Affine2::Rotation(kPi / 2).Apply({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
}

TEST(Affine2, CompositionAppliesRightOperandFirst) {
    // Here (1, 1) is scaled to (2, 3) and then moved to (12, 3). In the other order it is moved to
    // (11, 1) first and the scale makes that (22, 3).
    const Affine2 m = Affine2::Translation({10, 0}) * Affine2::Scale({2, 3});
    EXPECT_EQ(m.Apply({1, 1}), (Vec2{12, 3}));
    const Affine2 n = Affine2::Scale({2, 3}) * Affine2::Translation({10, 0});
    EXPECT_EQ(n.Apply({1, 1}), (Vec2{22, 3}));
}

TEST(Affine2, RotationAroundPivotKeepsPivotAndInverseUndoes) {
    const Vec2 pivot{5, -2};
    const Affine2 m = Affine2::Rotation(DegreesToRadians(37), pivot) * Affine2::Scale({1.5f, 0.5f});
    const Vec2 fixed = Affine2::Rotation(DegreesToRadians(37), pivot).Apply(pivot);
    EXPECT_NEAR(fixed.x, pivot.x, 1e-5);
    EXPECT_NEAR(fixed.y, pivot.y, 1e-5);
    const auto inv = m.Inverse();
    ASSERT_TRUE(inv);
    const Vec2 back = inv->Apply(m.Apply({3, 7}));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 7, 1e-4);
    // A zero scale on one axis flattens the plane onto a line, so there is nothing to invert and
    // the optional is empty.
    EXPECT_FALSE(Affine2::Scale({0, 1}).Inverse());
}

TEST(Geometry, TransformAndRotatePointLists) {
    std::array<Vec2, 2> pts{Vec2{1, 0}, Vec2{2, 0}};
    // The first point is the pivot and stays put; the second is 1 to its right, so a half turn
    // brings it from (2, 0) to (0, 0).
    RotatePoints(pts, {1, 0}, kPi);
    EXPECT_NEAR(pts[0].x, 1, 1e-6);
    EXPECT_NEAR(pts[1].x, 0, 1e-6);
    EXPECT_NEAR(pts[1].y, 0, 1e-6);
    std::array<Vec2, 2> out{};
    TransformPoints(pts, Affine2::Translation({0, 4}), out);
    EXPECT_NEAR(out[1].y, 4, 1e-6);
    EXPECT_NEAR(pts[1].y, 0, 1e-6);  // the input is untouched
}

TEST(Geometry, SignedAreaFollowsWinding) {
    EXPECT_FLOAT_EQ(SignedArea(Square(0, 0, 2)), 4);
    EXPECT_FLOAT_EQ(SignedArea(Reversed(Square(0, 0, 2))), -4);
    EXPECT_FLOAT_EQ(SignedArea(std::vector<Vec2>{{0, 0}, {1, 1}}), 0);
}

// The liquid surface: keep what lies below a horizontal line (y up, inward = -y).
TEST(Geometry, HalfPlaneAtLevels) {
    struct Case {
        float level;
        float area;
        size_t points;
    };
    const Case cases[] = {
        {-1, 0, 0},  // below the bottom: nothing
        {0, 0, 0},   // exactly at the bottom: a line, not a polygon
        {0.25f, 0.25f, 4}, {0.999f, 0.999f, 4},
        {1, 1, 4},  // at the top edge: the square itself, no doubled corners
        {3, 1, 4},
    };
    const auto square = Square(0, 0, 1);
    for (const Case& c : cases) {
        // One cut adds at most one corner to a convex polygon, so a square needs room for 5
        // points.
        std::array<Vec2, 5> out{};
        const size_t n = ClipByHalfPlane(square, {0, c.level}, {0, -1}, out);
        EXPECT_EQ(n, c.points) << "level " << c.level;
        EXPECT_NEAR(std::fabs(SignedArea(std::span<const Vec2>(out.data(), n))), c.area, 1e-5)
            << "level " << c.level;
    }
}

TEST(Geometry, HalfPlaneThroughVerticesMakesNoDuplicates) {
    // The diagonal x + y <= 1 passes through two corners of the unit square.
    std::array<Vec2, 5> out{};
    // The inward direction (-1, -1) is not of unit length. Corners (1, 0) and (0, 1) lie on the
    // line and must be emitted once each, which with (0, 0) makes 3 points and an area of one
    // half.
    const size_t n = ClipByHalfPlane(Square(0, 0, 1), {1, 0}, {-1, -1}, out);
    ASSERT_EQ(n, 3u);
    EXPECT_NEAR(SignedArea(std::span<const Vec2>(out.data(), n)), 0.5f, 1e-6);
}

TEST(Geometry, TiltedTubeKeepsLevelLiquid) {
    // A 2 x 6 tube tilted by 60 degrees about its bottom-left corner; liquid up to y = 1.
    std::vector<Vec2> tube = Square(0, 0, 1);
    for (Vec2& p : tube)
        p = {p.x * 2, p.y * 6};
    RotatePoints(tube, {0, 0}, DegreesToRadians(60));
    std::array<Vec2, 5> out{};
    const size_t n = ClipByHalfPlane(tube, {0, 1}, {0, -1}, out);
    ASSERT_GE(n, 3u);
    for (size_t i = 0; i < n; ++i)
        EXPECT_LE(out[i].y, 1 + 1e-5);
    // The bottom edge runs at 60 degrees up from the corner: the wet part is the triangle between
    // the corner, where the bottom edge meets y = 1, and where the left wall meets y = 1.
    const float bottomX = 1 / std::tan(DegreesToRadians(60));
    const float wallX = -std::tan(DegreesToRadians(60)) * 1;
    // With tan 60 about 1.732, the bottom edge meets the surface at x = 0.577 and the left wall at
    // x = -1.732. The base is then 2.309 and the height 1, giving an area of about 1.155.
    const float expected = 0.5f * (bottomX - wallX) * 1;
    EXPECT_NEAR(std::fabs(SignedArea(std::span<const Vec2>(out.data(), n))), expected, 1e-4);
}

TEST(Geometry, ClipConvexCases) {
    struct Case {
        const char* name;
        std::vector<Vec2> subject;
        std::vector<Vec2> clip;
        float area;
    };
    // Both windings are covered for subject and clip. The diamond has its corners on the axes at
    // distance 1, so its area is 2; the unit hexagon has area 3 * sqrt(3) / 2, and the square
    // starting at y = 0 keeps the upper half. The last clip has its three points on one line and
    // encloses nothing.
    const Case cases[] = {
        {"overlapping squares", Square(0, 0, 2), Square(1, 1, 2), 1},
        {"subject inside", Square(1, 1, 1), Square(0, 0, 4), 1},
        {"clip inside", Square(0, 0, 4), Square(1, 1, 1), 1},
        {"disjoint", Square(0, 0, 1), Square(5, 5, 1), 0},
        {"touching edges", Square(0, 0, 1), Square(1, 0, 1), 0},
        {"clockwise clip", Square(0, 0, 2), Reversed(Square(1, 1, 2)), 1},
        {"clockwise subject", Reversed(Square(0, 0, 2)), Square(1, 1, 2), 1},
        {"diamond in square", Regular(4, {0, 0}, 1, 0), Square(-1, -1, 2), 2},
        {"square in diamond", Square(-1, -1, 2), Regular(4, {0, 0}, 1, 0), 2},
        {"half a hexagon", Regular(6, {0, 0}, 1, 0), Square(-2, 0, 4), 3 * std::sqrt(3.0f) / 4},
        {"degenerate clip", Square(0, 0, 1), {{0, 0}, {1, 1}, {2, 2}}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ClippedArea(c.subject, c.clip), c.area, 1e-4) << c.name;
    }
}

TEST(Geometry, ClipConvexIsSymmetricInArea) {
    // Rotated polygons against each other: the intersection is the same whichever is the clip.
    for (int k = 0; k < 12; ++k) {
        // The pentagon turns through twelve steps from 0 to 4.07 radians while the heptagon turns
        // the other way at half the rate, so the edges meet at varied angles.
        const float turn = static_cast<float>(k) * 0.37f;
        const auto a = Regular(5, {0.3f, 0.1f}, 1.2f, turn);
        const auto b = Regular(7, {-0.2f, 0.4f}, 1.0f, -turn * 0.5f);
        std::vector<Vec2> ab;
        const float areaAb = ClippedArea(a, b, &ab);
        EXPECT_NEAR(areaAb, ClippedArea(b, a), 1e-4) << "turn " << turn;
        // Two empty results would also have equal areas, so this makes sure there is a real
        // overlap to compare.
        EXPECT_GT(areaAb, 0.5f);
        for (Vec2 p : ab) {
            EXPECT_TRUE(InsideConvex(a, p)) << "turn " << turn;
            EXPECT_TRUE(InsideConvex(b, p)) << "turn " << turn;
        }
    }
}

TEST(Geometry, SmallBuffersWriteNothingPastTheirEnd) {
    const Vec2 sentinel{-99, -99};
    std::array<Vec2, 6> storage;
    storage.fill(sentinel);
    // Cutting one corner off a square needs 5 points; offer 4 of the 6.
    const size_t n =
        ClipByHalfPlane(Square(0, 0, 1), {0.8f, 0.8f}, {-1, -1}, std::span<Vec2>(storage).first(4));
    // The line x + y = 1.6 replaces the corner (1, 1) with (1, 0.6) and (0.6, 1), making 5 points.
    // When they do not fit the result is 0, not a shortened polygon.
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(storage[4], sentinel);
    EXPECT_EQ(storage[5], sentinel);

    std::array<Vec2, 5> out, scratch;
    out.fill(sentinel);
    scratch.fill(sentinel);
    // The overlap is a square with 4 corners, one more than either span offers. The cells just
    // behind the spans show whether anything was written past them.
    EXPECT_EQ(ClipConvex(Square(0, 0, 2), Square(1, 1, 2), std::span<Vec2>(out).first(3),
                         std::span<Vec2>(scratch).first(3)),
              0u);
    EXPECT_EQ(out[3], sentinel);
    EXPECT_EQ(scratch[3], sentinel);
}

TEST(Geometry, ClipConvexRejectsOutputOverTheSubject) {
    // With a triangle the first edge writes into `out`, which would overwrite the subject.
    std::vector<Vec2> buf = Square(0, 0, 2);
    buf.resize(8);
    std::vector<Vec2> scratch(8);
    // Taken after the resize, which may move the vector's storage and would leave an earlier span
    // dangling.
    const std::span<Vec2> all(buf);
    const std::vector<Vec2> triangle{{0, 0}, {3, 0}, {0, 3}};
    EXPECT_EQ(ClipConvex(all.first(4), triangle, all, scratch), 0u);
}

TEST(Geometry, TriangulateConvexFans) {
    std::array<int, 12> idx{};
    EXPECT_EQ(TriangulateConvex(2, 0, idx), 0u);
    // Five corners give 5 - 2 = 3 triangles and so 9 indices, all starting from corner 0, with the
    // base 10 added to each index.
    ASSERT_EQ(TriangulateConvex(5, 10, idx), 9u);
    EXPECT_EQ((std::vector<int>(idx.begin(), idx.begin() + 9)),
              (std::vector<int>{10, 11, 12, 10, 12, 13, 10, 13, 14}));
    // Six corners need 12 indices, so a span of 11 is refused.
    EXPECT_EQ(TriangulateConvex(6, 0, std::span<int>(idx).first(11)), 0u);

    // The fan covers the polygon exactly.
    const auto hex = Regular(6, {1, 1}, 2, 0.2f);
    ASSERT_EQ(TriangulateConvex(hex.size(), 0, idx), 12u);
    float sum = 0;
    for (size_t t = 0; t < 12; t += 3) {
        const std::array<Vec2, 3> tri{hex[idx[t]], hex[idx[t + 1]], hex[idx[t + 2]]};
        // The areas are signed, so a triangle wound the wrong way would subtract and break the
        // sum.
        sum += SignedArea(tri);
    }
    EXPECT_NEAR(sum, SignedArea(hex), 1e-4);
}

TEST(Geometry, PolygonBufferOnTheStack) {
    PolygonBuffer<8> out, scratch;
    // The count has to be stored by hand, since clipping sees only the raw storage, and the view
    // read below depends on it. Capacity 8 is the 4 + 4 corners of the two squares.
    out.count = ClipConvex(Square(0, 0, 2), Square(1, 1, 2), out.Storage(), scratch.Storage());
    EXPECT_EQ(out.count, 4u);
    EXPECT_NEAR(SignedArea(out.View()), 1, 1e-6);
}
