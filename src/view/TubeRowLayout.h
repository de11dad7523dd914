#pragma once
// The numbers of the game screen's row layout: how wide the rows are, which row leads, how the
// leading row's tubes close up when there are only two or three, how far the other row is
// pulled so its tubes sit between the leading row's, and where the rows sit in their container.
#include "engine/Math.h"

namespace flasko {

struct TubeRowLayout {
    // The width and height one tube takes in a row: normal tubes, and levels with a 5-high tube.
    static constexpr Vec2 NormalCell{200, 535};
    static constexpr Vec2 LongCell{250, 850};
    // The container of both rows as designed; it is only ever taller when two rows of tall tubes
    // need more, and the fit scale brings it back into the board area.
    static constexpr Vec2 DesignContainer{1080, 1315};
    // The least room between two rows' cells, kept even when the container has to grow.
    static constexpr float MinRowGap = 120;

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

    // Where the rows go in the container. `reachAbove` and `reachBelow` are how far the tubes'
    // parts stand out from a tube's centre (plug, icons, a lifted glass; the glass bottom).
    // A lone row sits in the middle. Two rows go to the container's top and bottom with their
    // tubes inside it, so the band between them holds the bottom row's plugs and icons and the
    // lip of a tube pouring into it, clear of the top row's glass.
    struct Placement {
        float containerHeight = 0;
        float topY = 0;     // the rows' centres, container units
        float bottomY = 0;
        float gap = 0;      // between the rows' cells
    };
    static Placement Place(float rowHeight, int rows, float reachAbove, float reachBelow);
};

}  // namespace flasko
