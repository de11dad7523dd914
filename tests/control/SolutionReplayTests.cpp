// Solution replays on real boards: the short one, the developer's auto-solve, the solver finding
// nothing, and a second replay taking over from the first.
#include <gtest/gtest.h>

#include "core/AutoSolveAI.h"
#include "core/PourRules.h"
#include "engine/Scheduler.h"
#include "support/BoardHarness.h"
#include "support/TestFolders.h"

namespace flasko::test {
namespace {

class SolutionReplay : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        EventBus::Register<GEvent_Game_View_Step_Complete>(
            this, 1, [this](const GEvent_Game_View_Step_Complete& e) { ends.push_back(e.viewAll); });
    }
    void TearDown() override {
        EventBus::UnRegister<GEvent_Game_View_Step_Complete>(this, 1);
        BoardFixture::TearDown();
    }

    // Six moves from the start: 1 2 2 1 / 2 1 1 2 over two empty tubes.
    void StartSixMoveBoard() { StartBoard({Tube({1, 2, 2, 1}), Tube({2, 1, 1, 2}), Tube({}), Tube({})}); }
    // Twelve moves, some of them pours of two layers.
    void StartTwelveMoveBoard() {
        StartBoard({Tube({1, 2, 3, 2}), Tube({3, 1, 2, 1}), Tube({2, 3, 1, 3}), Tube({}), Tube({})});
    }
    static void View(bool all) {
        GEvent_Game_View_Step e;
        e.viewAll = all;
        EventBus::Send(e);
    }
    std::vector<std::vector<int>> Board() {
        std::vector<std::vector<int>> board;
        for (TubeObj* tube : Gm().GetTubeList())
            board.push_back(tube->GetTubeData().Contain);
        return board;
    }
    int FirstLiftable() {
        for (int i = 0; i < static_cast<int>(Gm().GetTubeList().size()); ++i)
            if (!T(i).IsEmptyTube() && !T(i).IsComplete()) return i;
        return -1;
    }
    bool AllTubesTakeTaps() {
        for (TubeObj* tube : Gm().GetTubeList())
            if (!tube->Oprateable()) return false;
        return true;
    }

    std::vector<bool> ends;  // viewAll of every end-of-viewing message
};

TEST_F(SolutionReplay, TheShortReplayWinsABoardItSolvesFromTheStart) {
    StartSixMoveBoard();
    const int highest = StatusManager::HighestLevelIndex();
    Pour(0, 2);  // the replay starts again from the level's board
    View(false);
    EXPECT_TRUE(Gm().Undolist().empty());
    EXPECT_TRUE(Gm().IsViewingStep());
    EXPECT_FALSE(T(0).Oprateable());
    for (int i = 0; i < 30 * 60 && !Gm().IsGameComplete(); ++i)
        Frame();
    ASSERT_TRUE(Gm().IsGameComplete());
    EXPECT_EQ(Gm().BallMoveCount(), 6);
    EXPECT_EQ(StatusManager::HighestLevelIndex(), highest + 1);
    Step(3);
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_FALSE(Gm().IsViewingStep());
}

// Each pour waits its own time plus 0.9 s before the next; fast mode shortens the pour but not
// this wait.
TEST_F(SolutionReplay, TheShortReplayPoursEightTimesWithItsWaitsAndHandsTheBoardBack) {
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast mode" : "normal");
        ends.clear();
        StatusManager::SetFastMode(fast);
        StartTwelveMoveBoard();
        const auto solution = AutoSolveAI::SolveList(Gm().GetNowLevelList(), 0, 500);
        ASSERT_TRUE(solution && solution->size() == 12u);

        View(false);
        const double start = Scheduler::Instance().Time();
        std::vector<double> pourTimes;
        std::vector<float> layers;
        for (int frame = 0; frame < 40 * 60 && ends.empty(); ++frame) {
            Frame();
            if (Gm().BallMoveCount() > static_cast<int>(pourTimes.size())) {
                pourTimes.push_back(Scheduler::Instance().Time());
                layers.push_back(Gm().LastPullCount());
            }
        }
        ASSERT_EQ(pourTimes.size(), 8u);
        EXPECT_NEAR(pourTimes[0] - start, 1.0, 2 * kFrame);
        bool twoLayerPour = false;
        for (size_t k = 0; k + 1 < pourTimes.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(pourTimes[k + 1] - pourTimes[k], Gm().PullTime() * layers[k] + 0.9, 2 * kFrame);
            twoLayerPour |= layers[k] > 1;
        }
        EXPECT_TRUE(twoLayerPour);
        // The end comes after the last pour's wait, and the board stays where the moves left it.
        EXPECT_EQ(ends, std::vector<bool>{false});
        EXPECT_FALSE(Gm().IsViewingStep());
        EXPECT_FALSE(Gm().IsGameComplete());
        std::vector<TubeData> expected;
        for (const auto& cells : Gm().BaseLevelList())
            expected.push_back(Tube(GameManager::RemoveZeroItem(cells)));
        for (size_t m = 0; m < 8; ++m) {
            TubeData& out = expected[static_cast<size_t>((*solution)[m][0])];
            TubeData& in = expected[static_cast<size_t>((*solution)[m][1])];
            PourRules::Pour(out, in);
        }
        std::vector<std::vector<int>> expectedContents;
        for (const auto& t : expected)
            expectedContents.push_back(t.Contain);
        EXPECT_EQ(Board(), expectedContents);
        EXPECT_FALSE(AllTubesTakeTaps());
        Step(1.05f);
        EXPECT_TRUE(AllTubesTakeTaps());
        const int liftable = FirstLiftable();
        ASSERT_GE(liftable, 0);
        Tap(liftable);
        EXPECT_EQ(Gm().NowSelectTube(), &T(liftable));
    }
}

