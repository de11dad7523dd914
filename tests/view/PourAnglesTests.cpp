// The packaged pour angles against the glass: the angle for e empty cells is the tilt at which
// the liquid left in the tube, kept level, just reaches the lip on the pouring side.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/Geometry.h"
#include "view/DumpWaterScriptable.h"
#include "view/PourGeometry.h"

using namespace flasko;

namespace {

// The lip angles rounded up to a tenth of a degree, as "dumpwaterscriptable" should hold them.
std::string ComputedAsset() {
    std::ostringstream s;
    s << "{";
    const char* names[] = {"shortAngle", "normalAngle", "longAngle"};
    for (int k = 0; k < 3; ++k) {
        const TubeGeometry& g = TubeGeometryFor(3 + k);
        s << (k ? "," : "") << "\"" << names[k] << "\":{\"pullAngle\":[";
        for (int e = 0; e <= g.length; ++e) {
            const float a = PourGeometry::LipAngle(g, static_cast<float>(g.length - e));
            s << (e ? "," : "") << std::ceil(a * 10 - 1e-3f) / 10;
        }
        s << "]}";
    }
    s << "}";
    return s.str();
}

}  // namespace

TEST(PourGeometry, HeldLiquidShrinksAsTheTubeTurns) {
    const TubeGeometry& g = TubeGeometryFor(4);
    const float inside = PourGeometry::AreaBelowLip(g, 0);
    EXPECT_NEAR(inside, std::fabs(SignedArea(g.Inside())), 1);
    EXPECT_NEAR(PourGeometry::AreaBelowLip(g, 90), 0, 1e-3f);
    float previous = inside;
    for (float a = 5; a <= 90; a += 5) {
        const float held = PourGeometry::AreaBelowLip(g, a);
        EXPECT_LT(held, previous) << a;
        previous = held;
    }
    // Straight walls: a full cell above the round bottom is the inside width times its height.
    EXPECT_NEAR(PourGeometry::UprightArea(g, 2) - PourGeometry::UprightArea(g, 1),
                2 * g.innerHalfWidth * g.cellHeight, 1);
    EXPECT_EQ(PourGeometry::UprightArea(g, 0), 0);
}

TEST(PourGeometry, TheLevelSurfaceMeetsTheLipAtTheLipAngle) {
    for (int length : {3, 4, 5}) {
        const TubeGeometry& g = TubeGeometryFor(length);
        for (float cells = 1; cells <= static_cast<float>(length); ++cells) {
            // Upright, the surface is where the cells end.
            EXPECT_NEAR(PourGeometry::LevelBelowLip(g, cells, 0), g.lipY - (g.bottomY + cells * g.cellHeight),
                        0.05f);
            EXPECT_NEAR(PourGeometry::LevelBelowLip(g, cells, PourGeometry::LipAngle(g, cells)), 0, 0.05f);
            // Turned less, it stays below the lip; turned more, it would stand above it.
            const float a = PourGeometry::LipAngle(g, cells);
            EXPECT_GT(PourGeometry::LevelBelowLip(g, cells, a - 5), 0);
            EXPECT_LT(PourGeometry::LevelBelowLip(g, cells, a + 3), 0);
        }
    }
}

TEST(PourAngles, PackagedAnglesMatchTheGlass) {
    const DumpWaterScriptable asset = DumpWaterScriptable::Load();
    const std::string computed = ComputedAsset();
    for (int length : {3, 4, 5}) {
        const TubeGeometry& g = TubeGeometryFor(length);
        const DumpWaterAngle& angles = asset.GetDumpWaterAngle(length);
        ASSERT_EQ(angles.pullAngle.size(), static_cast<size_t>(length + 1))
            << "length " << length << "; computed: " << computed;
        for (int e = 0; e <= length; ++e) {
            const float cells = static_cast<float>(length - e);
            const float liquid = PourGeometry::UprightArea(g, cells);
            const float a = angles.GetPullAngle(e);
            const std::string where = "length " + std::to_string(length) + ", " + std::to_string(e) +
                                      " empty cells; computed: " + computed;
            EXPECT_NEAR(a, PourGeometry::LipAngle(g, cells), 0.15f) << where;
            // At the angle the liquid reaches the lip (what is held is no more than the liquid),
            // so every layer above the ones that stay has run out by the end angle ...
            EXPECT_LE(PourGeometry::AreaBelowLip(g, a), liquid + 1) << where;
            // ... and a degree less would still hold it all: the tube turns no further than needed.
            if (e < length) {
                EXPECT_GT(PourGeometry::AreaBelowLip(g, a - 1), liquid) << where;
            }
            if (e > 0) {
                EXPECT_GT(a, angles.GetPullAngle(e - 1)) << where;
            }
        }
    }
}
