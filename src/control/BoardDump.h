#pragma once
// One line that describes the board in play, for comparing runs: the level and every tube's
// cells bottom first, 0 for an empty cell; another with the skins it is drawn in.
#include <string>

namespace flasko {

class BoardDump {
public:
    // "board: level 3 [[1,2,0,0],[2,1,0,0],...]"; "board: none" before a level is built.
    static std::string Line();
    // What the board is drawn with: "look: tube img_tube_1 background img_bg_2 plug img_plug_9"
    // (the first tube's glass and plug, the game screen's background; "-" for what is missing).
    static std::string LookLine();
};

}  // namespace flasko
