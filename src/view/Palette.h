#pragma once
// The liquid colours by colour index, with the one rule for an index outside them: entry 0, the
// empty cell. The game controller keeps the palette of its settings (the game's, GameColors,
// unless a test gives another); the views ask for colours through GameManager::ColorFor, which
// falls back to the game's palette while there is no controller.
#include <vector>

#include "engine/Math.h"

namespace flasko {

class Palette {
public:
    // The game's colours.
    Palette();
    // These colours; an empty list means the game's.
    explicit Palette(std::vector<Color> colors);

    static const Palette& Game();

    Color Of(int colorIndex) const;
    const std::vector<Color>& Colors() const { return _colors; }

private:
    std::vector<Color> _colors;
};

}  // namespace flasko
