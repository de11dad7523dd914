#pragma once
// How liquid sits in a tilted tube, from the glass outline of TubeGeometry: the liquid keeps its
// area and stays level, so a tube with more liquid spills at a smaller tilt. The pour angles of
// "dumpwaterscriptable" are these lip angles.
#include "view/TubeGeometry.h"

namespace flasko {

class PourGeometry {
public:
    // Area of the inside below the line `cells` cells above the bottom, upright.
    static float UprightArea(const TubeGeometry& g, float cells);
    // Area of the inside below the level line through the lip corner on the pouring side, the
    // tube turned by `degrees` towards that side (0 = upright, 90 = on its side).
    static float AreaBelowLip(const TubeGeometry& g, float degrees);
    // The tilt, 0 to 90 degrees, at which `cells` of liquid just reach the lip corner.
    static float LipAngle(const TubeGeometry& g, float cells);
    // How far (canvas units, straight down in the world) the level surface of `cells` of liquid
    // lies below the lip corner on the pouring side, the tube turned by `degrees` towards it.
    // Negative when the liquid would stand above the lip (it has poured out by then).
    static float LevelBelowLip(const TubeGeometry& g, float cells, float degrees);
};

}  // namespace flasko
