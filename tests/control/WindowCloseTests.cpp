// Closing the game's window: the close event the window system sends reaches the app, the level
// in progress is saved on the way out, and the next start gives the same board back.
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/AutoSolveAI.h"
#include "engine/SdlPlatformEvents.h"
#include "support/GameBootFixture.h"
#include "view/TubeObj.h"

namespace flasko::test {
namespace {

class WindowClose : public GameBootFixture {
protected:
    static Board Contents() {
        Board board;
        for (const TubeObj* tube : Game().GetTubeList())
            board.push_back(tube->GetTubeData().Contain);
        return board;
    }
};

TEST_F(WindowClose, TheWindowsCloseEventSavesTheLevelInProgress) {
    PlayLevel(20);
    const auto moves = AutoSolveAI::SolveList(Game().GetNowLevelList(), 0, 500);
    ASSERT_TRUE(moves && moves->size() >= 2);
    for (size_t m = 0; m < 2; ++m) {
        TapTube((*moves)[m][0]);
        TapTube((*moves)[m][1]);
        StepSeconds(2);  // the pour has landed; no tube completes, so nothing was saved yet
    }
    ASSERT_FALSE(StatusManager::GetGameProcData());
    const Board board = Contents();

    // What a click on the window's close button delivers.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    {
        SdlPlatformEvents events;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
        events.Poll();
    }
    EXPECT_TRUE(App::Instance().QuitRequested());
    const auto saved = StatusManager::GetGameProcData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LevelIndex, 20);

    // A new process: the stores are read back from disk.
    testing::CloseDefaultStores();
    Launch();
    ASSERT_TRUE(StepUntilBoard());
    EXPECT_TRUE(Game().GameDataIsFromStore());
    EXPECT_EQ(Contents(), board);
    EXPECT_EQ(Game().Undolist().size(), 2u);
}

}  // namespace
}  // namespace flasko::test
