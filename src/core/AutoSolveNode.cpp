/*
 * Fills and compares the nodes of a search path. Reset copies in the candidate moves and the board
 * and caches the board's hash; GetDirList and BackIn then walk the candidates by moving a head
 * index, and SameState tests the hash before it compares boards cell by cell.
 */
#include "core/AutoSolveNode.h"

namespace flasko {

AutoSolveNode::AutoSolveNode(const AutoSolveNode* parent, SolveMove move, std::span<const SolveMove> dirList,
                             const Board& state, int depth) {
    Reset(parent, move, dirList, state, depth);
}

// The parent is held as a bare pointer, so it must stay at its address for as long as Parent() is
// followed.
void AutoSolveNode::Reset(const AutoSolveNode* parent, SolveMove move, std::span<const SolveMove> dirList,
                          const Board& state, int depth) {
    _parent = parent;
    _move = move;
    _depth = depth;
    _dirHead = 0;
    _dirList.clear();
    for (const SolveMove& m : dirList) {
        // Liquid just poured into a tube is not poured straight back out.
        if (parent && m[0] == move[1]) continue;
        _dirList.push_back(m);
    }
    if (_state.size() != state.size()) _state.resize(state.size());
    for (size_t i = 0; i < state.size(); ++i)
        _state[i].assign(state[i].begin(), state[i].end());
    _hash = HashState(state);
}

std::span<const SolveMove> AutoSolveNode::GetDirList() const {
    return std::span<const SolveMove>(_dirList.data() + _dirHead, _dirList.size() - _dirHead);
}

void AutoSolveNode::BackIn() {
    // Stopping at the end keeps the length computed in GetDirList from wrapping below zero.
    if (_dirHead < _dirList.size()) ++_dirHead;
}

bool AutoSolveNode::SameState(const AutoSolveNode& other) const {
    return SameState(other._state, other._hash);
}

bool AutoSolveNode::SameState(const Board& state, uint64_t hash) const {
    // The hash only rules pairs out quickly; equal hashes still compare every cell.
    return hash == _hash && state == _state;
}

uint64_t AutoSolveNode::HashState(const Board& state) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (const auto& tube : state) {
        // Bit 32 marks a length and cells are cut to 32 bits, so tube boundaries count: [[1],[2]]
        // and [[1,2]] mix different sequences.
        mix(tube.size() | 0x100000000ull);
        for (int cell : tube)
            mix(static_cast<uint32_t>(cell));
    }
    return h;
}

}  // namespace flasko
