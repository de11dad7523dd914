#include "view/GameColors.h"

namespace flasko {

const std::array<Color, GameColors::Count>& GameColors::List() {
    static const std::array<Color, Count> colors = {
        Color(1, 1, 1, 0),          // empty
        Color::FromHex(0xE8453C),   // red
        Color::FromHex(0x3B7DDD),   // blue
        Color::FromHex(0xF5C518),   // yellow
        Color::FromHex(0x2BA84A),   // green
        Color::FromHex(0x9B51E0),   // purple
        Color::FromHex(0xF28C28),   // orange
        Color::FromHex(0x5FD3F3),   // sky
        Color::FromHex(0xF06FB0),   // pink
        Color::FromHex(0x7A4A2A),   // brown
        Color::FromHex(0xB8E05A),   // lime
        Color::FromHex(0x1F3A93),   // navy
        Color::FromHex(0x9AA5B1),   // grey
    };
    return colors;
}

Color GameColors::Of(int colorIndex) {
    if (colorIndex < 0 || colorIndex >= Count) return List()[0];
    return List()[static_cast<size_t>(colorIndex)];
}

}  // namespace flasko
