/*
 * Plain arithmetic that turns tube counts, cell sizes and reaches into widths, spacing, a scale
 * and row centres, with no state kept between calls.
 */
#include "view/TubeRowLayout.h"

#include <algorithm>

namespace flasko {

float TubeRowLayout::RowWidth(float boardWidth, float cellWidth, int topCount, int bottomCount) {
    const float cells = cellWidth * static_cast<float>(std::max(topCount, bottomCount));
    return std::max(boardWidth, cells + 2 * EdgeAir);
}

float TubeRowLayout::MainSpacing(bool onlyRow, int mainCount) {
    if (onlyRow && mainCount == 2) return -400;
    if (onlyRow && mainCount == 3) return -200;
    return 0;
}

float TubeRowLayout::FitScale(Vec2 board, Vec2 container) {
    // An empty container keeps scale 1 instead of dividing by zero.
    if (container.x <= 0 || container.y <= 0) return 1;
    return std::min(board.x / container.x, board.y / container.y);
}

TubeRowLayout::Placement TubeRowLayout::Place(float rowHeight, int rows, Reach reach) {
    const float half = rowHeight / 2;
    // What stands out of a row's cell, above and below.
    const float overTop = std::max(0.0f, reach.above - half);
    const float overBottom = std::max(0.0f, reach.below - half);
    Placement p;
    if (rows < 2) {
        p.containerHeight =
            std::max(DesignContainer.y, rowHeight + 2 * (std::max(overTop, overBottom) + Margin));
        return p;
    }
    // With height 535 and reaches of 300 above, 267.5 below and 330 to pour, the gap is 62.5 + 0 +
    // 40 = 102.5, content 1205, topY 302.5 and bottomY -335.
    p.gap = std::max(overTop, reach.pour - half) + overBottom + ClearBand;
    const float content = overTop + 2 * rowHeight + p.gap + overBottom;
    p.containerHeight = std::max(DesignContainer.y, content + 2 * Margin);
    p.topY = content / 2 - overTop - half;
    p.bottomY = -content / 2 + overBottom + half;
    return p;
}

}  // namespace flasko
