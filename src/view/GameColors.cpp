#include "view/GameColors.h"

#include "view/Palette.h"

namespace flasko {

const std::array<Color, GameColors::Count>& GameColors::List() {
    static const std::array<Color, Count> colors = {
        Color(1, 1, 1, 0),         // empty
        Color::FromHex(0xC8340E),  // red
        Color::FromHex(0x7D8DF3),  // blue
        Color::FromHex(0xFDF12F),  // yellow
        Color::FromHex(0x0C8D55),  // green
        Color::FromHex(0x8750EA),  // purple
        Color::FromHex(0xCC8000),  // orange
        Color::FromHex(0x3EDBFE),  // sky
        Color::FromHex(0xFF97C4),  // pink
        Color::FromHex(0x724D3C),  // brown
        Color::FromHex(0x9ACC57),  // lime
        Color::FromHex(0x47ABA2),  // teal
        Color::FromHex(0xE3FBFF),  // ice white
    };
    return colors;
}

Color GameColors::Of(int colorIndex) {
    return Palette::Game().Of(colorIndex);
}

}  // namespace flasko
