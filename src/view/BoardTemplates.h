#pragma once
// The board's templates, registered with the resource loader by RegisterBoardTemplates():
// "tubeobj", "imgtubeholder" (4 cells), "imgtubeholdershort" (3), "imgtubeholderlong" (5),
// "wateritem" and "tubemoveablemark". Sizes come from TubeGeometry.
#include "engine/Math.h"

namespace flasko {

void RegisterBoardTemplates();

// Where a tube's parts sit for its length (tube-root units).
struct TubeLayout {
    static constexpr float kCellHeight = 107;
    // How far above the receiving tube's lip the pouring tube's lip stops.
    static constexpr float kPourClearance = 100;
    static constexpr Vec2 kCoverSize{150, 90};
    static constexpr float kIconSize = 96;

    float coverY = 0;       // ImgCover anchored y
    float topHolderY = 0;   // RTTopHolder anchored y
    float tubeHolderY = 0;  // RTTubeHolder local y
    float pullPosY = 0;     // ImgPullTubePos anchored y
    Vec2 tapSize;           // the tap area covers the glass, lifted or not
    float tapY = 0;
    // How far the tube's parts reach from its centre: up to the plug, the icons or the glass
    // of a lifted tube, down to the bottom of the glass. The rows keep clear of each other by these.
    float reachAbove = 0;
    float reachBelow = 0;

    // Lengths 3, 4 and 5; null for any other length (the asset's positions stay).
    static const TubeLayout* For(int length);
};

}  // namespace flasko
