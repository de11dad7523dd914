#pragma once
// The rules of the puzzle on tube records: what a tube holds, when a pour is legal and how much
// it moves, when tubes and the board are complete, and what the special mechanics (in-type,
// complete-type, key and lock, reversal, mystery layers) do. Pure functions; the tube view, the
// game controller and the level tools all ask here instead of keeping their own copies.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/BoardCounts.h"
#include "core/Records.h"

namespace flasko {

// The answer to "may O pour into I", in the order the checks are made.
enum class PourCheck {
    Legal,
    SourceEmpty,    // O holds nothing
    InTypeRefused,  // I accepts one colour only and O's top is another: the view shakes I's in-type icon
    TargetFull,     // I has no room
    TopMismatch,    // I's top colour differs from O's
};

// Why a tap on a tube does not reach the controller, in the order the view checks.
enum class TapCheck {
    Accepted,
    Complete,  // a completed tube takes no part any more
    Locked,    // the view shakes the lock icon instead
    Covered,   // covered for the whole level
};

// What a lock tube does with a lock-state message.
enum class LockReaction { None, Unlock, Lock };

class PourRules {
public:
    // --- terms (contents bottom first, no zeros in a live tube) ---
    static bool IsEmpty(const TubeData& t) { return t.Contain.empty(); }
    // Also true for an over-filled record, so nothing is ever poured into it.
    static bool IsFull(const TubeData& t) { return static_cast<int>(t.Contain.size()) >= t.Length; }
    static int TopColor(const TubeData& t) { return t.Contain.empty() ? 0 : t.Contain.back(); }
    static int TopIndex(const TubeData& t) { return static_cast<int>(t.Contain.size()) - 1; }
    static int EmptyCells(const TubeData& t) { return t.Length - static_cast<int>(t.Contain.size()); }
    // Layers of the top colour counted from the top down, up to the first other colour.
    static int TopRun(const TubeData& t);
    // The single colour the tube holds, or 0 (empty or mixed).
    static int UniformColor(const TubeData& t);

    // --- taps, selection and pours ---
    // A complete, locked or covered tube is never a source or a destination.
    static TapCheck CheckTap(const TubeData& t, bool isComplete, bool isLocked);
    static bool CanLift(const TubeData& t) { return !IsEmpty(t); }
    static PourCheck CheckMove(const TubeData& from, const TubeData& to);
    static bool CanMove(const TubeData& from, const TubeData& to) {
        return CheckMove(from, to) == PourCheck::Legal;
    }
    // Layers a legal pour moves: the top run of O, limited by I's room (never negative).
    static int PourAmount(const TubeData& from, const TubeData& to);
    // Moves `count` top layers of O onto I one by one (stops early when O runs dry); returns the
    // number moved. The caller passes PourAmount for a legal pour.
    static int ApplyPour(TubeData& from, TubeData& to, int count);
    // CheckMove, then the pour itself; returns the layers moved (0 when refused).
    static int Pour(TubeData& from, TubeData& to);
    // The first-level tutorial's hint: room left, and empty or the same top colour. It leaves
    // the in-type out on purpose, so it is a hint, not the rule.
    static bool LooksPourable(const TubeData& from, const TubeData& to) {
        return !IsFull(to) && (IsEmpty(to) || TopColor(to) == TopColor(from));
    }

    // --- completion ---
    // Holds one colour c, every layer of c on the board, and its complete-type allows c.
    static bool IsComplete(const TubeData& t, const BoardCounts& counts);
    static bool IsEmptyOrComplete(const TubeData& t, const BoardCounts& counts) {
        return IsEmpty(t) || IsComplete(t, counts);
    }
    static bool IsBoardComplete(std::span<const TubeDataPtr> tubes, const BoardCounts& counts);
    static bool IsBoardComplete(const GameLevelData& level, const BoardCounts& counts);

    // --- key and lock ---
    // Whether a tube that still holds its key lets it go now: emptied, or holding all of one
    // colour (its complete-type is not considered).
    static bool ReleasesKey(const TubeData& t, const BoardCounts& counts);
    static LockReaction OnLockStateMessage(const TubeData& lockTube, bool isLocked, int keyAndLockType,
                                           bool lockState, bool hasKeyFromTube);

    // --- reversal ---
    // A reversal tube turns over after every ReversalTurn-th move of the level play.
    static bool ReversalDue(const TubeData& t, int ballMoveCount, bool isComplete);
    static void Reverse(TubeData& t);
    // Moves left before the next turn; none when the counter is hidden (no reversal, or complete).
    static std::optional<int> ReversalCounter(const TubeData& t, int ballMoveCount, bool isComplete);
    static std::string ReversalCounterText(const TubeData& t, int ballMoveCount, bool isComplete);

    // Takes back one move on the model: turns back the tubes that reversed after it, then puts
    // back the two tubes' contents. `tubes` is the board in Index order. Returns false and
    // changes nothing when the entry names a tube the board does not have.
    static bool ApplyUndo(std::span<const TubeDataPtr> tubes, const UndoState& entry);

    // --- mystery layers (hidden from the bottom; the top layer always shows) ---
    static int MysteryHiddenAtStart(const TubeData& t);  // also after a restart
    static int MysteryHiddenAfterPourOut(int hidden, const TubeData& t);
    static int MysteryHiddenAfterComplete() { return 0; }
    static int MysteryHiddenAfterUndo(int hidden, const TubeData& t);
};

}  // namespace flasko
