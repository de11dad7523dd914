#pragma once
// The numbers of the game screen's row layout: how wide the rows are, which row leads, how the
// leading row's tubes close up when there are only two or three, and how far the other row is
// pulled so its tubes sit between the leading row's.
#include "engine/Math.h"

namespace flasko {

struct TubeRowLayout {
    // The width and height one tube takes in a row: normal tubes, and levels with a 5-high tube.
    static constexpr Vec2 NormalCell{200, 535};
    static constexpr Vec2 LongCell{250, 850};

    // Both rows share one width: the board area's, or the widest row of cells if that is wider.
    static float RowWidth(float boardWidth, float cellWidth, int topCount, int bottomCount);
    // The bottom row leads when it holds more tubes than the top row.
    static bool MainIsBottom(int topCount, int bottomCount) { return bottomCount > topCount; }
    // A lone row of two or three tubes closes up; everything else keeps its cells.
    static float MainSpacing(bool onlyRow, int mainCount);
    // The other row's spacing, from the leading row's tube pitch p.
    static float OtherSpacing(float pitch, int mainCount, int otherCount) {
        return -pitch * static_cast<float>(mainCount - otherCount);
    }
    // The container scale that fits it inside the board area.
    static float FitScale(Vec2 board, Vec2 container);
};

}  // namespace flasko
