#include "view/TubeGeometry.h"

#include <array>
#include <cmath>

namespace flasko {

namespace {

constexpr int kArcSegments = 16;
constexpr int kInsidePoints = kArcSegments + 3;  // the arc plus the two top corners

struct Shape {
    TubeGeometry geometry;
    std::array<Vec2, kInsidePoints> inside{};
};

Shape Make(int length, float height) {
    Shape s;
    TubeGeometry& g = s.geometry;
    g.length = length;
    g.holderSize = {200, height};
    g.lipY = height * (0.945f - 0.5f);
    g.lipHalfWidth = 200 * (0.5f - 0.12f);
    g.innerHalfWidth = 62;
    g.bottomY = -height * 0.5f + 12;  // the glass bottom is 12 units thick
    // Counter-clockwise (y up): top-left, down the left side, round the bottom, up to top-right.
    const float r = g.innerHalfWidth;
    const Vec2 centre{0, g.bottomY + r};
    const float pi = static_cast<float>(M_PI);
    size_t n = 0;
    s.inside[n++] = {-r, g.lipY};
    for (int i = 0; i <= kArcSegments; ++i) {
        const float a = pi + pi * static_cast<float>(i) / kArcSegments;  // pi..2pi: left, bottom, right
        s.inside[n++] = {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
    }
    s.inside[n++] = {r, g.lipY};
    return s;
}

const std::array<Shape, 3>& Shapes() {
    static const std::array<Shape, 3> shapes = {Make(3, 470), Make(4, 560), Make(5, 670)};
    return shapes;
}

}  // namespace

std::span<const Vec2> TubeGeometry::Inside() const {
    const auto& shapes = Shapes();
    const size_t i = length == 3 ? 0 : (length == 4 ? 1 : 2);
    return shapes[i].inside;
}

const TubeGeometry& TubeGeometryFor(int length) {
    const auto& shapes = Shapes();
    return shapes[length == 3 ? 0 : (length == 4 ? 1 : 2)].geometry;
}

}  // namespace flasko
