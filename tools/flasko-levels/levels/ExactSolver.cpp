/*
 * Decides whether a board can be solved by a depth-first search over packed tubes, and replays
 * pours on plain boards to confirm the answer. Prove validates the board, packs each tube into a
 * 16-bit code and counts the layers of each colour; Moves then lists the pours worth trying and
 * Pour carries them out. VisitedSet drops boards already reached, whatever their tube order. A
 * solution found this way must also pass Verify, which uses the separate list-based rules of
 * ApplyGamePour and not the lookup table. Validation has to come first, because packing relies on
 * four cells and colours that fit four bits.
 */
#include "levels/ExactSolver.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace flasko {

namespace {

// A tube as a 16-bit code: four cells of four bits, the bottom cell lowest, packed from the bottom.
using Code = uint16_t;

// Precomputes, for each possible code, the number of layers, the top colour and the length of the
// top run. Code 0x0221 holds 1, 2, 2 from the bottom, so count is 3, top is 2 and run is 2.
// Counting stops at the first zero cell, so codes must have no gaps.
struct CodeTable {
    std::array<uint8_t, 65536> count{};
    std::array<uint8_t, 65536> top{};
    std::array<uint8_t, 65536> run{};
    CodeTable() {
        for (uint32_t code = 0; code < 65536; ++code) {
            int n = 0;
            while (n < 4 && ((code >> (4 * n)) & 15) != 0)
                ++n;
            count[code] = static_cast<uint8_t>(n);
            if (n == 0) continue;
            const int t = (code >> (4 * (n - 1))) & 15;
            top[code] = static_cast<uint8_t>(t);
            int r = 0;
            while (r < n && ((code >> (4 * (n - 1 - r))) & 15) == static_cast<uint32_t>(t))
                ++r;
            run[code] = static_cast<uint8_t>(r);
        }
    }
};

const CodeTable& Table() {
    static const CodeTable table;
    return table;
}

// Sixteen 16-bit codes fill the four words exactly, so the key holds the whole board and equality
// is exact. A hash collision can't make two different boards count as one.
struct Key {
    std::array<uint64_t, 4> w{};
    bool operator==(const Key&) const = default;
};

uint64_t HashKey(const Key& k) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint64_t w : k.w) {
        h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
    }
    return h ^ (h >> 33);
}

// Open addressing; grows at half load.
class VisitedSet {
public:
    VisitedSet() : _keys(1u << 16), _used(1u << 16, 0) {}
    size_t Size() const { return _size; }
    // True when the key was new.
    bool Insert(const Key& k) {
        // Growing before the insert keeps at least half the slots free, so the probe loop always
        // reaches a free slot or the key itself.
        if ((_size + 1) * 2 > _keys.size()) Grow();
        return InsertNoGrow(k);
    }

private:
    bool InsertNoGrow(const Key& k) {
        // The table starts at 65536 slots and only doubles, so its size stays a power of two and
        // the mask can replace a modulo.
        const size_t mask = _keys.size() - 1;
        for (size_t i = HashKey(k) & mask;; i = (i + 1) & mask) {
            if (!_used[i]) {
                _used[i] = 1;
                _keys[i] = k;
                ++_size;
                return true;
            }
            if (_keys[i] == k) return false;
        }
    }
    void Grow() {
        std::vector<Key> keys(_keys.size() * 2);
        std::vector<uint8_t> used(_keys.size() * 2, 0);
        keys.swap(_keys);
        used.swap(_used);
        // The slot of a key depends on the table size, so every key is inserted again and the size
        // is counted anew from zero.
        _size = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (used[i]) InsertNoGrow(keys[i]);
        }
    }
    std::vector<Key> _keys;
    std::vector<uint8_t> _used;
    size_t _size = 0;
};

struct Packed {
    std::array<Code, ExactSolver::MaxTubes> tube{};
};

struct Search {
    int n = 0;
    std::array<int, 16> boardCount{};  // layers of each colour on the board

    // A tube is complete when it has one colour and holds all layers of it on the board, not when
    // it is full. If the board has two layers of colour 3, code 0x0033 is complete; if it has
    // four, it is not. Pours move layers without adding or removing any, so boardCount stays valid
    // for the whole search.
    bool Complete(Code c) const {
        const auto& t = Table();
        return t.count[c] > 0 && t.run[c] == t.count[c] && boardCount[t.top[c]] == t.count[c];
    }
    bool Solved(const Packed& s) const {
        for (int i = 0; i < n; ++i) {
            if (s.tube[i] != 0 && !Complete(s.tube[i])) return false;
        }
        return true;
    }
    // Sorting a copy gives boards that differ only in tube order the same key, while the state
    // keeps its real order so that recorded moves name real positions. The tube sorted to place 5
    // goes to word 1, bits 16 to 31.
    Key KeyOf(const Packed& s) const {
        std::array<Code, ExactSolver::MaxTubes> sorted = s.tube;
        std::sort(sorted.begin(), sorted.begin() + n);
        Key k;
        for (int i = 0; i < n; ++i)
            k.w[i / 4] |= static_cast<uint64_t>(sorted[i]) << (16 * (i % 4));
        return k;
    }
};

