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
    // The container of both rows as designed. Two rows of tubes with their plugs, a clear band
    // between them and a margin from the header and the bottom bar need a little more; the fit
    // scale brings any taller container back into the board area.
    static constexpr Vec2 DesignContainer{1080, 1315};
    // Air between the lower row's highest part (a plug, or the point a pouring lip goes to) and
    // the upper row's glass.
    static constexpr float ClearBand = 40;
    // Air between the rows' tubes and the container's top and bottom.
    static constexpr float Margin = 40;

    // Air beside the outer cells of a row that fills the board: the fit scale keeps the glass of
    // the outer tubes this far (and a little more) from the screen's edges.
    static constexpr float EdgeAir = 45;

    // Both rows share one width: the board area's, or the widest row of cells with the edge air
    // beside it if that is wider.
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

    // How far a tube's parts reach from its centre: up to the plug, the icons or a lifted glass;
    // down to the bottom of the glass; up to the point a tube pouring into it puts its lip.
    struct Reach {
        float above = 0, below = 0, pour = 0;
    };
    // Where the rows go in the container: a lone row in the middle; two rows with the clear band
    // between them and the margin around them, the whole of it centred.
    struct Placement {
        float containerHeight = 0;
        float topY = 0;  // the rows' centres, container units
        float bottomY = 0;
        float gap = 0;  // between the rows' cells
    };
    static Placement Place(float rowHeight, int rows, Reach reach);
};

}  // namespace flasko
