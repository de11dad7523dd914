#include "view/TubeRowLayout.h"

#include <algorithm>

namespace flasko {

float TubeRowLayout::RowWidth(float boardWidth, float cellWidth, int topCount, int bottomCount) {
    return std::max({boardWidth, cellWidth * static_cast<float>(topCount), cellWidth * static_cast<float>(bottomCount)});
}

float TubeRowLayout::MainSpacing(bool onlyRow, int mainCount) {
    if (onlyRow && mainCount == 2) return -400;
    if (onlyRow && mainCount == 3) return -200;
    return 0;
}

float TubeRowLayout::FitScale(Vec2 board, Vec2 container) {
    if (container.x <= 0 || container.y <= 0) return 1;
    return std::min(board.x / container.x, board.y / container.y);
}

TubeRowLayout::Placement TubeRowLayout::Place(float rowHeight, int rows, float reachAbove, float reachBelow) {
    const float half = rowHeight / 2;
    // What stands out of a row's cell, above and below.
    const float overTop = std::max(0.0f, reachAbove - half);
    const float overBottom = std::max(0.0f, reachBelow - half);
    Placement p;
    if (rows < 2) {
        p.containerHeight = std::max(DesignContainer.y, rowHeight + 2 * std::max(overTop, overBottom));
        return p;
    }
    const float least = overTop + 2 * rowHeight + MinRowGap + overBottom;
    p.containerHeight = std::max(DesignContainer.y, least);
    p.topY = p.containerHeight / 2 - overTop - half;
    p.bottomY = -p.containerHeight / 2 + overBottom + half;
    p.gap = (p.topY - half) - (p.bottomY + half);
    return p;
}

}  // namespace flasko
