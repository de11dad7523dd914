/*
 * Checks the tube shapes of lengths 3, 4 and 5 against their own numbers: cells stacked from the
 * bottom must end below the lip, and the inside outline must keep within the walls, floor and lip,
 * with 0.01 allowed for rounding.
 */
#include <gtest/gtest.h>

#include "engine/Geometry.h"
#include "view/TubeGeometry.h"

using namespace flasko;

TEST(TubeGeometry, ShapesHoldTheirCellsBelowTheLip) {
    for (int length : {3, 4, 5}) {
        const TubeGeometry& g = TubeGeometryFor(length);
        EXPECT_EQ(g.length, length);
        EXPECT_NEAR(g.lipY, g.holderSize.y * 0.445f, 0.01f);
        EXPECT_LT(g.bottomY + length * g.cellHeight, g.lipY) << "a full tube overflows, length " << length;
        const auto inside = g.Inside();
        EXPECT_GT(SignedArea(inside), 0) << "inside outline must be counter-clockwise";
        for (Vec2 p : inside) {
            EXPECT_LE(std::abs(p.x), g.innerHalfWidth + 0.01f);
            EXPECT_GE(p.y, g.bottomY - 0.01f);
            EXPECT_LE(p.y, g.lipY + 0.01f);
        }
    }
    EXPECT_EQ(TubeGeometryFor(7).length, 5);  // any other length draws as the long tube
}
