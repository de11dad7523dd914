// Undo, the undo list's limit, and the win: once, at the tap, then the complete screen and the
// next level.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/BoardHarness.h"

namespace flasko::test {
namespace {

class UndoAndWin : public BoardFixture {};

TEST_F(UndoAndWin, UndoPutsBackBothTubesOnceThePourHasEnded) {
    StartBoard({Tube({3, 1, 2, 2}), Tube({1}), Tube({3, 3, 3, 2}), Tube({2, 1, 1})});
    Tap(0);
    Tap(1);
    ASSERT_EQ(Contents(1), std::vector<int>{1});  // refused: tops differ; tube 1 is now lifted
    Tap(3);                                       // 1 onto [2,1,1]
    EXPECT_EQ(Contents(3), (std::vector<int>{2, 1, 1, 1}));
    Step(0.3f);
    Gm().Undo();  // refused while tube 1 pours out
    EXPECT_EQ(Contents(3), (std::vector<int>{2, 1, 1, 1}));
    Step(PourDuration(1));
    Gm().Undo();
    EXPECT_EQ(Contents(1), std::vector<int>{1});
    EXPECT_EQ(Contents(3), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(Gm().BallMoveCount(), 0);
    EXPECT_TRUE(Gm().Undolist().empty());
    EXPECT_FLOAT_EQ(T(3).GetWaterObj()->waterAmount, 0.75f);
    EXPECT_FLOAT_EQ(T(1).GetWaterObj()->waterAmount, 0.25f);
    Gm().Undo();  // nothing left to take back
    EXPECT_EQ(Gm().BallMoveCount(), 0);
}

TEST_F(UndoAndWin, UndoOfACompletionTakesThePlugOff) {
    StartBoard({Tube({1, 2, 2}), Tube({2, 2}), Tube({1, 1, 1})});
    Pour(0, 1);
    ASSERT_TRUE(T(1).IsCompleteShown());
    ASSERT_TRUE(T(1).ImgCover()->GetNode()->ActiveSelf());
    Gm().Undo();
    EXPECT_FALSE(T(1).IsCompleteShown());
    EXPECT_FALSE(T(1).ImgCover()->GetNode()->ActiveSelf());
    EXPECT_EQ(Contents(1), (std::vector<int>{2, 2}));
    EXPECT_EQ(Contents(0), (std::vector<int>{1, 2, 2}));
    // The tube takes taps again.
    Tap(1);
    EXPECT_EQ(Gm().NowSelectTube(), &T(1));
}

TEST_F(UndoAndWin, OnlyTheLastTwentyMovesCanBeUndone) {
    StatusManager::SetFastMode(true);
    // A single 1 goes back and forth between two empty tubes.
    StartBoard({Tube({2, 1}), Tube({}), Tube({1, 2, 1, 2}), Tube({})});
    Pour(0, 1);
    for (int move = 1; move < 25; ++move) {
        if (move % 2 == 1) {
            Pour(1, 3);
        } else {
            Pour(3, 1);
        }
    }
    EXPECT_EQ(Gm().BallMoveCount(), 25);
    EXPECT_EQ(Gm().Undolist().size(), 20u);
    for (int i = 0; i < 25; ++i)
        Gm().Undo();
    EXPECT_EQ(Gm().BallMoveCount(), 5);
    EXPECT_TRUE(Gm().Undolist().empty());
    // The board is back where it was after the fifth move.
    EXPECT_EQ(Contents(0), std::vector<int>{2});
    EXPECT_EQ(Contents(1), std::vector<int>{1});
    EXPECT_TRUE(Contents(3).empty());
}

TEST_F(UndoAndWin, CompletingTheLastTubeWinsAtTheTapAndOnlyOnce) {
    StartBoard({Tube({1, 2, 2, 2}), Tube({2}), Tube({1, 1, 1})});
    const int highest = StatusManager::HighestLevelIndex();
    Gm().SaveGameProcData();
    int starts = 0, nextLevel = -1;
    EventBus::Register<GEvent_Start_Game>(this, 1, [&](const GEvent_Start_Game& e) {
        ++starts;
        nextLevel = e.LevelIndex;
    });
    Tap(0);
    Tap(1);  // the 2s complete tube 1; tube 0 keeps [1] and tube 2 [1,1,1]... not yet a win
    EXPECT_FALSE(Gm().IsGameComplete());
    Step(PourDuration(3));
    Tap(0);
    Tap(2);  // [1,1,1,1]: every tube is empty or complete
    EXPECT_TRUE(Gm().IsGameComplete());
    EXPECT_FALSE(Input::Instance().PointerInputEnabled());
    EXPECT_FALSE(StatusManager::GetGameProcData());
    EXPECT_EQ(StatusManager::HighestLevelIndex(), highest + 1);
    EXPECT_EQ(FirebaseCount("level_clear"), 1);
    EXPECT_EQ(StatusManager::TutorialTotalState(), 1);

    // The fill ends and the tube completes: the second check finds the level won already.
    Step(PourDuration(1) + 0.5f);
    EXPECT_TRUE(T(2).IsCompleteShown());
    EXPECT_EQ(StatusManager::HighestLevelIndex(), highest + 1);
    EXPECT_EQ(FirebaseCount("level_clear"), 1);
    EXPECT_EQ(starts, 0);

    // After the win's delay the level complete screen opens; its next button starts the next level.
    Step(2.5f);
    EXPECT_NE(CompleteScreen(), nullptr);
    EXPECT_EQ(starts, 0);
    ASSERT_TRUE(PlayOnAfterWin());
    EventBus::UnRegister<GEvent_Start_Game>(this, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(nextLevel, highest + 1);
    EXPECT_FALSE(Gm().IsGameComplete());
    EXPECT_TRUE(Input::Instance().PointerInputEnabled());  // the screen's board build lets taps in again
    EXPECT_EQ(screen->boardsBuilt, 2);
}

TEST_F(UndoAndWin, TheLevelResultSaysWhetherFastModeWasUsed) {
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        StatusManager::SetFastMode(fast);
        StartBoard({Tube({2, 2, 1}), Tube({2, 2}), Tube({1, 1, 1})});
        Pour(0, 2);
        Pour(0, 1);
        ASSERT_TRUE(Gm().IsGameComplete());
        const auto& clear = *std::find_if(sdk->firebaseEvents.rbegin(), sdk->firebaseEvents.rend(),
                                          [](const auto& e) { return e.name == "level_clear"; });
        ASSERT_TRUE(clear.parameters);
        const auto used = std::find_if(clear.parameters->begin(), clear.parameters->end(),
                                       [](const auto& p) { return p.name == "fastmode_used"; });
        ASSERT_NE(used, clear.parameters->end());
        EXPECT_EQ(std::get<int64_t>(used->value), fast ? 1 : 0);
        ASSERT_TRUE(PlayOnAfterWin());
    }
}

TEST_F(UndoAndWin, AForcedEndThatCompletesTheLastTubeWinsOnce) {
    StartBoard({Tube({2, 2, 1}), Tube({2, 2}), Tube({1, 1, 1})});
    Pour(0, 2);
    Tap(0);
    Tap(1);
    EXPECT_TRUE(Gm().IsGameComplete());
    Step(0.2f);
    Gm().TubeClick(T(1));  // still filling: the pour is brought to its end
    EXPECT_TRUE(T(1).IsCompleteShown());
    EXPECT_EQ(FirebaseCount("level_clear"), 1);
    EXPECT_FALSE(StatusManager::GetGameProcData());
}

}  // namespace
}  // namespace flasko::test
