#pragma once
// Exact solvability of normal boards under the game's pour rules: a pour needs a non-empty source
// and a target that is empty, or not full with the same top colour, and moves min(top run, room)
// layers. A depth-first search over every reachable board (tube order ignored) that either finds
// a solution, which is replayed to check it, or visits every board and proves there is none.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/AutoSolveNode.h"
#include "core/Records.h"

namespace flasko {

enum class ProofStatus { Solvable, Unsolvable, Unknown };  // Unknown: the state limit was reached

struct ProofResult {
    ProofStatus status = ProofStatus::Unknown;
    SolveMoves moves;  // a solution when Solvable (positions in the given board)
    size_t statesVisited = 0;
};

class ExactSolver {
public:
    static constexpr int MaxTubes = 16;
    static constexpr int Capacity = 4;
    static constexpr int MaxColor = 15;

    // Board in level-file form (zeros are empty cells, anywhere in a tube). Throws
    // std::invalid_argument for a board outside 1..16 tubes of 4 cells or colours outside 0..15.
    static ProofResult Prove(const Board& board, size_t maxStates);

    // Applies one pour of the game's rules to a level-file board (tubes packed bottom first
    // afterwards); false and no change when the pour is illegal.
    static bool ApplyGamePour(Board& board, int from, int to);
    static bool IsSolved(const Board& board);
    // Replays the moves from the board with the game's rules; true when every pour is legal and
    // the board ends solved.
    static bool Verify(const Board& board, const SolveMoves& moves);
};

}  // namespace flasko
