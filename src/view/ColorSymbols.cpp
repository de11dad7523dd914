/*
 * Turns a colour index into a symbol's sprite name and fits the symbol to its layer.
 */
#include "view/ColorSymbols.h"

#include <algorithm>

#include "profile/StatusManager.h"
#include "view/SpriteNames.h"

namespace flasko {

bool ColorSymbols::On() {
    return StatusManager::ColorBlindOn();
}

std::string ColorSymbols::SpriteFor(int colorIndex) {
    if (colorIndex < 1 || colorIndex > Count) return {};
    std::string name(SpriteNames::ColorSymbol);
    return name.replace(name.find("{0}"), 3, std::to_string(colorIndex));
}

float ColorSymbols::SideIn(float layerHeight) {
    // A layer 50 high gives 50 - 12 = 38; from 70 up the side stays 58.
    return std::clamp(layerHeight - 2 * Room, 0.0f, Size);
}

}  // namespace flasko
