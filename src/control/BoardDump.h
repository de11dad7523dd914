#pragma once
// One line that describes the board in play, for comparing runs: the level and every tube's
// cells bottom first, 0 for an empty cell.
#include <string>

namespace flasko {

class BoardDump {
public:
    // "board: level 3 [[1,2,0,0],[2,1,0,0],...]"; "board: none" before a level is built.
    static std::string Line();
};

}  // namespace flasko
