#pragma once
// What the board needs of the game screen (the screen's panel implements it). Tubes take taps
// only while the game screen is the topmost panel, and a pouring tube's holder moves into the
// screen's pull layer so it draws over the other tubes.
#include "engine/Node.h"

namespace flasko {

class GameScreen {
public:
    virtual ~GameScreen() = default;
    // The layer above the tube rows.
    virtual Node& ImgTubePullLayout() = 0;

    // The topmost open panel is a game screen (no dialog or other screen over it).
    static bool IsTopPanel();
    // The open game screen, or null.
    static GameScreen* FindOpen();
};

}  // namespace flasko