// Takes layers off from in place and returns the new target code. Pouring 2 layers from 0x0221
// onto 0x0002 leaves 0x0001 and returns 0x0222. The caller must keep amount within the top run of
// the source and the room of the target.
Code Pour(Code& from, Code to, int amount) {
    const auto& t = Table();
    const int fc = t.count[from];
    const int tc = t.count[to];
    const uint32_t colour = t.top[from];
    from = static_cast<Code>(from & ((1u << (4 * (fc - amount))) - 1u));
    uint32_t add = 0;
    for (int i = 0; i < amount; ++i)
        add |= colour << (4 * (tc + i));
    return static_cast<Code>(to | add);
}

struct Move {
    uint8_t from, to, rank;
};

// Appends the pours of one board to out and sorts only that new part, because the entries before
// it belong to boards still on the search stack. Lower ranks are tried first: completing a tube,
// moving a whole run onto a one-colour tube, moving it onto a mixed tube, using an empty tube, and
// last splitting a run. The rank changes only the order of the search, not which boards it can
// reach.
void Moves(const Search& search, const Packed& s, std::vector<Move>& out) {
    const auto& t = Table();
    const size_t begin = out.size();
    for (int i = 0; i < search.n; ++i) {
        const Code a = s.tube[i];
        if (a == 0 || search.Complete(a)) continue;  // a complete tube takes no taps
        const bool uniform = t.run[a] == t.count[a];
        bool emptyTried = false;
        for (int j = 0; j < search.n; ++j) {
            if (j == i) continue;
            const Code b = s.tube[j];
            const int room = 4 - t.count[b];
            if (room == 0 || search.Complete(b)) continue;
            uint8_t rank;
            if (b == 0) {
                // All empty tubes are alike, and a one-colour tube poured into one is the same board.
                if (uniform || emptyTried) continue;
                emptyTried = true;
                rank = 3;
            } else {
                if (t.top[b] != t.top[a]) continue;
                const int amount = std::min<int>(t.run[a], room);
                const bool targetUniform = t.run[b] == t.count[b];
                // With two layers in a one-colour target, two more poured and four on the board, 2
                // + 2 equals 4 and the tube is complete.
                if (targetUniform && t.count[b] + amount == search.boardCount[t.top[a]]) {
                    rank = 0;  // completes a tube
                } else if (amount == t.run[a]) {
                    rank = targetUniform ? 1 : 2;
                } else {
                    rank = 4;
                }
            }
            out.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(j), rank});
        }
    }
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end(),
                     [](const Move& x, const Move& y) { return x.rank < y.rank; });
}

// Skipping zeros closes gaps, so {0, 3, 0, 5} becomes 0x0053 with 3 at the bottom.
Code PackTube(const std::vector<int>& cells) {
    uint32_t code = 0;
    int n = 0;
    for (int c : cells) {
        if (c == 0) continue;
        code |= static_cast<uint32_t>(c) << (4 * n);
        ++n;
    }
    return static_cast<Code>(code);
}

void CheckBoard(const Board& board) {
    if (board.empty() || board.size() > static_cast<size_t>(ExactSolver::MaxTubes))
        throw std::invalid_argument("a board needs 1 to 16 tubes, it has " + std::to_string(board.size()));
    for (size_t i = 0; i < board.size(); ++i) {
        if (board[i].size() != static_cast<size_t>(ExactSolver::Capacity))
            throw std::invalid_argument("tube " + std::to_string(i) + " does not have 4 cells");
        for (int c : board[i]) {
            if (c < 0 || c > ExactSolver::MaxColor)
                throw std::invalid_argument("tube " + std::to_string(i) + " holds colour " +
                                            std::to_string(c) + ", outside 0..15");
        }
    }
}

std::vector<int> Packed4(const std::vector<int>& cells) {
    std::vector<int> out;
    for (int c : cells) {
        if (c != 0) out.push_back(c);
    }
    return out;
}

int CountOf(const Board& board, int colour) {
    int n = 0;
    for (const auto& tube : board)
        n += static_cast<int>(std::count(tube.begin(), tube.end(), colour));
    return n;
}

// Holds one colour and every layer of it on the board.
bool IsCompleteTube(const Board& board, const std::vector<int>& packed) {
    // An empty tube must not count as complete, or ApplyGamePour would refuse it as a target.
    if (packed.empty()) return false;
    for (int c : packed) {
        if (c != packed[0]) return false;
    }
    return CountOf(board, packed[0]) == static_cast<int>(packed.size());
}

}  // namespace

