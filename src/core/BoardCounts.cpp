/*
 * Tallies layers per colour from tube records or from a plain board, each From function starting
 * with an empty tally.
 */
#include "core/BoardCounts.h"

namespace flasko {

BoardCounts BoardCounts::FromTubes(std::span<const TubeDataPtr> top, std::span<const TubeDataPtr> bottom) {
    BoardCounts counts;
    for (const auto row : {top, bottom})
        for (const auto& tube : row)
            if (tube) counts.Add(tube->Contain);
    return counts;
}

BoardCounts BoardCounts::FromLevel(const GameLevelData& level) {
    return FromTubes(level.LevelContainTop, level.LevelContainBottom);
}

BoardCounts BoardCounts::FromBoard(const Board& board) {
    BoardCounts counts;
    for (const auto& tube : board)
        for (int colour : tube)
            if (colour != 0) counts.AddLayer(colour);
    return counts;
}

// There is no zero test here, unlike in FromBoard: a 0 in contain is counted as colour 0.
void BoardCounts::Add(const std::vector<int>& contain) {
    for (int colour : contain)
        AddLayer(colour);
}

int BoardCounts::Get(int colour) const {
    // find leaves the map as it is, so asking for an absent colour adds no entry.
    const auto it = _counts.find(colour);
    return it == _counts.end() ? 0 : it->second;
}

}  // namespace flasko
