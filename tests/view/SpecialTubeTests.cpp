// The special mechanics on the board: reversal, key and lock, hidden layers, in-type, covers.
// The level flow plays normal levels only, so these boards are built from special tube records.
#include <gtest/gtest.h>

#include "engine/Tweens.h"
#include "support/BoardHarness.h"
#include "view/WaterItem.h"

namespace flasko::test {
namespace {

class SpecialTubes : public BoardFixture {
protected:
    std::string Counter(int i) { return T(i).ReversalText()->GetText(); }
    bool CounterShown(int i) { return T(i).ImgReversal()->ActiveSelf(); }
    // Layers of the tube that are hidden (slots above the liquid do not count).
    int Masked(int i) {
        int n = 0;
        const auto& items = T(i).WaterItems();
        for (size_t k = 0; k < items.size() && k < T(i).GetTubeData().Contain.size(); ++k)
            n += items[k]->maskOn();
        return n;
    }
};

TEST_F(SpecialTubes, AReversalTubeTurnsOverAfterEveryThirdMoveAndUndoTurnsItBack) {
    TubeData turning = Tube({4, 5, 6});
    turning.ReversalTurn = 3;
    StartBoard({turning, Tube({1, 2}), Tube({}), Tube({2, 1}), Tube({4, 5, 6, 1}), Tube({2, 1})});
    EXPECT_TRUE(Gm().ReversalMode());
    EXPECT_EQ(Counter(0), "3");
    Pour(1, 2);
    EXPECT_EQ(Counter(0), "2");
    Pour(3, 1);
    EXPECT_EQ(Counter(0), "1");
    EXPECT_EQ(Contents(0), (std::vector<int>{4, 5, 6}));
    Pour(5, 1);  // the third move
    EXPECT_EQ(Contents(0), (std::vector<int>{6, 5, 4}));
    EXPECT_EQ(Counter(0), "3");
    EXPECT_EQ(Gm().Undolist().back().reversedTubeIndexList, std::vector<int>{0});
    // The bands follow: the colour of the top band is the new top.
    EXPECT_EQ(T(0).WaterItems()[2]->WaterColor(), Gm().ColorOf(4));
    EXPECT_EQ(T(0).WaterItems()[0]->WaterColor(), Gm().ColorOf(6));

    Gm().Undo();
    EXPECT_EQ(Gm().BallMoveCount(), 2);
    EXPECT_EQ(Contents(0), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Counter(0), "1");
    EXPECT_EQ(T(0).WaterItems()[2]->WaterColor(), Gm().ColorOf(6));
}

TEST_F(SpecialTubes, AnAnimatedReversalMovesTheBandsIntoTheirNewSlots) {
    TubeData turning = Tube({4, 5, 6});
    turning.ReversalTurn = 1;
    StartBoard({turning, Tube({1, 2}), Tube({}), Tube({1, 2, 4, 5}), Tube({6, 1, 4})});
    WaterItem* band0 = T(0).WaterItems()[0];
    WaterItem* band2 = T(0).WaterItems()[2];
    const Vec3 slot0 = T(0).GetWaterObj()->WaterLayers()[0]->WorldPosition();
    Tap(1);
    Tap(2);
    Step(PourDuration(1));
    Step(0.15f);
    EXPECT_EQ(band0->GetNode()->Parent(), T(0).GetWaterObj()->WaterLayers()[2]);
    EXPECT_EQ(band2->GetNode()->Parent(), T(0).GetWaterObj()->WaterLayers()[0]);
    EXPECT_EQ(T(0).WaterItems()[0], band2);
    EXPECT_EQ(T(0).WaterItems()[2], band0);
    EXPECT_NEAR(band2->GetNode()->WorldPosition().y,
                slot0.y + T(0).GetWaterObj()->WaterLayers()[0]->Size().y / 2, 0.5f);
    // The next pour from it drains the band now on top.
    Pour(0, 4);
    EXPECT_EQ(Contents(4), (std::vector<int>{6, 1, 4, 4}));
}

// An undo while a reversal tube that the move did not touch is still turning over: the turn is
// finished first, so undoing it leaves every band in the colour of its layer, the right way up.
TEST_F(SpecialTubes, AnUndoDuringAReversalLeavesTheBandsTheRightWayUp) {
    TubeData turning = Tube({4, 5, 6});
    turning.ReversalTurn = 1;
    StartBoard({turning, Tube({1, 2}), Tube({}), Tube({1, 2, 4, 5}), Tube({6, 1, 4})});
    Tap(1);
    Tap(2);
    Step(PourDuration(1));  // the pour has ended; the reversal is under way
    ASSERT_EQ(Contents(0), (std::vector<int>{6, 5, 4}));
    Gm().Undo();
    Step(1);
    ASSERT_EQ(Contents(0), (std::vector<int>{4, 5, 6}));
    const auto& items = T(0).WaterItems();
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(items[k]->WaterColor(), Gm().ColorOf(Contents(0)[k]));
        EXPECT_EQ(items[k]->GetNode()->Parent(), T(0).GetWaterObj()->WaterLayers()[k]);
    }
}

TEST_F(SpecialTubes, ACompletedReversalTubeHidesItsCounterAndNeverTurns) {
    TubeData turning = Tube({3, 3, 3});
    turning.ReversalTurn = 1;
    StartBoard({turning, Tube({1, 3}), Tube({1, 1, 1})});
    Pour(1, 0);
    EXPECT_TRUE(T(0).IsCompleteShown());
    EXPECT_FALSE(CounterShown(0));
    EXPECT_EQ(Contents(0), (std::vector<int>{3, 3, 3, 3}));
}

TEST_F(SpecialTubes, AnEmptiedKeyTubeOpensTheLockOfItsTypeAndUndoLocksItAgain) {
    TubeData key = Tube({2});
    key.KeyType = 7;
    TubeData lock = Tube({1, 2, 1});
    lock.LockType = 7;
    TubeData otherLock = Tube({3});
    otherLock.LockType = 8;
    StartBoard({key, Tube({1, 2}), lock, otherLock, Tube({3, 3, 3, 1})});
    EXPECT_TRUE(T(0).GetKeyState());
    EXPECT_TRUE(T(2).GetLockState());
    // A locked tube takes no tap; it shakes its lock.
    const Vec3 lockAt = T(2).ImgLockBg()->LocalPosition();
    Tap(2);
    EXPECT_EQ(Gm().NowSelectTube(), nullptr);
    Step(0.1f);
    EXPECT_NE(T(2).ImgLockBg()->LocalPosition(), lockAt);
    Step(0.5f);

    Tap(0);
    Tap(1);  // the key tube is emptied; the key goes when the pour animation ends
    Step(PourDuration(1) - 0.1f);
    EXPECT_TRUE(T(0).GetKeyState());
    Step(0.15f);
    EXPECT_FALSE(T(0).GetKeyState());
    EXPECT_FALSE(T(2).GetLockState());
    EXPECT_TRUE(T(3).GetLockState());  // another type stays shut
    EXPECT_EQ(Gm().Undolist().back().unlockIndex, 7);
    // The key flies to the lock and both go.
    Step(1.2f);
    EXPECT_FALSE(T(0).ImgKeyBg()->ActiveSelf());
    EXPECT_FALSE(T(2).ImgLockBg()->ActiveSelf());
    Tap(2);
    EXPECT_EQ(Gm().NowSelectTube(), &T(2));
    Tap(2);

    Gm().Undo();
    EXPECT_TRUE(T(0).GetKeyState());
    EXPECT_TRUE(T(0).ImgKeyBg()->ActiveSelf());
    EXPECT_TRUE(T(2).GetLockState());
    EXPECT_TRUE(T(2).ImgLockBg()->ActiveSelf());
    EXPECT_EQ(T(2).ImgLockBg()->LocalScale(), Vec3(1, 1, 1));
}

TEST_F(SpecialTubes, UndoDuringTheKeysFlightPutsTheKeyBackInItsOwnTube) {
    TubeData key = Tube({2});
    key.KeyType = 7;
    TubeData lock = Tube({1, 2, 1});
    lock.LockType = 7;
    StartBoard({key, Tube({1, 2}), lock, Tube({1, 2})});
    const Vec3 keyAt = T(0).ImgKeyBg()->LocalPosition();
    Tap(0);
    Tap(1);
    Step(PourDuration(1) + 0.05f);
    ASSERT_FALSE(T(2).GetLockState());
    // Mid-flight, then undo.
    Step(0.2f);
    ASSERT_NE(T(0).ImgKeyBg()->LocalPosition(), keyAt);
    Gm().Undo();
    EXPECT_TRUE(T(0).ImgKeyBg()->ActiveSelf());
    EXPECT_EQ(T(0).ImgKeyBg()->LocalPosition(), keyAt);
    EXPECT_TRUE(T(2).GetLockState());
    Step(1.5f);
    EXPECT_TRUE(T(0).ImgKeyBg()->ActiveSelf());
    EXPECT_TRUE(T(2).ImgLockBg()->ActiveSelf());
}

TEST_F(SpecialTubes, AKeyTubeReleasesItsKeyWhenItCompletes) {
    TubeData key = Tube({5, 5, 5});
    key.KeyType = 4;
    TubeData lock = Tube({1});
    lock.LockType = 4;
    StartBoard({key, Tube({1, 5}), lock, Tube({1, 1})});
    Pour(1, 0);
    EXPECT_TRUE(T(0).IsCompleteShown());
    EXPECT_FALSE(T(0).GetKeyState());
    EXPECT_FALSE(T(2).GetLockState());
}

TEST_F(SpecialTubes, AResumedBoardRemembersOpenedLocksAndUsedKeys) {
    TubeData key = Tube({2});
    key.KeyType = 7;
    TubeData lock = Tube({1, 2, 1});
    lock.LockType = 7;
    StartBoard({key, Tube({1, 2}), lock, Tube({1, 2})});
    Pour(0, 1);
    Gm().SaveGameProcData();
    RestartProcess();
    OpenGame();
    EXPECT_FALSE(T(0).GetKeyState());
    EXPECT_FALSE(T(0).ImgKeyBg()->ActiveSelf());
    EXPECT_FALSE(T(2).GetLockState());
    EXPECT_FALSE(T(2).ImgLockBg()->ActiveSelf());
}

TEST_F(SpecialTubes, HiddenLayersShowOneByOneAndTheHiddenCountNeverGrows) {
    StartBoard({Tube({3, 2, 1, 1}), Tube({1, 1}), Tube({}), Tube({3, 2, 3, 2}), Tube({3})}, {}, true);
    EXPECT_EQ(T(0).mysiteryBalllCount(), 3);
    EXPECT_EQ(Masked(0), 3);
    EXPECT_EQ(T(1).mysiteryBalllCount(), 1);
    // A tube that does not start full shows its top layer too.
    EXPECT_EQ(Masked(1), 1);
    EXPECT_FALSE(T(1).WaterItems()[1]->maskOn());
    Pour(0, 1);  // two 1s leave; the 2 below shows
    EXPECT_EQ(Contents(0), (std::vector<int>{3, 2}));
    EXPECT_EQ(T(0).mysiteryBalllCount(), 1);
    EXPECT_EQ(Masked(0), 1);
    EXPECT_FALSE(T(0).WaterItems()[1]->maskOn());
    // Its cover fades out.
    EXPECT_FALSE(T(0).WaterItems()[1]->ImgGray()->GetNode()->ActiveSelf());
    // The receiving tube's top layers show as they arrive.
    EXPECT_FALSE(T(1).WaterItems()[3]->maskOn());

    Gm().Undo();  // undo keeps the count and hides that many from the bottom
    EXPECT_EQ(Contents(0), (std::vector<int>{3, 2, 1, 1}));
    EXPECT_EQ(T(0).mysiteryBalllCount(), 1);
    EXPECT_EQ(Masked(0), 1);
    Pour(0, 2);
    EXPECT_EQ(T(0).mysiteryBalllCount(), 1);
}

TEST_F(SpecialTubes, AResumedMysteryBoardHidesWhatWasHidden) {
    StartBoard({Tube({3, 2, 1, 1}), Tube({1, 1}), Tube({}), Tube({3, 2, 3, 2}), Tube({3})}, {}, true);
    Pour(0, 1);
    Gm().SaveGameProcData();
    RestartProcess();
    OpenGame();
    EXPECT_EQ(T(0).mysiteryBalllCount(), 1);
    EXPECT_EQ(Masked(0), 1);
    EXPECT_EQ(T(3).mysiteryBalllCount(), 3);
}

TEST_F(SpecialTubes, AnInTypeTubeShowsItsColourAndHidesItWhileLiftedAndOnceComplete) {
    TubeData only2 = Tube({2, 2, 2});
    only2.InType = 2;
    StartBoard({only2, Tube({1, 2}), Tube({1, 1, 1})});
    Image* wash = T(0).TubeHolder()->ImgInTypeMask();
    EXPECT_TRUE(T(0).ImgInTypeBg()->ActiveSelf());
    EXPECT_TRUE(wash->GetNode()->ActiveSelf());
    EXPECT_EQ(wash->GetColor(), Gm().ColorOf(2));
    EXPECT_FLOAT_EQ(T(0).TubeHolder()->ImgInTypeMaskGroup()->Alpha(), 0.2f);
    EXPECT_EQ(wash->GetNode()->SizeDelta(), Vec2(190, 4 * 107));
    Tap(0);
    EXPECT_FALSE(T(0).ImgInTypeBg()->ActiveSelf());
    Tap(0);
    Step(0.2f);
    EXPECT_TRUE(T(0).ImgInTypeBg()->ActiveSelf());
    Pour(1, 0);
    EXPECT_TRUE(T(0).IsCompleteShown());
    EXPECT_FALSE(T(0).ImgInTypeBg()->ActiveSelf());
}

TEST_F(SpecialTubes, ACoveredTubeTakesNoTaps) {
    TubeData covered = Tube({1, 2});
    covered.HasUnmoveableCover = true;
    StartBoard({covered, Tube({2, 1})});
    Tap(0);
    EXPECT_EQ(Gm().NowSelectTube(), nullptr);
}

TEST_F(SpecialTubes, TubesIgnoreTapsDuringASolutionViewAndForOneSecondAfter) {
    StartBoard({Tube({1, 2}), Tube({2, 1}), Tube({})});
    EventBus::Send(GEvent_Game_View_Step{true});
    Tap(0);
    EXPECT_EQ(Gm().NowSelectTube(), nullptr);
    EventBus::Send(GEvent_Game_View_Step_Complete{true});
    Step(0.9f);
    Tap(0);
    EXPECT_EQ(Gm().NowSelectTube(), nullptr);
    Step(0.2f);
    Tap(0);
    EXPECT_EQ(Gm().NowSelectTube(), &T(0));
}

}  // namespace
}  // namespace flasko::test