ProofResult ExactSolver::Prove(const Board& board, size_t maxStates) {
    CheckBoard(board);
    Search search;
    search.n = static_cast<int>(board.size());
    Packed start;
    for (int i = 0; i < search.n; ++i) {
        start.tube[i] = PackTube(board[i]);
        for (int c : board[i]) {
            if (c != 0) ++search.boardCount[c];
        }
    }
    ProofResult result;
    if (search.Solved(start)) {
        result.status = ProofStatus::Solvable;
        result.statesVisited = 1;
        return result;
    }

    // The moves of a frame are the slice from begin to end of the shared moves vector, and next is
    // the offset of the one to try next.
    struct Frame {
        Packed state;
        size_t begin, end, next;
    };
    std::vector<Frame> stack;
    std::vector<Move> moves;
    VisitedSet visited;
    visited.Insert(search.KeyOf(start));
    Moves(search, start, moves);
    stack.push_back({start, 0, moves.size(), 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.begin + top.next == top.end) {
            // Deeper frames have already removed their slices, so this frame's slice is the last
            // one and can be cut off.
            moves.resize(top.begin);
            stack.pop_back();
            continue;
        }
        const Move m = moves[top.begin + top.next++];
        Packed child = top.state;
        const int amount =
            std::min<int>(Table().run[child.tube[m.from]], 4 - Table().count[child.tube[m.to]]);
        child.tube[m.to] = Pour(child.tube[m.from], child.tube[m.to], amount);
        // Boards are marked when first reached, which also stops pours that lead back to an
        // earlier board from looping.
        if (!visited.Insert(search.KeyOf(child))) continue;
        if (search.Solved(child)) {
            for (const Frame& f : stack) {
                // next has already moved past the pour taken, hence the minus one. Reading the
                // frames from the bottom up gives the solution in playing order.
                const Move& taken = moves[f.begin + f.next - 1];
                result.moves.push_back({taken.from, taken.to});
            }
            result.status = ProofStatus::Solvable;
            result.statesVisited = visited.Size();
            if (!Verify(board, result.moves))
                throw std::logic_error("exact solver produced an invalid solution");
            return result;
        }
        // The test for a solution comes first, so one found right at the limit still counts.
        if (visited.Size() >= maxStates) {
            result.status = ProofStatus::Unknown;
            result.statesVisited = visited.Size();
            return result;
        }
        const size_t begin = moves.size();
        Moves(search, child, moves);
        stack.push_back({child, begin, moves.size(), 0});
    }
    // The stack ran empty below the limit, so no reachable board is solved.
    result.status = ProofStatus::Unsolvable;
    result.statesVisited = visited.Size();
    return result;
}

// Works on unpacked copies and writes to the board only after all checks, so a refused pour
// changes nothing. Unlike Moves, it allows a one-colour tube to go into an empty one.
bool ExactSolver::ApplyGamePour(Board& board, int from, int to) {
    if (from == to || from < 0 || to < 0 || static_cast<size_t>(from) >= board.size() ||
        static_cast<size_t>(to) >= board.size())
        return false;
    std::vector<int> a = Packed4(board[from]);
    std::vector<int> b = Packed4(board[to]);
    const int capacity = static_cast<int>(board[to].size());
    if (a.empty()) return false;
    // A complete tube takes no taps, so it is neither a source nor a target.
    if (IsCompleteTube(board, a) || IsCompleteTube(board, b)) return false;
    if (!b.empty() && (static_cast<int>(b.size()) >= capacity || b.back() != a.back())) return false;
    int run = 0;
    for (auto it = a.rbegin(); it != a.rend() && *it == a.back(); ++it)
        ++run;
    const int amount = std::min(run, capacity - static_cast<int>(b.size()));
    // A target without any cells passes the checks above as empty but has no room, and is refused
    // here.
    if (amount <= 0) return false;
    for (int i = 0; i < amount; ++i) {
        b.push_back(a.back());
        a.pop_back();
    }
    auto write = [](std::vector<int>& cells, const std::vector<int>& packed) {
        std::fill(cells.begin(), cells.end(), 0);
        std::copy(packed.begin(), packed.end(), cells.begin());
    };
    write(board[from], a);
    write(board[to], b);
    return true;
}

// Empty tubes are skipped, so a board without any layers counts as solved.
bool ExactSolver::IsSolved(const Board& board) {
    for (const auto& tube : board) {
        const std::vector<int> cells = Packed4(tube);
        if (!cells.empty() && !IsCompleteTube(board, cells)) return false;
    }
    return true;
}

bool ExactSolver::Verify(const Board& board, const SolveMoves& moves) {
    Board b = board;
    for (const SolveMove& m : moves) {
        if (!ApplyGamePour(b, m[0], m[1])) return false;
    }
    return IsSolved(b);
}

}  // namespace flasko
