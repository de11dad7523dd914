#pragma once
// How many layers of each colour the board held when the level was built. A tube completes
// when it holds all of its colour, so this is what completion is measured against.
#include <map>
#include <span>
#include <vector>

#include "core/Records.h"

namespace flasko {

class BoardCounts {
public:
    BoardCounts() = default;

    // Every layer of the top row and then the bottom row (null tube records are skipped).
    static BoardCounts FromTubes(std::span<const TubeDataPtr> top, std::span<const TubeDataPtr> bottom);
    static BoardCounts FromLevel(const GameLevelData& level);
    // A board in level-file form: zeros are empty cells and are not counted.
    static BoardCounts FromBoard(const Board& board);

    void Clear() { _counts.clear(); }
    void Add(const std::vector<int>& contain);
    void AddLayer(int colour) { ++_counts[colour]; }

    // Layers of that colour on the board; 0 when the colour does not occur.
    int Get(int colour) const;
    const std::map<int, int>& Map() const { return _counts; }

private:
    std::map<int, int> _counts;
};

}  // namespace flasko
