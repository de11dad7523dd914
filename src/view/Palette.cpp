/*
 * Maps a colour index to a colour. An empty list given to the constructor is replaced by the
 * game's, which leaves Of an entry 0 to fall back on.
 */
#include "view/Palette.h"

#include "view/GameColors.h"

namespace flasko {

Palette::Palette() : _colors(GameColors::List().begin(), GameColors::List().end()) {}

Palette::Palette(std::vector<Color> colors) : _colors(std::move(colors)) {
    if (_colors.empty()) _colors = Game().Colors();
}

const Palette& Palette::Game() {
    static const Palette game;
    return game;
}

Color Palette::Of(int colorIndex) const {
    // With 5 colours, -1 and 5 both give entry 0, while 4 gives the last one.
    if (colorIndex < 0 || static_cast<size_t>(colorIndex) >= _colors.size()) return _colors.front();
    return _colors[static_cast<size_t>(colorIndex)];
}

}  // namespace flasko
