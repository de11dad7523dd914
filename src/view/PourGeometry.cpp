#include "view/PourGeometry.h"

#include <cmath>

#include "engine/Geometry.h"

namespace flasko {

namespace {

constexpr size_t kBuffer = 64;

float AreaOfHalfPlane(const TubeGeometry& g, Vec2 point, Vec2 inward) {
    PolygonBuffer<kBuffer> out;
    out.count = ClipByHalfPlane(g.Inside(), point, inward, out.Storage());
    return std::fabs(SignedArea(out.View()));
}

}  // namespace

float PourGeometry::UprightArea(const TubeGeometry& g, float cells) {
    if (cells <= 0) return 0;
    return AreaOfHalfPlane(g, {0, g.bottomY + cells * g.cellHeight}, {0, -1});
}

float PourGeometry::AreaBelowLip(const TubeGeometry& g, float degrees) {
    // Turning the tube by a towards its left lip is the same as turning "down" by -a in the
    // tube's own space; by symmetry the right side gives the same area.
    const float a = DegreesToRadians(degrees);
    const Vec2 down{-std::sin(a), -std::cos(a)};
    const Vec2 lip{-g.innerHalfWidth, g.lipY};
    return AreaOfHalfPlane(g, lip, down);
}

float PourGeometry::LipAngle(const TubeGeometry& g, float cells) {
    const float target = UprightArea(g, cells);
    // The held area shrinks as the tube turns: find where it falls to the liquid's area.
    float lo = 0, hi = 90;
    if (AreaBelowLip(g, lo) <= target) return 0;
    for (int i = 0; i < 60; ++i) {
        const float mid = (lo + hi) / 2;
        (AreaBelowLip(g, mid) > target ? lo : hi) = mid;
    }
    return hi;
}

float PourGeometry::LevelBelowLip(const TubeGeometry& g, float cells, float degrees) {
    const float target = UprightArea(g, cells);
    const float a = DegreesToRadians(degrees);
    const Vec2 down{-std::sin(a), -std::cos(a)};
    const Vec2 lip{-g.innerHalfWidth, g.lipY};
    auto held = [&](float d) { return AreaOfHalfPlane(g, lip + down * d, down); };
    // The held area shrinks as the line moves down; the tube is never longer than its holder.
    const float reach = 2 * g.holderSize.y;
    float lo = -reach, hi = reach;
    for (int i = 0; i < 60; ++i) {
        const float mid = (lo + hi) / 2;
        (held(mid) > target ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

}  // namespace flasko
