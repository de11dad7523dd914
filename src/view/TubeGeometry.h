#pragma once
// The shape of a tube holder for each tube length, in the holder's own space (canvas units,
// y up, origin at the holder's centre, pivot (0.5, 0.5)). The glass art, the liquid clip, the
// pour pivots and the pour angles are all derived from these numbers, so they live in one place.
#include <span>

#include "engine/Math.h"

namespace flasko {

struct TubeGeometry {
    int length = 4;            // cells
    Vec2 holderSize;           // the holder's rect; the glass sprite fills it
    float lipY = 0;            // top of the opening: 0.945 of the height from the bottom
    float lipHalfWidth = 0;    // the lip corners, where a pouring tube turns (0.12 / 0.88 of the width)
    float innerHalfWidth = 0;  // half the inside width of the glass
    float bottomY = 0;         // lowest point of the inside (the liquid's bottom centre)
    float cellHeight = 107;    // one upright band: 15 + 92
    // Inside outline of the glass as a convex polygon (counter-clockwise), round bottom included.
    // The liquid view's TubeMask node, sized and placed like the holder, carries a ConvexMask with
    // this outline; ImgWaterMask (held at world rotation 0) and its 2000-wide bands sit under it,
    // so the liquid stays level and inside the glass at any tilt.
    std::span<const Vec2> Inside() const;
    // Pour pivot of the holder when tilting towards that side (normalised holder coordinates).
    static constexpr Vec2 LeftPourPivot{0.12f, 0.945f};
    static constexpr Vec2 RightPourPivot{0.88f, 0.945f};
};

// Lengths 3 (short), 4 (normal) and 5 (long); any other length uses the long tube's shape.
const TubeGeometry& TubeGeometryFor(int length);

}  // namespace flasko
