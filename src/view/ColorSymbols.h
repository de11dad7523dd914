#pragma once
// The colour-blind mode's symbols: each liquid colour (1..12) has a shape of its own, drawn on
// every layer of that colour, in the pour's stream and so in every picture of the board, while
// the setting is on.
#include <string>

#include "engine/Math.h"

namespace flasko {

class ColorSymbols {
public:
    static constexpr int Count = 12;
    // The side of a symbol on a layer, and the least room above and below it in the layer.
    static constexpr float Size = 58;
    static constexpr float Room = 6;

    static bool On();  // the stored setting
    // "img_symbol_<n>"; empty for the empty colour and anything out of range.
    static std::string SpriteFor(int colorIndex);
    // The side for a layer `layerHeight` high: the full size, smaller in a thin layer.
    static float SideIn(float layerHeight);
};

}  // namespace flasko
