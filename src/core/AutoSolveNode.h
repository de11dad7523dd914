#pragma once
// One node of the hint solver's search path: the move that led here, the moves still to try and
// the board as it stood after the move.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Records.h"

namespace flasko {

using SolveMove = std::array<int, 2>;  // [from, to], positions in the board
using SolveMoves = std::vector<SolveMove>;

class AutoSolveNode {
public:
    AutoSolveNode() = default;
    AutoSolveNode(const AutoSolveNode* parent, SolveMove move, std::span<const SolveMove> dirList,
                  const Board& state, int depth);

    // Same as constructing, but reuses this node's storage (the search recycles its nodes).
    void Reset(const AutoSolveNode* parent, SolveMove move, std::span<const SolveMove> dirList,
               const Board& state, int depth);

    const AutoSolveNode* Parent() const { return _parent; }
    SolveMove NodeContant() const { return _move; }
    int NodeDepth() const { return _depth; }
    // The candidates not yet tried, first to be tried first.
    std::span<const SolveMove> GetDirList() const;
    const Board& GetState() const { return _state; }
    uint64_t StateHash() const { return _hash; }

    // Drops the first candidate.
    void BackIn();
    bool isNodeDead(bool isComplete) const { return !isComplete && GetDirList().empty(); }
    bool SameState(const AutoSolveNode& other) const;
    bool SameState(const Board& state, uint64_t hash) const;

    static uint64_t HashState(const Board& state);

private:
    const AutoSolveNode* _parent = nullptr;
    SolveMove _move{0, 0};
    std::vector<SolveMove> _dirList;
    size_t _dirHead = 0;  // BackIn advances this instead of shifting the list
    Board _state;
    uint64_t _hash = 0;
    int _depth = 0;
};

}  // namespace flasko
