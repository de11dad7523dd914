// Saving the level in progress and resuming it in a new process.
#include <gtest/gtest.h>

#include "core/AutoSolveAI.h"
#include "support/BoardHarness.h"

namespace flasko::test {
namespace {

class SaveResume : public BoardFixture {
protected:
    std::vector<std::vector<int>> Board() {
        std::vector<std::vector<int>> board;
        for (TubeObj* tube : Gm().GetTubeList())
            board.push_back(tube->GetTubeData().Contain);
        return board;
    }
};

TEST_F(SaveResume, APauseBetweenPoursSavesTheBoardAndTheNextOpenResumesIt) {
    StatusManager::SetNowLevelIndex(20);
    StatusManager::SetHighestLevelIndex(20);
    StartLevel(20);
    // Two legal pours from the packaged level's first moves.
    const auto moves = AutoSolveAI::SolveList(Gm().GetNowLevelList(), 0, 500);
    ASSERT_TRUE(moves && moves->size() >= 2);
    for (size_t m = 0; m < 2; ++m) {
        Tap((*moves)[m][0]);
        Tap((*moves)[m][1]);
        Step(PourDuration(4) + 0.1f);
    }
    const auto board = Board();
    const auto undo = Gm().Undolist();
    ASSERT_EQ(undo.size(), 2u);
    Gm().SaveGameProcData();  // what the pause does

    RestartProcess();
    OpenGame();
    EXPECT_TRUE(Gm().GameDataIsFromStore());
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(Gm().Undolist(), undo);
    EXPECT_EQ(Gm().BallMoveCount(), 0);
    // Undo works on the restored entries: two undos give back the level's start.
    Gm().Undo();
    Gm().Undo();
    std::vector<std::vector<int>> start;
    for (const auto& t : Gm().BaseLevelList())
        start.push_back(GameManager::RemoveZeroItem(t));
    EXPECT_EQ(Board(), start);
}

TEST_F(SaveResume, ACompletionSavesAndTheCompletedTubeComesBackPlugged) {
    StartBoard({Tube({1, 2, 2}), Tube({2, 2}), Tube({1, 1, 3}), Tube({3, 3, 3})});
    StatusManager::CleanGameProcData();
    Pour(0, 1);  // tube 1 completes: saved at the end of the pour
    ASSERT_TRUE(StatusManager::GetGameProcData());

    RestartProcess();
    OpenGame();
    ASSERT_EQ(Gm().GetTubeList().size(), 4u);
    EXPECT_EQ(Contents(1), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_TRUE(T(1).IsCompleteShown());
    EXPECT_TRUE(T(1).ImgCover()->GetNode()->ActiveSelf());
    EXPECT_FALSE(T(1).EfxComplete()->ActiveSelf());  // shown plugged, without the effect
    EXPECT_EQ(Gm().Undolist().size(), 1u);
    Gm().Undo();
    EXPECT_EQ(Contents(1), (std::vector<int>{2, 2}));
    EXPECT_FALSE(T(1).IsCompleteShown());
}

TEST_F(SaveResume, APauseDuringAFillKeepsThePreviousSave) {
    StartBoard({Tube({3, 1, 1}), Tube({}), Tube({3, 3, 1, 1}), Tube({3})});
    Pour(0, 1);
    Gm().SaveGameProcData();
    const auto saved = StatusManager::GetGameProcData();
    Tap(2);
    Tap(1);
    Step(0.3f);
    Gm().SaveGameProcData();  // tube 1 is still being filled
    const auto after = StatusManager::GetGameProcData();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->History.size(), saved->History.size());
    EXPECT_EQ(ToJson(*after->GameLevelData), ToJson(*saved->GameLevelData));
}

TEST_F(SaveResume, OnlyTheFirstOpenResumesAndOnlyTheSavedLevel) {
    StatusManager::SetNowLevelIndex(9);
    StatusManager::SetHighestLevelIndex(9);
    StartBoard({Tube({1, 2}), Tube({2, 1}), Tube({})});
    Pour(0, 2);
    Gm().SaveGameProcData();

    // A later start of the same level is fresh.
    Gm().StartGame(9, false, false, false);
    EXPECT_FALSE(Gm().GameDataIsFromStore());
    EXPECT_EQ(Gm().BaseLevelList(), LevelManager::Instance().GetLevelData(9)->LevelContain);

    // A first open with the save of another level starts that level fresh.
    StartBoard({Tube({1, 2}), Tube({2, 1}), Tube({})});
    Gm().SaveGameProcData();
    StatusManager::SetNowLevelIndex(10);
    StatusManager::SetHighestLevelIndex(10);
    Gm().StartGame(10, false, false, true);
    EXPECT_FALSE(Gm().GameDataIsFromStore());
    EXPECT_EQ(Gm().GetGameLevelData()->LevelIndex, 10);
}

TEST_F(SaveResume, AWinLeavesNothingToResume) {
    StartBoard({Tube({2, 2, 1}), Tube({2, 2}), Tube({1, 1, 1})});
    Pour(0, 2);
    Gm().SaveGameProcData();
    Tap(0);
    Tap(1);
    ASSERT_TRUE(Gm().IsGameComplete());
    Gm().SaveGameProcData();  // a pause during the win
    EXPECT_FALSE(StatusManager::GetGameProcData());
    const int next = StatusManager::NowLevelIndex();
    RestartProcess();
    OpenGame();
    EXPECT_FALSE(Gm().GameDataIsFromStore());
    EXPECT_EQ(Gm().GetGameLevelData()->LevelIndex, next);
}

}  // namespace
}  // namespace flasko::test
