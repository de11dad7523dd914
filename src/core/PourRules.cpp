/*
 * Judges and carries out moves directly on tube records, where the last element of Contain is the
 * top layer. A move passes CheckMove for legality, PourAmount for its size and ApplyPour for the
 * transfer; Pour chains the three. Completion compares a one-colour tube with the colour totals
 * the caller passes in, so those totals must belong to the same board. Nothing is remembered
 * between calls: lock flags, move counts and hidden-layer counts all arrive as arguments.
 */
#include "core/PourRules.h"

#include <algorithm>

namespace flasko {

// {1, 2, 2} gives 2, while {2, 1, 2} gives 1 because the 1 ends the run.
int PourRules::TopRun(const TubeData& t) {
    const int top = TopColor(t);
    if (top == 0) return 0;
    int run = 0;
    for (auto it = t.Contain.rbegin(); it != t.Contain.rend(); ++it) {
        // A zero below the top is passed over without ending the run; a zero on top has already
        // answered 0.
        if (*it == 0) continue;
        if (*it != top) break;
        ++run;
    }
    return run;
}

int PourRules::UniformColor(const TubeData& t) {
    if (t.Contain.empty()) return 0;
    const int first = t.Contain.front();
    for (int colour : t.Contain)
        if (colour != first) return 0;
    return first;
}

TapCheck PourRules::CheckTap(const TubeData& t, bool isComplete, bool isLocked) {
    if (isComplete) return TapCheck::Complete;
    if (isLocked) return TapCheck::Locked;
    if (t.HasUnmoveableCover) return TapCheck::Covered;
    return TapCheck::Accepted;
}

// The in-type test comes before the empty-target shortcut, so an empty tube with InType 3 still
// refuses colour 2. A full target answers TargetFull even when the top colours match.
PourCheck PourRules::CheckMove(const TubeData& from, const TubeData& to) {
    if (IsEmpty(from)) return PourCheck::SourceEmpty;
    if (to.InType > 0 && TopColor(from) != to.InType) return PourCheck::InTypeRefused;
    if (IsEmpty(to)) return PourCheck::Legal;
    if (IsFull(to)) return PourCheck::TargetFull;
    return TopColor(from) == TopColor(to) ? PourCheck::Legal : PourCheck::TopMismatch;
}

// A top run of 3 over a tube of Length 4 holding 2 layers moves min(3, 2) = 2. EmptyCells is
// negative for an over-filled tube, which the outer max turns into 0.
int PourRules::PourAmount(const TubeData& from, const TubeData& to) {
    return std::max(0, std::min(TopRun(from), EmptyCells(to)));
}

// Neither room nor colour is tested here, so count must already be limited by PourAmount.
int PourRules::ApplyPour(TubeData& from, TubeData& to, int count) {
    int moved = 0;
    for (; moved < count && !from.Contain.empty(); ++moved) {
        to.Contain.push_back(from.Contain.back());
        from.Contain.pop_back();
    }
    return moved;
}

int PourRules::Pour(TubeData& from, TubeData& to) {
    // The address test is needed because a tube with room matches its own top colour, and
    // CheckMove would call that legal.
    if (&from == &to || !CanMove(from, to)) return 0;
    return ApplyPour(from, to, PourAmount(from, to));
}

bool PourRules::IsComplete(const TubeData& t, const BoardCounts& counts) {
    const int colour = UniformColor(t);
    if (colour == 0) return false;
    // The board total decides, not the tube's Length: with 4 layers of a colour on the board, a
    // tube holding 3 of them is not complete.
    if (counts.Get(colour) != static_cast<int>(t.Contain.size())) return false;
    return t.CompleteType == 0 || t.CompleteType == colour;
}

bool PourRules::IsBoardComplete(std::span<const TubeDataPtr> tubes, const BoardCounts& counts) {
    for (const auto& tube : tubes)
        if (tube && !IsEmptyOrComplete(*tube, counts)) return false;
    return true;
}

bool PourRules::IsBoardComplete(const GameLevelData& level, const BoardCounts& counts) {
    return IsBoardComplete(level.LevelContainTop, counts) &&
           IsBoardComplete(level.LevelContainBottom, counts);
}

bool PourRules::ReleasesKey(const TubeData& t, const BoardCounts& counts) {
    if (IsEmpty(t)) return true;
    const int colour = UniformColor(t);
    return colour != 0 && counts.Get(colour) == static_cast<int>(t.Contain.size());
}

LockReaction PourRules::OnLockStateMessage(const TubeData& lockTube, bool isLocked, int keyAndLockType,
                                           bool lockState, bool hasKeyFromTube) {
    if (keyAndLockType == 0 || lockTube.LockType != keyAndLockType) return LockReaction::None;
    // Unlock is tested first, so it wins when the message also carries lockState.
    if (isLocked && hasKeyFromTube) return LockReaction::Unlock;
    if (lockState) return LockReaction::Lock;
    return LockReaction::None;
}

bool PourRules::ReversalDue(const TubeData& t, int ballMoveCount, bool isComplete) {
    // ReversalTurn > 0 keeps the remainder from dividing by zero, and ballMoveCount > 0 keeps
    // tubes from turning before the first move, since 0 % n is 0.
    return t.ReversalTurn > 0 && !isComplete && ballMoveCount > 0 && ballMoveCount % t.ReversalTurn == 0;
}

void PourRules::Reverse(TubeData& t) {
    std::reverse(t.Contain.begin(), t.Contain.end());
}

std::optional<int> PourRules::ReversalCounter(const TubeData& t, int ballMoveCount, bool isComplete) {
    if (t.ReversalTurn <= 0 || isComplete) return std::nullopt;
    // With ReversalTurn 3, move counts 0, 1, 2, 3 give 3, 2, 1, 3: the counter starts again on the
    // move that turns the tube.
    return t.ReversalTurn - ballMoveCount % t.ReversalTurn;
}

std::string PourRules::ReversalCounterText(const TubeData& t, int ballMoveCount, bool isComplete) {
    const auto counter = ReversalCounter(t, ballMoveCount, isComplete);
    return counter ? std::to_string(*counter) : std::string();
}

bool PourRules::ApplyUndo(std::span<const TubeDataPtr> tubes, const UndoState& entry) {
    auto at = [&](int index) -> TubeData* {
        if (index < 0 || static_cast<size_t>(index) >= tubes.size()) return nullptr;
        return tubes[static_cast<size_t>(index)].get();
    };
    TubeData* from = at(entry.fromTubeIndex);
    TubeData* to = at(entry.toTubeIndex);
    if (!from || !to) return false;
    // All indices are tested before the first change, so a refused entry leaves no half-undone
    // board.
    for (int index : entry.reversedTubeIndexList)
        if (!at(index)) return false;

    // Turning a tube a second time restores it. The saved contents are written afterwards, so they
    // win for a poured tube that is also on this list.
    for (int index : entry.reversedTubeIndexList)
        Reverse(*at(index));
    from->Contain = entry.fromContain;
    to->Contain = entry.toContain;
    return true;
}

int PourRules::MysteryHiddenAtStart(const TubeData& t) {
    return std::max(0, static_cast<int>(t.Contain.size()) - 1);
}

int PourRules::MysteryHiddenAfterPourOut(int hidden, const TubeData& t) {
    // With 3 hidden and 2 layers left, the result is min(3, 1) = 1; pouring out never raises the
    // count.
    return std::min(hidden, MysteryHiddenAtStart(t));
}

int PourRules::MysteryHiddenAfterUndo(int hidden, const TubeData& t) {
    // Undo keeps the count; the clamp only matters for a damaged saved game.
    return std::clamp(hidden, 0, MysteryHiddenAtStart(t));
}

}  // namespace flasko
