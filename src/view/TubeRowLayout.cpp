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

}  // namespace flasko
