// Whole packaged levels played by finger taps on the tubes, move by move as the solver plays them.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/AutoSolveAI.h"
#include "support/BoardHarness.h"

namespace flasko::test {
namespace {

class PlayLevel : public BoardFixture {
protected:
    bool Busy(int i) {
        const auto& lock = Gm().OperationLockList();
        const auto& filling = Gm().PullingInTubeList();
        return std::find(lock.begin(), lock.end(), i) != lock.end() ||
               std::find(filling.begin(), filling.end(), i) != filling.end();
    }
    // A finger on the tube: a press and release at its tap area, through the hit test.
    void FingerTap(int i) {
        Input::Instance().QueueTap(T(i).GetNode()->FindChild("TapArea")->WorldRectCenter());
        Frame();
        Frame();
    }
    void WaitUntilFree(int a, int b) {
        for (int f = 0; f < 600 && (Busy(a) || Busy(b)); ++f)
            Frame();
    }
};

TEST_F(PlayLevel, PackagedLevelsAreWonByTappingTheSolversMoves) {
    for (int level : {0, 1, 7, 250, 1999}) {
        SCOPED_TRACE(level);
        StatusManager::SetHighestLevelIndex(level);
        StatusManager::SetNowLevelIndex(level);
        StartLevel(level);
        const auto moves = AutoSolveAI::SolveList(Gm().GetNowLevelList(), 0, 500);
        ASSERT_TRUE(moves);
        ASSERT_FALSE(moves->empty());
        for (const auto& move : *moves) {
            ASSERT_FALSE(Gm().IsGameComplete());
            WaitUntilFree(move[0], move[1]);
            const int before = Gm().BallMoveCount();
            FingerTap(move[0]);
            ASSERT_EQ(Gm().NowSelectTube(), &T(move[0]));
            FingerTap(move[1]);
            ASSERT_EQ(Gm().BallMoveCount(), before + 1);
        }
        EXPECT_TRUE(Gm().IsGameComplete());
        EXPECT_EQ(StatusManager::HighestLevelIndex(), std::min(level + 1, 1999));
        for (TubeObj* tube : Gm().GetTubeList())
            EXPECT_TRUE(tube->IsEmptyTube() || tube->IsComplete());
        // The plugs drop, the win's delay runs out, the complete screen pays and moves on, and the
        // next level is on the board.
        ASSERT_TRUE(PlayOnAfterWin());
        Settle(8);
        EXPECT_FALSE(Gm().IsGameComplete());
        EXPECT_EQ(Gm().GetGameLevelData()->LevelIndex, std::min(level + 1, 1999));
        EXPECT_TRUE(Input::Instance().PointerInputEnabled());
    }
}

}  // namespace
}  // namespace flasko::test
