#pragma once
// The liquid colours: entry 0 is the empty cell, 1..12 the colours the levels use.
// Chosen to stay apart for players with the common colour-vision deficiencies too.
#include <array>

#include "engine/Math.h"

namespace flasko {

class GameColors {
public:
    static constexpr int Count = 13;
    static const std::array<Color, Count>& List();
    // Colour index -> colour; out-of-range indices give the empty colour.
    static Color Of(int colorIndex);
};

}  // namespace flasko
