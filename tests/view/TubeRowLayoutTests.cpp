#include <gtest/gtest.h>

#include "view/BoardTemplates.h"
#include "view/TubeRowLayout.h"

using namespace flasko;

namespace {

// The numbers of the rows for a board of n tubes: top gets the first half rounded up from 7 on.
struct RowCase {
    int top, bottom;
    float cellWidth;
    float width;      // both rows
    bool mainBottom;  // which row leads
    float mainSpacing;
};

TEST(TubeRowLayout, RowWidthLeadingRowAndItsSpacing) {
    const RowCase cases[] = {
        {2, 0, 200, 1080, false, -400},  // a lone pair closes up
        {3, 0, 200, 1080, false, -200},  // a lone three closes up less
        {5, 0, 200, 1090, false, 0},     // five cells and the edge air: a little wider than the board
        {4, 3, 200, 1080, false, 0},     // 7 tubes: 4 over 3
        {4, 4, 200, 1080, false, 0},     // 8 tubes: 4 over 4
        {5, 4, 200, 1090, false, 0},     // 9 tubes: 5 over 4
        {3, 4, 200, 1080, true, 0},      // an extra tube can make the bottom row the longer
        {5, 0, 250, 1340, false, 0},     // 5-high tubes: the wider cell and the edge air
        {7, 7, 200, 1490, false, 0},     // the edge air keeps the outer glass off the screen's edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.top << " over " << c.bottom << " at " << c.cellWidth);
        EXPECT_FLOAT_EQ(TubeRowLayout::RowWidth(1080, c.cellWidth, c.top, c.bottom), c.width);
        const bool mainBottom = TubeRowLayout::MainIsBottom(c.top, c.bottom);
        EXPECT_EQ(mainBottom, c.mainBottom);
        EXPECT_FLOAT_EQ(TubeRowLayout::MainSpacing(c.bottom == 0, mainBottom ? c.bottom : c.top),
                        c.mainSpacing);
    }
}

TEST(TubeRowLayout, TwoOrThreeTubesCloseUpOnlyInALoneRow) {
    EXPECT_FLOAT_EQ(TubeRowLayout::MainSpacing(false, 2), 0);
    EXPECT_FLOAT_EQ(TubeRowLayout::MainSpacing(false, 3), 0);
}

TEST(TubeRowLayout, TheOtherRowIsPulledByOnePitchPerMissingTube) {
    EXPECT_FLOAT_EQ(TubeRowLayout::OtherSpacing(216, 5, 4), -216);
    EXPECT_FLOAT_EQ(TubeRowLayout::OtherSpacing(270, 4, 4), 0);
    EXPECT_FLOAT_EQ(TubeRowLayout::OtherSpacing(200, 5, 3), -400);
}

TEST(TubeRowLayout, TheContainerShrinksToFitTheBoardArea) {
    EXPECT_FLOAT_EQ(TubeRowLayout::FitScale({1080, 1315}, {1080, 1070}), 1.0f);
    EXPECT_FLOAT_EQ(TubeRowLayout::FitScale({1080, 1315}, {1250, 1700}), 1315.0f / 1700.0f);
    EXPECT_FLOAT_EQ(TubeRowLayout::FitScale({1080, 1315}, {1400, 1070}), 1080.0f / 1400.0f);
    EXPECT_FLOAT_EQ(TubeRowLayout::FitScale({1080, 1315}, {0, 0}), 1.0f);
}

// Two rows keep everything their tubes show inside the container, with a margin, and a clear band
// between them for the lower row's plugs and the lip of a tube pouring into it.
TEST(TubeRowLayout, TwoRowsKeepTheirTubesInsideTheContainerAndApart) {
    struct Case {
        const char* name;
        Vec2 cell;
        int length, rows;
    };
    const Case cases[] = {
        {"one row of normal tubes", TubeRowLayout::NormalCell, 4, 1},
        {"two rows of normal tubes", TubeRowLayout::NormalCell, 4, 2},
        {"one row of tall tubes", TubeRowLayout::LongCell, 5, 1},
        {"two rows of tall tubes", TubeRowLayout::LongCell, 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TubeLayout& tube = *TubeLayout::For(c.length);
        const auto p =
            TubeRowLayout::Place(c.cell.y, c.rows, {tube.reachAbove, tube.reachBelow, tube.pullPosY});
        EXPECT_GE(p.containerHeight, TubeRowLayout::DesignContainer.y);
        const float inside = p.containerHeight / 2 - TubeRowLayout::Margin + 1e-3f;
        if (c.rows == 1) {
            EXPECT_FLOAT_EQ(p.topY, 0);
            EXPECT_LE(tube.reachAbove, inside);
            EXPECT_LE(tube.reachBelow, inside);
            continue;
        }
        EXPECT_LE(p.topY + tube.reachAbove, inside);      // a lifted tube or plug of the top row
        EXPECT_GE(p.bottomY - tube.reachBelow, -inside);  // the bottom row's glass
        const float lowerTop = p.bottomY + std::max(tube.reachAbove, tube.pullPosY);
        const float upperBottom = p.topY - tube.reachBelow;
        EXPECT_GE(upperBottom - lowerTop, TubeRowLayout::ClearBand - 1e-3);
    }
}

}  // namespace
