/*
 * Plays special levels pour by pour and looks for a solution by depth-first search. SpecialPlay
 * holds a whole state by value: a pour checks the rules, moves layers, marks the target complete,
 * then lets tubes turn and keys open locks. Prove copies a state for each pour it tries, skips
 * those whose key has been seen, and reads the moves off its stack once a child is won. The path
 * found need not be the shortest. Verify replays it on a fresh state before it is returned.
 */
#include "levels/SpecialSolver.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "core/PourRules.h"

namespace flasko {

namespace {

bool IsPlainTube(const TubeData& t) {
    return t.ReversalTurn == 0 && !t.HasUnmoveableCover && t.LockType == 0 && t.KeyType == 0 &&
           t.CompleteType == 0 && t.InType == 0;
}

// Plain tubes of one length behave alike, so their order does not matter; the move count only
// matters through the reversal turns.
class StateKeys {
public:
    explicit StateKeys(const SpecialPlay& start) {
        int period = 1;
        for (size_t i = 0; i < start.tubes.size(); ++i) {
            const TubeData& t = start.tubes[i];
            // States whose move counts differ by a multiple of the period have the same turns
            // ahead. Turns 2 and 3 give period 6; with no reversal it stays 1 and the move count
            // drops out of the key.
            if (t.ReversalTurn > 0) period = std::lcm(period, t.ReversalTurn);
            (IsPlainTube(t) ? _plain : _special).push_back(i);
        }
        _period = period;
    }

    std::string Key(const SpecialPlay& p) const {
        std::string key;
        auto add = [&key](const TubeData& t) {
            key += static_cast<char>(t.Length);
            for (int c : t.Contain)
                key += static_cast<char>(c);
            key += '\xff';
        };
        for (size_t i : _special) {
            add(p.tubes[i]);
            // Flags packed as 1 for locked, 2 for key held and 4 for complete, so a locked,
            // complete tube adds 5. Special tubes keep their board order, as their mechanics tell
            // them apart.
            key += static_cast<char>(p.locked[i] | (p.hasKey[i] << 1) | (p.complete[i] << 2));
        }
        std::vector<std::string> plain;
        for (size_t i : _plain) {
            std::string t;
            t += static_cast<char>(p.tubes[i].Length);
            t += static_cast<char>(p.complete[i]);
            for (int c : p.tubes[i].Contain)
                t += static_cast<char>(c);
            plain.push_back(t);
        }
        // Sorting makes states that differ only in the order of plain tubes share a key. Their
        // lock and key flags are left out, being zero from the start.
        std::sort(plain.begin(), plain.end());
        for (const auto& t : plain)
            key += t + '\xfe';
        key += std::to_string(p.moves % _period);
        return key;
    }

