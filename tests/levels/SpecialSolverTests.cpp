/*
 * Tests the play rules, solver and generator for special levels, whose tubes can carry locks,
 * keys, covers, reversals and colour limits. The early tests build small levels, start a
 * SpecialPlay and pour step by step, reading its state after the moves. The solver tests then show
 * that the same mechanics decide whether a level can be won. The last test checks generated levels
 * against their themes, proves them and replays the proofs.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/PourRules.h"
#include "levels/LevelCheck.h"
#include "levels/SpecialLevels.h"
#include "levels/SpecialSolver.h"

using namespace flasko;

namespace {

// The list holds only the layers present, from bottom to top, without the zeros that pad a normal
// board. Special properties keep their defaults until a test sets them.
TubeData Tube(std::vector<int> contain) {
    TubeData t;
    t.Contain = std::move(contain);
    return t;
}

// One row of tubes, numbered in order.
ExtraLevelData Level(std::vector<TubeData> tubes, bool mystery = false) {
    ExtraLevelData level;
    // Index is set to the position in the list, so the tube numbers passed to Pour and CanPour
    // follow the order in which a test lists its tubes.
    for (size_t i = 0; i < tubes.size(); ++i) {
        tubes[i].Index = static_cast<int>(i);
        level.LevelContainTop.push_back(tubes[i]);
    }
    level.MysteryLevel = mystery;
    return level;
}

}  // namespace

TEST(SpecialPlay, EmptyingTheKeyTubeOpensEveryLockOfItsType) {
    TubeData key = Tube({1});
    key.KeyType = 3;
    TubeData lockA = Tube({2, 2});
    lockA.LockType = 3;
    TubeData lockB = Tube({});
    lockB.LockType = 3;
    TubeData otherLock = Tube({});
    otherLock.LockType = 4;
    SpecialPlay p = SpecialPlay::Start(Level({key, lockA, lockB, otherLock, Tube({1, 1, 1}), Tube({2, 2})}));
    // Tubes 1 and 5 both hold two 2s, so colour and room would allow this pour and only the lock
    // can refuse it.
    EXPECT_FALSE(p.CanPour(1, 5));  // a locked tube is no source
    EXPECT_FALSE(p.CanPour(5, 2));  // nor a target
    // The 1 completes tube 4 and leaves the key tube empty, which releases key type 3 and opens
    // tubes 1 and 2 in the same move.
    ASSERT_TRUE(p.Pour(0, 4));
    EXPECT_FALSE(p.hasKey[0]);
    EXPECT_FALSE(p.locked[1]);
    EXPECT_FALSE(p.locked[2]);
    EXPECT_TRUE(p.locked[3]);  // another type stays shut
    ASSERT_TRUE(p.Pour(5, 1));
    EXPECT_TRUE(p.IsWon());  // the still-locked tube is empty
}

TEST(SpecialPlay, KeyGoesWhenItsTubeEmptiesOrHoldsAllOfAColour) {
    struct Case {
        const char* what;
        std::vector<int> keyTube, lockTube, rest;
        int completeType;
        bool released;
    };
    // Each pours the key tube's top 1 onto [1, 1, 1].
    const Case cases[] = {
        {"emptied", {1}, {3, 3}, {3, 3}, 0, true},
        {"all of a colour", {2, 2, 2, 1}, {3, 3}, {3, 3}, 0, true},
        {"all of a colour, whatever its complete-type", {2, 2, 2, 1}, {3, 3}, {3, 3}, 5, true},
        {"still mixed", {3, 2, 2, 1}, {3}, {3, 3, 2}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TubeData key = Tube(c.keyTube);
        key.KeyType = 1;
        key.CompleteType = c.completeType;
        TubeData lock = Tube(c.lockTube);
        lock.LockType = 1;
        SpecialPlay p = SpecialPlay::Start(Level({key, lock, Tube({1, 1, 1}), Tube(c.rest)}));
        ASSERT_TRUE(p.Pour(0, 2));
        // Key and lock are checked against the same flag, since the lock must open exactly when
        // the key goes.
        EXPECT_EQ(!p.hasKey[0], c.released);
        EXPECT_EQ(!p.locked[1], c.released);
    }
}

TEST(SpecialPlay, ReversalTubeTurnsAfterEveryThirdMove) {
    TubeData turning = Tube({1, 2});
    turning.ReversalTurn = 3;
    SpecialPlay p = SpecialPlay::Start(Level({turning, Tube({4, 3, 4}), Tube({}), Tube({})}));
    // Shuttle one 4 between the two empty tubes; the reversal tube itself is never poured.
    const int moves[][2] = {{1, 2}, {2, 3}, {3, 2}, {2, 3}, {3, 2}, {2, 3}};
    std::vector<std::vector<int>> seen;
    for (const auto& m : moves) {
        ASSERT_TRUE(p.Pour(m[0], m[1]));
        seen.push_back(p.tubes[0].Contain);
    }
    // The contents are noted after each pour. The turn shows from the third entry on, and the
    // sixth move turns the tube back.
    const std::vector<std::vector<int>> expected = {{1, 2}, {1, 2}, {2, 1}, {2, 1}, {2, 1}, {1, 2}};
    EXPECT_EQ(seen, expected);
}

TEST(SpecialPlay, InTypeCoverAndCompleteType) {
    TubeData onlyTwo = Tube({});
    onlyTwo.InType = 2;
    TubeData covered = Tube({});
    covered.HasUnmoveableCover = true;
    const SpecialPlay p = SpecialPlay::Start(Level({Tube({2, 1}), onlyTwo, covered, Tube({1, 2, 2})}));
    EXPECT_FALSE(p.CanPour(0, 1));  // a 1 into the tube that takes 2 only
    EXPECT_TRUE(p.CanPour(3, 1));   // a 2 is welcome, empty or not
    EXPECT_FALSE(p.CanPour(0, 2));  // covered
    TubeData coveredFull = Tube({1});
    coveredFull.HasUnmoveableCover = true;
    // The target is empty and the source has a layer, so the cover alone refuses: it blocks
    // pouring out as well as in.
    EXPECT_FALSE(SpecialPlay::Start(Level({coveredFull, Tube({})})).CanPour(0, 1));

    // Four 4s in a tube whose complete-type is 3: full, not complete, and it may still pour out.
    TubeData fourFours = Tube({4, 4, 4, 4});
    fourFours.CompleteType = 3;
    const SpecialPlay q = SpecialPlay::Start(Level({fourFours, Tube({})}));
    EXPECT_FALSE(q.complete[0]);
    EXPECT_FALSE(q.IsWon());
    EXPECT_TRUE(q.CanPour(0, 1));
}

TEST(SpecialSolver, ProvesWithTheMechanicsAndRefutesWhatTheyForbid) {
    TubeData key = Tube({1, 2});
    key.KeyType = 1;
    TubeData lock = Tube({2, 2, 2});
    // One way through: the 2 goes to the empty tube, the 1 completes tube 3 and empties the key
    // tube, the lock opens, and the 2 then completes tube 1.
    lock.LockType = 1;
    // The key tube's 2 has to go somewhere before the lock opens: into the empty tube.
    const ExtraLevelData keyFirst = Level({key, lock, Tube({}), Tube({1, 1, 1})});
    const ProofResult r = SpecialSolver::Prove(keyFirst, 100000);
    ASSERT_EQ(r.status, ProofStatus::Solvable);
    EXPECT_TRUE(SpecialSolver::Verify(keyFirst, r.moves));

    // The same board with the key held by the locked tube itself can never open.
    TubeData selfLocked = Tube({2, 2, 2, 1});
    selfLocked.LockType = 1;
    selfLocked.KeyType = 1;
    EXPECT_EQ(SpecialSolver::Prove(Level({selfLocked, Tube({1, 1, 1}), Tube({2}), Tube({})}), 100000).status,
              ProofStatus::Unsolvable);

    // A covered tube is no room: one open empty tube is not enough where two would be.
    TubeData covered = Tube({});
    covered.HasUnmoveableCover = true;
    const std::vector<TubeData> mixed = {Tube({3, 1, 2, 3}), Tube({2, 1, 3, 1}), Tube({3, 1, 2, 2})};
    // Copies the mixed tubes on each call and adds one open empty tube plus the given one, so the
    // two boards below differ only in the cover.
    auto with = [&](TubeData extra) {
        std::vector<TubeData> t = mixed;
        t.push_back(Tube({}));
        t.push_back(extra);
        return Level(t);
    };
    EXPECT_EQ(SpecialSolver::Prove(with(Tube({})), 100000).status, ProofStatus::Solvable);
    EXPECT_EQ(SpecialSolver::Prove(with(covered), 100000).status, ProofStatus::Unsolvable);
}

TEST(SpecialLevels, EveryLevelUsesItsThemeAndKeepsTheGuarantees) {
    const auto levels = SpecialLevels(5).Generate(24);
    ASSERT_EQ(levels.size(), 24u);
    for (const SpecialLevel& level : levels) {
        const int n = level.data.LevelIndex;
        SCOPED_TRACE(n);
        const std::vector<TubeData> tubes = SpecialSolver::Tubes(level.data);
        EXPECT_LE(tubes.size(), 14u);
        Board contents;
        bool lock = false, key = false, reversal = false, inType = false, completeType = false, cover = false;
        for (size_t i = 0; i < tubes.size(); ++i) {
            // The list returned by Tubes must be in Index order, because moves name tubes by
            // position.
            EXPECT_EQ(tubes[i].Index, static_cast<int>(i));
            contents.push_back(tubes[i].Contain);
            // Each flag gathers one property over all tubes, so a single tube with it is enough.
            lock |= tubes[i].LockType > 0;
            key |= tubes[i].KeyType > 0;
            reversal |= tubes[i].ReversalTurn > 0;
            inType |= tubes[i].InType > 0;
            completeType |= tubes[i].CompleteType > 0;
            cover |= tubes[i].HasUnmoveableCover;
            // Nothing can be poured out of a covered tube, so layers placed there at the start
            // would be stuck.
            if (tubes[i].HasUnmoveableCover) {
                EXPECT_TRUE(tubes[i].Contain.empty());
            }
        }
        const std::string& theme = level.mechanics;
        EXPECT_EQ(theme, SpecialLevels::ThemeOf(n));
        // A theme is searched for words, so one name may hold several mechanics. Lock and key are
        // joined because a lock without a key could never open; the pair must appear just when the
        // theme says lock.
        EXPECT_EQ(lock && key, theme.find("lock") != std::string::npos);
        EXPECT_EQ(reversal, theme.find("reversal") != std::string::npos);
        EXPECT_EQ(inType, theme.find("in-type") != std::string::npos);
        EXPECT_EQ(completeType, theme.find("complete-type") != std::string::npos);
        EXPECT_EQ(cover, theme.find("cover") != std::string::npos);
        EXPECT_EQ(level.data.MysteryLevel, theme.find("mystery") != std::string::npos);
        EXPECT_EQ(LevelCheck::WrongColour(contents), std::nullopt);
        // Completeness is read from the play state, which takes the complete-type into account,
        // instead of from the bare contents.
        const SpecialPlay start = SpecialPlay::Start(level.data);
        for (char c : start.complete)
            EXPECT_FALSE(c);
        // Solvable alone is not enough: the moves found must also win when replayed on the level
        // with its mechanics.
        const ProofResult proof = SpecialSolver::Prove(level.data, 3'000'000);
        EXPECT_EQ(proof.status, ProofStatus::Solvable);
        EXPECT_TRUE(SpecialSolver::Verify(level.data, proof.moves));
    }
    // A run of 6 from the same seed must match the start of the run of 24, so a level depends on
    // neither the run's length nor an earlier call.
    const auto again = SpecialLevels(5).Generate(6);
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].data, levels[i].data);
}