TEST_F(SolutionReplay, WhenTheSolverFindsNothingTheViewingEndsAndTheBoardIsThePlayers) {
    CapturedLog log;
    // No empty tube and no legal move: the solver has nothing to offer.
    StartBoard({Tube({1, 2, 1, 2}), Tube({2, 1, 2, 1})});
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        ends.clear();
        View(all);
        EXPECT_EQ(log.With("Level Error!").size(), all ? 2u : 1u);
        EXPECT_FALSE(Gm().IsViewingStep());
        EXPECT_TRUE(ends.empty());  // not inside the message that starts the mode
        Frame();
        EXPECT_EQ(ends, std::vector<bool>{all});
        Step(1.05f);
        EXPECT_TRUE(AllTubesTakeTaps());
        Tap(0);
        EXPECT_EQ(Gm().NowSelectTube(), &T(0));
        Tap(0);  // put it down again
        Step(0.2f);
    }
    Gm().SaveGameProcData();  // nothing of the viewing stops the game being saved
    EXPECT_TRUE(StatusManager::GetGameProcData());
}

TEST_F(SolutionReplay, TheAutoSolveFinishesTheBoardAsItStandsAndWins) {
    CapturedLog log;
    StartTwelveMoveBoard();
    Pour(0, 3);
    Gm().CheatAutoSolve();
    EXPECT_TRUE(Gm().IsCheatAutoSolving());
    EXPECT_EQ(Gm().BallMoveCount(), 2);  // the first move at once, on the board as it stood
    ASSERT_EQ(log.With("Total Step: ").size(), 1u);
    // Between two of its pours nothing moves, and still the game is not saved.
    while (!Gm().PullingInTubeList().empty() || !Gm().OperationLockList().empty())
        Frame();
    ASSERT_EQ(Gm().BallMoveCount(), 2);
    StatusManager::CleanGameProcData();
    Gm().SaveGameProcData();
    EXPECT_FALSE(StatusManager::GetGameProcData());
    for (int i = 0; i < 60 * 60 && !Gm().IsGameComplete(); ++i)
        Frame();
    EXPECT_TRUE(Gm().IsGameComplete());
    EXPECT_TRUE(ends.empty());
}

TEST_F(SolutionReplay, AnAutoSolveWithNothingToPlayLeavesSavingOn) {
    CapturedLog log;
    StartBoard({Tube({1, 2, 1, 2}), Tube({2, 1, 2, 1})});
    Gm().CheatAutoSolve();
    EXPECT_EQ(log.With("Level Error!").size(), 1u);
    EXPECT_FALSE(Gm().IsCheatAutoSolving());
    StatusManager::CleanGameProcData();
    Gm().SaveGameProcData();
    EXPECT_TRUE(StatusManager::GetGameProcData());
}

TEST_F(SolutionReplay, ANewViewingTakesOverFromARunningOne) {
    StartTwelveMoveBoard();
    View(true);
    Step(4);
    ASSERT_GE(Gm().BallMoveCount(), 2);
    View(false);  // restarts the board; the first replay plays no further move on it
    EXPECT_EQ(Gm().BallMoveCount(), 0);
    for (int i = 0; i < 40 * 60 && ends.empty(); ++i)
        Frame();
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_EQ(Gm().BallMoveCount(), 8);
}

}  // namespace
}  // namespace flasko::test