    const std::vector<size_t>& Plain() const { return _plain; }

private:
    std::vector<size_t> _plain, _special;
    int _period = 1;
};

}  // namespace

// Top row first, then bottom: the tube numbers in moves are positions in this joined list.
std::vector<TubeData> SpecialSolver::Tubes(const ExtraLevelData& level) {
    std::vector<TubeData> tubes = level.LevelContainTop;
    tubes.insert(tubes.end(), level.LevelContainBottom.begin(), level.LevelContainBottom.end());
    return tubes;
}

SpecialPlay SpecialPlay::Start(const ExtraLevelData& level) {
    SpecialPlay p;
    p.tubes = SpecialSolver::Tubes(level);
    // The counts must cover the whole board before IsComplete is asked about a tube, hence two
    // loops.
    for (const TubeData& t : p.tubes)
        p.counts.Add(t.Contain);
    for (const TubeData& t : p.tubes) {
        p.locked.push_back(t.LockType > 0);
        p.hasKey.push_back(t.KeyType > 0);
        p.complete.push_back(PourRules::IsComplete(t, p.counts));  // a tube may start closed
    }
    return p;
}

bool SpecialPlay::CanPour(int from, int to) const {
    const size_t n = tubes.size();
    if (from == to || from < 0 || to < 0 || static_cast<size_t>(from) >= n || static_cast<size_t>(to) >= n)
        return false;
    const TubeData& a = tubes[static_cast<size_t>(from)];
    const TubeData& b = tubes[static_cast<size_t>(to)];
    if (PourRules::CheckTap(a, complete[from], locked[from]) != TapCheck::Accepted) return false;
    if (PourRules::CheckTap(b, complete[to], locked[to]) != TapCheck::Accepted) return false;
    // The controller also ignores a tap on a tube its rule finds complete.
    if (PourRules::IsComplete(a, counts) || PourRules::IsComplete(b, counts)) return false;
    return PourRules::CanLift(a) && PourRules::CanMove(a, b) && PourRules::PourAmount(a, b) > 0;
}

void SpecialPlay::ReleaseKey(size_t keyTube) {
    // Cleared first, so the closing loop in Pour does not release the same key again.
    hasKey[keyTube] = 0;
    const int type = tubes[keyTube].KeyType;
    for (size_t j = 0; j < tubes.size(); ++j) {
        if (PourRules::OnLockStateMessage(tubes[j], locked[j] != 0, type, false, true) ==
            LockReaction::Unlock)
            locked[j] = 0;
    }
}

bool SpecialPlay::Pour(int from, int to) {
    if (!CanPour(from, to)) return false;
    TubeData& a = tubes[static_cast<size_t>(from)];
    TubeData& b = tubes[static_cast<size_t>(to)];
    PourRules::ApplyPour(a, b, PourRules::PourAmount(a, b));
    // Counted before the loop below, so ReversalDue sees a number that includes this pour.
    ++moves;
    if (!complete[to] && PourRules::IsComplete(b, counts)) {
        complete[to] = 1;
        if (hasKey[to] && PourRules::ReleasesKey(b, counts)) ReleaseKey(static_cast<size_t>(to));
    }
    // The end of the pour: every tube in board order turns when its turn is due and lets its key go.
    for (size_t i = 0; i < tubes.size(); ++i) {
        if (PourRules::ReversalDue(tubes[i], moves, complete[i] != 0)) PourRules::Reverse(tubes[i]);
        if (hasKey[i] && PourRules::ReleasesKey(tubes[i], counts)) ReleaseKey(i);
    }
    return true;
}

bool SpecialPlay::IsWon() const {
    for (const TubeData& t : tubes) {
        if (!PourRules::IsEmptyOrComplete(t, counts)) return false;
    }
    return true;
}

ProofResult SpecialSolver::Prove(const ExtraLevelData& level, size_t maxStates) {
    ProofResult result;
    const SpecialPlay start = SpecialPlay::Start(level);
    // Nothing to pour: solvable with an empty move list, which the level generator rejects by
    // testing for moves.
    if (start.IsWon()) {
        result.status = ProofStatus::Solvable;
        result.statesVisited = 1;
        return result;
    }
    const StateKeys keys(start);
    std::unordered_set<std::string> visited = {keys.Key(start)};
    struct Frame {
        SpecialPlay play;
        std::vector<SolveMove> moves;
        size_t next = 0;
    };
    auto movesOf = [](const SpecialPlay& p) {
        const int n = static_cast<int>(p.tubes.size());
        std::vector<std::pair<int, SolveMove>> ranked;
        for (int i = 0; i < n; ++i) {
            unsigned plainEmptyTried = 0;  // by length
            for (int j = 0; j < n; ++j) {
                if (!p.CanPour(i, j)) continue;
                const TubeData& b = p.tubes[static_cast<size_t>(j)];
                const bool plainEmpty = b.Contain.empty() && IsPlainTube(b);
                if (plainEmpty) {
                    // Every empty plain tube of a length is the same target.
                    const unsigned bit = 1u << std::clamp(b.Length, 0, 31);
                    if (plainEmptyTried & bit) continue;
                    plainEmptyTried |= bit;
                }
                TubeData to = b;
                TubeData from = p.tubes[static_cast<size_t>(i)];
                PourRules::ApplyPour(from, to, PourRules::PourAmount(from, to));
                // Pours that complete a tube come first, then pours onto layers, then pours into
                // empty tubes. The rank only steers the search; no legal pour is dropped by it.
                const int rank = PourRules::IsComplete(to, p.counts) ? 0 : (b.Contain.empty() ? 2 : 1);
                ranked.push_back({rank, {i, j}});
            }
        }
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<SolveMove> out;
        for (const auto& r : ranked)
            out.push_back(r.second);
        return out;
    };
    std::vector<Frame> stack;
    stack.push_back({start, movesOf(start), 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.moves.size()) {
            stack.pop_back();
            continue;
        }
        const SolveMove m = top.moves[top.next++];
        SpecialPlay child = top.play;
        child.Pour(m[0], m[1]);
        if (!visited.insert(keys.Key(child)).second) continue;
        if (child.IsWon()) {
            // Each frame's next already points past the move taken, so next - 1 spells out the
            // path. The top frame supplies the winning pour, as the child itself is not stacked.
            for (const Frame& f : stack)
                result.moves.push_back(f.moves[f.next - 1]);
            result.status = ProofStatus::Solvable;
            result.statesVisited = visited.size();
            if (!Verify(level, result.moves))
                throw std::logic_error("special solver produced an invalid solution");
            return result;
        }
        // Out of budget: the status keeps its initial value, because neither answer has been
        // proven. The win test comes first, so a solution in the last allowed state still counts.
        if (visited.size() >= maxStates) {
            result.statesVisited = visited.size();
            return result;
        }
        // Listed before the child is moved from. The push may reallocate the stack and leave top
        // dangling, so top must not be used after it.
        std::vector<SolveMove> next = movesOf(child);
        stack.push_back({std::move(child), std::move(next), 0});
    }
    // The stack ran dry, so the states reachable from the start have been tried without a win.
    result.status = ProofStatus::Unsolvable;
    result.statesVisited = visited.size();
    return result;
}

bool SpecialSolver::Verify(const ExtraLevelData& level, const SolveMoves& moves) {
    SpecialPlay p = SpecialPlay::Start(level);
    for (const SolveMove& m : moves) {
        // An illegal pour ends the replay at once; a legal sequence still has to finish on a won
        // board.
        if (!p.Pour(m[0], m[1])) return false;
    }
    return p.IsWon();
}

}  // namespace flasko
