#pragma once
// Sprite names of the board's skin: tube glass and its liquid mask per tube length, and the
// plug. The theme store will answer these; until it does, the first skin.
#include <string>

namespace flasko {

class BoardSkin {
public:
    static std::string TubeSprite(int length);
    static std::string TubeMaskSprite(int length);
    // Empty when the plug index has no sprite.
    static std::string PlugSprite(int plugIndex);
    // The plug is drawn over the rim instead of inside it.
    static bool PlugIsOutside(int plugIndex);
};

}  // namespace flasko
