/*
 * Checks the pouring rules on small hand-built records, mostly as tables of cases run through one
 * loop. Contain lists a tube's layers from bottom to top, so the last element is the one that
 * pours first. The tests climb from the basic terms to the legality of a move, the pour itself,
 * completion, and then the rules that react to moves: keys, locks, reversal, undo and hidden
 * layers. Whether a colour is complete depends on BoardCounts, the number of layers of each colour
 * on the board. Tests share no state, since each one builds its own tubes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PourRules.h"

using namespace flasko;

namespace {

// Builds a tube with only its layers and its room set, so other members keep their defaults and no
// special rule is active unless a test switches it on.
TubeData Tube(std::vector<int> contain, int length = 4) {
    TubeData t;
    t.Contain = std::move(contain);
    t.Length = length;
    return t;
}

// Takes the tube by value and returns the changed copy, which lets a case table build a restricted
// tube inside one expression.
TubeData WithInType(TubeData t, int inType) {
    t.InType = inType;
    return t;
}

// Each pair is a colour and its number of layers: Counts({{4, 3}, {3, 1}}) calls AddLayer(4) three
// times and AddLayer(3) once. The totals need not match any tube, which lets a case pretend that
// more layers lie elsewhere.
BoardCounts Counts(std::initializer_list<std::pair<int, int>> colourLayers) {
    BoardCounts c;
    for (const auto& [colour, layers] : colourLayers)
        for (int i = 0; i < layers; ++i)
            c.AddLayer(colour);
    return c;
}

}  // namespace

// An empty tube answers top colour 0 and top index -1, so a caller must test for empty before
// using the index. Uniform is the colour only when the whole tube has one: {1, 2, 2} has a run of
// 2 but uniform 0.
TEST(PourRules, Terms) {
    struct Case {
        std::vector<int> contain;
        int length;
        bool empty, full;
        int top, topIndex, emptyCells, run, uniform;
    };
    // Fullness follows the tube's own Length, not a fixed four: three layers fill a tube of length
    // 3, while {3} in a tube of length 4 leaves 3 cells empty.
    const Case cases[] = {
        {{}, 4, true, false, 0, -1, 4, 0, 0},
        {{3}, 4, false, false, 3, 0, 3, 1, 3},
        {{1, 2, 2}, 4, false, false, 2, 2, 1, 2, 0},
        {{2, 1, 2}, 4, false, false, 2, 2, 1, 1, 0},  // the run stops at the first other colour
        {{4, 4, 4, 4}, 4, false, true, 4, 3, 0, 4, 4},
        {{5, 5, 5}, 3, false, true, 5, 2, 0, 3, 5},
        {{1, 1, 2, 2, 2}, 5, false, true, 2, 4, 0, 3, 0},
    };
    for (const auto& c : cases) {
        const TubeData t = Tube(c.contain, c.length);
        SCOPED_TRACE(testing::PrintToString(c.contain));
        EXPECT_EQ(PourRules::IsEmpty(t), c.empty);
        EXPECT_EQ(PourRules::IsFull(t), c.full);
        EXPECT_EQ(PourRules::TopColor(t), c.top);
        EXPECT_EQ(PourRules::TopIndex(t), c.topIndex);
        EXPECT_EQ(PourRules::EmptyCells(t), c.emptyCells);
        EXPECT_EQ(PourRules::TopRun(t), c.run);
        EXPECT_EQ(PourRules::UniformColor(t), c.uniform);
        // Among these cases lifting depends only on there being a layer; a full tube of one colour
        // can still be lifted.
        EXPECT_EQ(PourRules::CanLift(t), !c.empty);
    }
}

// The scan runs downwards from the top. For {2, 3, 0, 2} it counts the top 2, steps over the zero
// and stops at the 3, giving 1; for {2, 0, 2} nothing stops it and it gives 2.
TEST(PourRules, TopRunSkipsZerosButNotOtherColours) {
    // Live tubes hold no zeros; the rule still steps over them rather than stopping.
    EXPECT_EQ(PourRules::TopRun(Tube({2, 0, 2})), 2);
    EXPECT_EQ(PourRules::TopRun(Tube({2, 3, 0, 2})), 1);
    EXPECT_EQ(PourRules::TopRun(Tube({2, 2, 0})), 0);  // a zero on top counts as no colour
}

// The answer names the first rule that fails, so the order of the checks is part of the result: an
// empty source, then the in-type, then the room and the tops. A tube with in-type 2 that is full
// of colour 3 answers InTypeRefused for a 1, not TargetFull. Five layers in a length of 4 must
// count as full too, so fullness cannot be a test for equality.
TEST(PourRules, CheckMoveFollowsItsOrder) {
    struct Case {
        const char* name;
        TubeData from, to;
        PourCheck expected;
    };
    const Case cases[] = {
        {"empty source", Tube({}), Tube({}), PourCheck::SourceEmpty},
        {"empty source before in-type", Tube({}), WithInType(Tube({}), 2), PourCheck::SourceEmpty},
        {"into empty", Tube({1, 1}), Tube({}), PourCheck::Legal},
        {"in-type refuses another colour", Tube({1, 1}), WithInType(Tube({}), 2), PourCheck::InTypeRefused},
        {"in-type accepts its colour", Tube({1, 2}), WithInType(Tube({}), 2), PourCheck::Legal},
        {"in-type is checked before fullness", Tube({1}), WithInType(Tube({3, 3, 3, 3}), 2),
         PourCheck::InTypeRefused},
        {"equal tops", Tube({1, 2, 2}), Tube({2}), PourCheck::Legal},
        {"full with the same top", Tube({2}), Tube({2, 2, 2, 2}), PourCheck::TargetFull},
        {"different tops", Tube({1}), Tube({2}), PourCheck::TopMismatch},
        {"over-filled record is full", Tube({2}), Tube({2, 2, 2, 2, 2}), PourCheck::TargetFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PourRules::CheckMove(c.from, c.to), c.expected);
        EXPECT_EQ(PourRules::CanMove(c.from, c.to), c.expected == PourCheck::Legal);
    }
}

// The two flags say whether the tube is complete and whether it is locked. The same covered tube
// is asked three times with fewer flags set, which shows the precedence: complete hides locked,
// and locked hides covered.
TEST(PourRules, TapsOnCompleteLockedOrCoveredTubesDoNotCount) {
    TubeData covered = Tube({1});
    covered.HasUnmoveableCover = true;
    EXPECT_EQ(PourRules::CheckTap(Tube({1}), false, false), TapCheck::Accepted);
    EXPECT_EQ(PourRules::CheckTap(Tube({}), false, false), TapCheck::Accepted);  // lifting is decided later
    EXPECT_EQ(PourRules::CheckTap(covered, true, true), TapCheck::Complete);
    EXPECT_EQ(PourRules::CheckTap(covered, false, true), TapCheck::Locked);
    EXPECT_EQ(PourRules::CheckTap(covered, false, false), TapCheck::Covered);
}

// LooksPourable and CanMove must stay separate rules. Colour 1 over an empty tube of in-type 2
// looks pourable but may not be poured, while a full target or a different top colour is refused
// by the hint as well.
TEST(PourRules, TheTutorialHintIgnoresTheInType) {
    EXPECT_TRUE(PourRules::LooksPourable(Tube({1}), WithInType(Tube({}), 2)));
    EXPECT_FALSE(PourRules::CanMove(Tube({1}), WithInType(Tube({}), 2)));
    EXPECT_TRUE(PourRules::LooksPourable(Tube({1}), Tube({1})));
    EXPECT_FALSE(PourRules::LooksPourable(Tube({1}), Tube({2})));
    EXPECT_FALSE(PourRules::LooksPourable(Tube({1}), Tube({1, 1, 1, 1})));
}

// The amount moved is the smaller of the top run and the free cells. For {2, 2, 2} onto {3, 2} the
// run is 3 and the room is 2, so two layers move and one stays behind.
TEST(PourRules, PourMovesTheTopRunAsFarAsThereIsRoom) {
    struct Case {
        std::vector<int> from, to;
        int moved;
        std::vector<int> fromAfter, toAfter;
    };
    const Case cases[] = {
        {{1, 2, 2}, {2}, 2, {1}, {2, 2, 2}},
        {{2, 2, 2}, {3, 2}, 2, {2}, {3, 2, 2, 2}},  // limited by room, the run is split
        {{1, 1}, {}, 2, {}, {1, 1}},
        {{4, 4, 4, 4}, {}, 4, {}, {4, 4, 4, 4}},
        {{1}, {2}, 0, {1}, {2}},  // refused: nothing changes
        {{2}, {2, 2, 2, 2}, 0, {2}, {2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to));
        // Both tubes are changed in place, so each case pours between fresh copies and leaves the
        // table as it was.
        TubeData from = Tube(c.from), to = Tube(c.to);
        EXPECT_EQ(PourRules::Pour(from, to), c.moved);
        EXPECT_EQ(from.Contain, c.fromAfter);
        EXPECT_EQ(to.Contain, c.toAfter);
    }
}

// Five layers in a length of 4 would give a room of -1, which has to come out as 0.
TEST(PourRules, PourAmountIsNeverNegativeAndApplyStopsWhenTheSourceRunsDry) {
    EXPECT_EQ(PourRules::PourAmount(Tube({2}), Tube({2, 2, 2, 2, 2})), 0);
    TubeData from = Tube({3}), to = Tube({});
    // ApplyPour is told the amount instead of working it out. Asked for 3 layers from a tube that
    // holds one, it moves that one and returns 1, so the return value is the number to rely on.
    EXPECT_EQ(PourRules::ApplyPour(from, to, 3), 1);
    EXPECT_TRUE(from.Contain.empty());
    EXPECT_EQ(to.Contain, std::vector<int>{3});

    // A tube poured into itself has equal tops and two free cells, so the colour and room rules
    // alone would let it through; it must still move nothing.
    TubeData self = Tube({2, 2});
    EXPECT_EQ(PourRules::Pour(self, self), 0);
    EXPECT_EQ(self.Contain, (std::vector<int>{2, 2}));
}

// A tube is complete when it holds every layer of its colour that the board has, whether or not it
// is full. Two layers of 5 are enough when the count is 2, but not when it is 4. A CompleteType of
// 0 accepts any colour; another value accepts only that colour.
TEST(PourRules, Completion) {
    struct Case {
        const char* name;
        std::vector<int> contain;
        int completeType;
        BoardCounts counts;
        bool complete;
    };
    const Case cases[] = {
        {"full of its colour", {4, 4, 4, 4}, 0, Counts({{4, 4}}), true},
        {"complete-type of another colour", {4, 4, 4, 4}, 3, Counts({{4, 4}}), false},
        {"complete-type of its colour", {4, 4, 4, 4}, 4, Counts({{4, 4}}), true},
        {"all layers although not full", {5, 5}, 0, Counts({{5, 2}}), true},
        {"some layers elsewhere", {5, 5}, 0, Counts({{5, 4}}), false},
        {"mixed", {4, 4, 4, 3}, 0, Counts({{4, 3}, {3, 1}}), false},
        {"empty", {}, 0, Counts({}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TubeData t = Tube(c.contain);
        t.CompleteType = c.completeType;
        EXPECT_EQ(PourRules::IsComplete(t, c.counts), c.complete);
    }
}

TEST(PourRules, BoardIsCompleteWhenEveryTubeIsEmptyOrComplete) {
    GameLevelData level;
    auto add = [](std::vector<TubeDataPtr>& row, std::vector<int> contain) {
        row.push_back(std::make_shared<TubeData>(Tube(std::move(contain))));
    };
    add(level.LevelContainTop, {1, 1, 1, 1});
    add(level.LevelContainTop, {});
    add(level.LevelContainBottom, {2, 2, 2});
    add(level.LevelContainBottom, {2});
    // The counts are taken once, before the pour, and used again after it. That is sound because a
    // pour moves layers between tubes without adding or removing any: colour 2 has 3 + 1 = 4
    // layers before and 4 + 0 afterwards.
    const BoardCounts counts = BoardCounts::FromLevel(level);
    EXPECT_EQ(counts.Get(1), 4);
    EXPECT_EQ(counts.Get(2), 4);
    EXPECT_EQ(counts.Get(7), 0);
    EXPECT_FALSE(PourRules::IsBoardComplete(level, counts));

    ASSERT_EQ(PourRules::Pour(*level.LevelContainBottom[1], *level.LevelContainBottom[0]), 1);
    EXPECT_TRUE(PourRules::IsBoardComplete(level, counts));

    level.LevelContainBottom[0]->CompleteType = 3;  // a tube that may never complete with colour 2
    EXPECT_FALSE(PourRules::IsBoardComplete(level, counts));
}

// Zeros may stand anywhere in a level file's tube, even below a colour. Colour 3 is counted as 2 +
// 0 + 2 = 4, and the zeros themselves are never counted as a colour.
TEST(PourRules, BoardCountsFromALevelFileSkipEmptyCells) {
    const BoardCounts counts = BoardCounts::FromBoard({{3, 3, 0, 0}, {0, 5, 0, 5}, {3, 3, 5, 5}});
    EXPECT_EQ(counts.Get(3), 4);
    EXPECT_EQ(counts.Get(5), 4);
    EXPECT_EQ(counts.Get(0), 0);
}

// The key is free once the tube is empty or holds all layers of one colour. With four layers of 1
// on the board, {1, 1, 1} keeps its key; with two layers of 2, {2, 2} gives it up although the
// tube is only half full.
TEST(PourRules, KeyIsReleasedByEmptyingOrCollectingAColour) {
    struct Case {
        std::vector<int> contain;
        int completeType;
        bool released;
    };
    const BoardCounts counts = Counts({{1, 4}, {2, 2}});
    const Case cases[] = {
        {{}, 0, true},           {{1, 1, 1, 1}, 0, true},
        {{1, 1, 1, 1}, 2, true},  // the complete-type does not hold the key back
        {{2, 2}, 0, true},       {{1, 1, 1}, 0, false},
        {{1, 2}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.contain));
        TubeData t = Tube(c.contain);
        t.KeyType = 1;
        t.CompleteType = c.completeType;
        EXPECT_EQ(PourRules::ReleasesKey(t, counts), c.released);
    }
}

// A message reaches a lock only if the types match. A lock state of false opens a locked tube, but
// only when a key tube is named; a lock state of true closes it, whatever its present state.
TEST(PourRules, LockReactsOnlyToItsOwnType) {
    TubeData lock = Tube({1});
    lock.LockType = 2;
    struct Case {
        bool isLocked;
        int type;
        bool lockState, fromTube;
        LockReaction expected;
    };
    const Case cases[] = {
        {true, 2, false, true, LockReaction::Unlock},  // a key of its type arrived
        {true, 3, false, true, LockReaction::None},    // another type
        {true, 2, false, false, LockReaction::None},   // no key tube named
        {false, 2, true, false, LockReaction::Lock},   // undo closes it again
        {true, 2, true, false, LockReaction::Lock},    // already locked: locking again is harmless
        {false, 2, false, true, LockReaction::None},   // already open
        {false, 0, true, false, LockReaction::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PourRules::OnLockStateMessage(lock, c.isLocked, c.type, c.lockState, c.fromTube),
                  c.expected);

    // The tube's LockType is 0 and so is the type in the message, so comparing the two would find
    // a match. A tube without a lock must be ruled out first, or this message would lock it.
    TubeData noLock = Tube({1});
    EXPECT_EQ(PourRules::OnLockStateMessage(noLock, false, 0, true, false), LockReaction::None);
}

// With a turn of 3 the counter shows the moves left, 3 - moves % 3: 3, 2, 1 and then 3 again on
// the move that turns the tube. Move 0 is not due although it divides evenly.
TEST(PourRules, ReversalTurnsEveryNthMoveAndCountsDown) {
    TubeData t = Tube({1, 2, 3});
    t.ReversalTurn = 3;
    const int expectedCounter[] = {3, 2, 1, 3, 2, 1, 3};
    for (int moves = 0; moves <= 6; ++moves) {
        SCOPED_TRACE(moves);
        EXPECT_EQ(PourRules::ReversalDue(t, moves, false), moves == 3 || moves == 6);
        EXPECT_EQ(PourRules::ReversalCounter(t, moves, false), expectedCounter[moves]);
    }
    EXPECT_EQ(PourRules::ReversalCounterText(t, 1, false), "2");

    // A completed reversal tube never turns and hides its counter.
    EXPECT_FALSE(PourRules::ReversalDue(t, 3, true));
    EXPECT_EQ(PourRules::ReversalCounter(t, 3, true), std::nullopt);
    EXPECT_EQ(PourRules::ReversalCounterText(t, 3, true), "");

    // A ReversalTurn of 0 means the tube never turns. It has to be ruled out before any remainder
    // is taken, as that would divide by zero.
    TubeData plain = Tube({1});
    EXPECT_FALSE(PourRules::ReversalDue(plain, 3, false));
    EXPECT_EQ(PourRules::ReversalCounter(plain, 0, false), std::nullopt);

    PourRules::Reverse(t);
    EXPECT_EQ(t.Contain, (std::vector<int>{3, 2, 1}));
}

TEST(PourRules, UndoTurnsReversedTubesBackBeforeRestoringTheMove) {
    std::vector<TubeDataPtr> board;
    for (auto contain : {std::vector<int>{1, 2, 2}, std::vector<int>{2}, std::vector<int>{3, 1, 4}})
        board.push_back(std::make_shared<TubeData>(Tube(contain)));
    // Undo entries name tubes by Index, and the default is 0 for all of them, so each tube gets
    // its place on the board.
    for (size_t i = 0; i < board.size(); ++i)
        board[i]->Index = static_cast<int>(i);
    board[2]->ReversalTurn = 1;

    // The entry copies the layers of both tubes, so it must be made before the pour. The tube that
    // turns is added afterwards, because the reversal comes after the move: {3, 1, 4} becomes {4,
    // 1, 3} and undo turns it back.
    UndoState entry(*board[0], *board[1]);
    ASSERT_EQ(PourRules::Pour(*board[0], *board[1]), 2);
    ASSERT_TRUE(PourRules::ReversalDue(*board[2], 1, false));
    PourRules::Reverse(*board[2]);
    entry.reversedTubeIndexList.push_back(2);

    ASSERT_TRUE(PourRules::ApplyUndo(board, entry));
    EXPECT_EQ(board[0]->Contain, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(board[1]->Contain, std::vector<int>{2});
    EXPECT_EQ(board[2]->Contain, (std::vector<int>{3, 1, 4}));
}

// Every index in the entry has to be checked before the first tube is changed. In the second entry
// the move itself is valid and only the reversal list holds a bad index; the 9 in fromContain
// would show up in tube 0 if the move were restored before the refusal.
TEST(PourRules, UndoNamingATubeOffTheBoardChangesNothing) {
    std::vector<TubeDataPtr> board{std::make_shared<TubeData>(Tube({1})),
                                   std::make_shared<TubeData>(Tube({2}))};
    board[1]->Index = 1;
    UndoState offBoard;
    offBoard.fromTubeIndex = 0;
    offBoard.toTubeIndex = 5;
    EXPECT_FALSE(PourRules::ApplyUndo(board, offBoard));

    UndoState badReversal(*board[0], *board[1]);
    badReversal.fromContain = {9};
    badReversal.reversedTubeIndexList = {0, -1};
    EXPECT_FALSE(PourRules::ApplyUndo(board, badReversal));
    EXPECT_EQ(board[0]->Contain, std::vector<int>{1});
    EXPECT_EQ(board[1]->Contain, std::vector<int>{2});
}

// At the start only the top layer shows, so four layers hide three. After a pour out the count is
// the smaller of the old count and the layers below the top, never below 0: {3, 2} gives 1, {3}
// gives 0. Layers poured in do not raise it, as they were already seen.
TEST(PourRules, MysteryHiddenCounts) {
    // Pouring two layers of colour 1 from [3, 2, 1, 1] reveals colour 2 and leaves one layer hidden.
    TubeData t = Tube({3, 2, 1, 1});
    int hidden = PourRules::MysteryHiddenAtStart(t);
    EXPECT_EQ(hidden, 3);
    TubeData to = Tube({});
    ASSERT_EQ(PourRules::Pour(t, to), 2);
    hidden = PourRules::MysteryHiddenAfterPourOut(hidden, t);
    EXPECT_EQ(hidden, 1);

    // Pouring in leaves the hidden layers alone; pouring out more never makes the count grow.
    TubeData twos = Tube({2, 2});
    ASSERT_EQ(PourRules::Pour(twos, t), 2);
    EXPECT_EQ(PourRules::MysteryHiddenAfterPourOut(hidden, t), 1);  // [3, 2, 2, 2]
    ASSERT_EQ(PourRules::Pour(t, twos), 3);
    EXPECT_EQ(PourRules::MysteryHiddenAfterPourOut(hidden, t), 0);  // [3]

    EXPECT_EQ(PourRules::MysteryHiddenAtStart(Tube({})), 0);
    EXPECT_EQ(PourRules::MysteryHiddenAfterPourOut(2, Tube({})), 0);
    EXPECT_EQ(PourRules::MysteryHiddenAfterComplete(), 0);

    // Undo keeps the count; it never covers the top layer.
    EXPECT_EQ(PourRules::MysteryHiddenAfterUndo(1, Tube({3, 2, 2})), 1);
    EXPECT_EQ(PourRules::MysteryHiddenAfterUndo(3, Tube({3, 2})), 1);
}
