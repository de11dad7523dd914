#pragma once
// Special levels played by the game's rules (PourRules): taps only on tubes that are not
// complete, locked or covered; in-type targets; complete-types; keys released after a pour opening
// every lock of their type; reversal tubes turning after every N-th move. The exact search visits
// every reachable play state (tube contents, locks, keys, completions and the move count as far as
// the reversals care) and either finds a solution or proves there is none.
#include <cstddef>
#include <vector>

#include "core/AutoSolveNode.h"
#include "core/BoardCounts.h"
#include "core/Records.h"
#include "levels/ExactSolver.h"

namespace flasko {

// One level in play, as the tube views and the controller keep it.
struct SpecialPlay {
    std::vector<TubeData> tubes;  // top row, then bottom row
    std::vector<char> locked, hasKey, complete;
    int moves = 0;  // BallMoveCount
    BoardCounts counts;

    static SpecialPlay Start(const ExtraLevelData& level);
    bool CanPour(int from, int to) const;
    // A legal pour and what follows it: completion, reversals, key releases and the locks they
    // open. False and no change when the pour is refused.
    bool Pour(int from, int to);
    bool IsWon() const;

private:
    void ReleaseKey(size_t keyTube);
};

class SpecialSolver {
public:
    // Positions in the moves count over the top row and then the bottom row.
    static ProofResult Prove(const ExtraLevelData& level, size_t maxStates);
    static bool Verify(const ExtraLevelData& level, const SolveMoves& moves);
    // The tubes in board order.
    static std::vector<TubeData> Tubes(const ExtraLevelData& level);
};

}  // namespace flasko
