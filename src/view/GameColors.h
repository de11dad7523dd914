#pragma once
// The liquid colours: entry 0 is the empty cell, 1..12 the colours the levels use. Chosen by
// search so the nearest two stay apart for normal vision and for players with protanopia,
// deuteranopia or tritanopia, and stand clear of the background, the glass and the mystery cover
// (the check and its figures are in tests/view/GameColorsTests.cpp).
#include <array>

#include "engine/Math.h"

namespace flasko {

class GameColors {
public:
    static constexpr int Count = 13;
    static const std::array<Color, Count>& List();
    // Colour index -> colour of the game's palette (Palette.h); out-of-range indices give the
    // empty colour.
    static Color Of(int colorIndex);
    // The tint of a hidden layer's cover (ImgGray); the bottom filler takes it in mystery levels.
    static constexpr Color MysteryCover() { return Color::FromHex(0x5B6478); }
};

}  // namespace flasko
