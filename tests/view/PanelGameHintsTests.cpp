// The game screen's side of the hints: solution viewing (caption, buttons, the stop button, the
// restart after a whole solution) and the extra tube over restarts, saving and resuming.
#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/Text.h"
#include "profile/ExtraTubeManager.h"
#include "profile/LanguageManager.h"
#include "support/GameBootFixture.h"
#include "view/BtnCommon.h"
#include "view/TubeObj.h"

using namespace flasko;

namespace {

// Plays levels on the real game screen, asks for a solution viewing by sending an event, and steps
// frames while the screen reacts. The fixture listens for the event that ends a viewing and
// collects its kind in ends, which both the stepping helper and the tests read. A test that views
// more than once must clear ends before each viewing. Boards are compared as plain lists of cells,
// taken from the tubes or from the level's starting layout.
class PanelGameHintsTest : public test::GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        EventBus::Register<GEvent_Game_View_Step_Complete>(
            this, 1, [this](const GEvent_Game_View_Step_Complete& e) { ends.push_back(e.viewAll); });
    }
    void TearDown() override {
        // The handler captures this, so it is removed under the same owner and number before the
        // fixture is torn down.
        EventBus::UnRegister<GEvent_Game_View_Step_Complete>(this, 1);
        GameBootFixture::TearDown();
    }
    static void View(bool all) {
        GEvent_Game_View_Step e;
        e.viewAll = all;
        EventBus::Send(e);
    }
    // Frames until the viewing announces its end; the number of pours it made.
    int StepUntilViewingEnds(float seconds = 60) {
        // ends must be empty on entry, or the loop stops at once and returns 0. It also stops when
        // the time runs out, so callers check ends as well as the count.
        int pours = 0;
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && ends.empty(); ++i) {
            Step();
            // Keeps the highest count seen, because a restart sets the move count back to 0.
            pours = std::max(pours, Game().BallMoveCount());
        }
        return pours;
    }
    static std::vector<std::vector<int>> Contents() {
        std::vector<std::vector<int>> board;
        for (TubeObj* tube : Game().GetTubeList())
            board.push_back(tube->GetTubeData().Contain);
        return board;
    }
    // The base list pads tubes with zeros for empty cells. They are removed here so that the
    // result can be compared with Contents.
    static std::vector<std::vector<int>> StartContents() {
        std::vector<std::vector<int>> board;
        for (const auto& cells : Game().BaseLevelList())
            board.push_back(GameManager::RemoveZeroItem(cells));
        return board;
    }
    // A single tube that refuses taps is enough for false.
    static bool TubesTakeTaps() {
        for (TubeObj* tube : Game().GetTubeList())
            if (!tube->Oprateable()) return false;
        return true;
    }
    static std::string Caption() { return Screen()->TextAutoSolveInfo->GetText(); }
    static std::string TextOf(const char* key) {
        return std::string(LanguageManager::Instance().GetText(key));
    }

    // The viewAll flag of each end event, in order of arrival. Its size shows whether an end was
    // announced more than once.
    std::vector<bool> ends;
};

// Level 14 (0-based 13) is solved in twelve moves.
TEST_F(PanelGameHintsTest, AViewingShowsItsCaptionAndEndsAsItsKindSays) {
    struct Case {
        bool all;
        int pours;
        bool restarts;
    };
    // Viewing steps stops after 8 of the 12 pours and leaves the board there. Viewing the whole
    // solution makes all 12 and then restarts the level.
    for (const Case c : {Case{false, 8, false}, Case{true, 12, true}}) {
        SCOPED_TRACE(c.all);
        // The first case leaves its end event here, which would make the second case stop before
        // its first frame.
        ends.clear();
        PlayLevel(13);
        // Taken before the viewing, to show afterwards that watching a solution unlocks no level.
        const int highest = StatusManager::HighestLevelIndex();
        View(c.all);
        PanelGame& screen = *Screen();
        EXPECT_TRUE(screen.TextAutoSolveInfo->GetNode()->ActiveSelf());
        EXPECT_EQ(Caption(), TextOf("view_presentating"));
        EXPECT_FALSE(screen.BottomBtnGroup->ActiveSelf());
        EXPECT_FALSE(screen.BtnOption->GetNode()->ActiveSelf());
        // Only a whole solution can be stopped by the player.
        EXPECT_EQ(screen.BtnStopView->GetNode()->ActiveSelf(), c.all);
        EXPECT_FALSE(TubesTakeTaps());

        EXPECT_EQ(StepUntilViewingEnds(), c.pours);
        EXPECT_EQ(ends, std::vector<bool>{c.all});
        EXPECT_EQ(Caption(), TextOf("view_end_presentation"));
        EXPECT_FALSE(Game().IsGameComplete());  // a whole solution shows the win, it does not win
        EXPECT_EQ(StatusManager::HighestLevelIndex(), highest);
        const auto reached = Contents();
        // The two steps bracket the hand-back: at 1.4 seconds after the end the board is still as
        // reached, and by 1.6 seconds it has restarted or been released.
        StepSeconds(1.4f);
        EXPECT_EQ(Contents(), reached);
        StepSeconds(0.2f);
        EXPECT_EQ(Contents(), c.restarts ? StartContents() : reached);
        EXPECT_TRUE(TubesTakeTaps());
        EXPECT_TRUE(screen.BottomBtnGroup->ActiveSelf());
        EXPECT_TRUE(screen.BtnOption->GetNode()->ActiveSelf());
        EXPECT_FALSE(screen.BtnStopView->GetNode()->ActiveSelf());
        EXPECT_FALSE(screen.BtnViewStep->GetNode()->Parent()->ActiveSelf());
        // The caption outlasts the locked board: it is gone by 2.6 seconds after the end, a second
        // after the buttons are known to be back.
        StepSeconds(1);
        EXPECT_FALSE(screen.TextAutoSolveInfo->GetNode()->ActiveSelf());
        EXPECT_EQ(ends.size(), 1u);  // announced once, though the last pour and its tube both saw the win
    }
}

// Stopping announces the end at once, but the board is handed back in stages: taps first, after
// about a second, and the starting layout by about a second and a half.
TEST_F(PanelGameHintsTest, StopEndsAWholeSolutionBeforeItsNextMoveAndGivesTheBoardBack) {
    PlayLevel(13);
    View(true);
    // Stops in the middle of the solution, with three moves made and nine to go.
    while (Game().BallMoveCount() < 3)
        Step();
    Screen()->BtnStopView->Click();
    // No frame is stepped after the click, so the event must be sent from within it.
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_FALSE(Screen()->BtnStopView->GetNode()->ActiveSelf());
    StepSeconds(0.9f);
    EXPECT_EQ(Game().BallMoveCount(), 3);  // no further move
    EXPECT_FALSE(TubesTakeTaps());
    // That makes 1.05 seconds since the stop, against 0.9 at the check before.
    StepSeconds(0.15f);
    EXPECT_TRUE(TubesTakeTaps());  // about a second after the stop
    StepSeconds(0.5f);
    EXPECT_EQ(Contents(), StartContents());
    // Long enough for several more pours, so a solution that carried on after the restart would
    // show in the move count.
    StepSeconds(5);
    EXPECT_EQ(Game().BallMoveCount(), 0);
    EXPECT_FALSE(Game().IsViewingStep());
    // Selecting a tube shows that the board really plays again, beyond the flags checked above.
    TapTube(0);
    EXPECT_EQ(Game().NowSelectTube(), Game().GetTubeList()[0]);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(PanelGameHintsTest, WhenTheSolverFindsNothingTheScreenLeavesTheSolutionMode) {
    // A saved board with no legal move, resumed at the launch.
    GameProcData saved;
    saved.LevelIndex = 20;
    saved.LevelType = 0;
    // Both tubes are full and there is no empty one, so no pour has anywhere to go and the solver
    // cannot find a first move.
    saved.BaseLevelList = {{1, 2, 1, 2}, {2, 1, 2, 1}};
    saved.GameLevelData = std::make_shared<GameLevelData>();
    saved.GameLevelData->LevelIndex = 20;
    // The saved tubes repeat the starting cells, so the stored game is one in which nothing has
    // been poured yet.
    for (int i = 0; i < 2; ++i) {
        auto tube = std::make_shared<TubeData>();
        tube->Index = i;
        tube->Contain = saved.BaseLevelList[static_cast<size_t>(i)];
        saved.GameLevelData->LevelContainTop.push_back(tube);
    }
    // The game has to be stored before PlayLevel, which then resumes it. The assertion after it
    // makes sure the stuck board is the one in play.
    StatusManager::SaveGameProcData(saved);
    PlayLevel(20);
    ASSERT_TRUE(Game().GameDataIsFromStore());
    // Both kinds of viewing run on the same board, so each round must leave it as it found it.
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        ends.clear();
        View(all);
        // A single frame is enough for the end to be announced, since there are no pours to wait
        // for.
        Step();
        EXPECT_EQ(ends, std::vector<bool>{all});
        StepSeconds(1.6f);
        EXPECT_TRUE(Screen()->BottomBtnGroup->ActiveSelf());
        EXPECT_TRUE(Screen()->BtnOption->GetNode()->ActiveSelf());
        EXPECT_FALSE(Screen()->BtnStopView->GetNode()->ActiveSelf());
        EXPECT_TRUE(TubesTakeTaps());
        StepSeconds(1);
        EXPECT_FALSE(Screen()->TextAutoSolveInfo->GetNode()->ActiveSelf());
        TapTube(0);
        EXPECT_EQ(Game().NowSelectTube(), Game().GetTubeList()[0]);
        // A second tap on the same tube puts it down again, so the next round starts with nothing
        // selected.
        TapTube(0);
        StepSeconds(0.3f);
    }
}

TEST_F(PanelGameHintsTest, TheExtraTubeStaysEmptyOverARestartAndComesBackWithTheSavedGame) {
    PlayLevel(32);  // 4 over 3: it joins the bottom row
    EventBus::Send(GEvent_Game_Extra_Tube{});
    StepSeconds(0.2f);
    // The new tube is last in the list. The level has seven tubes, so its index is 7.
    const size_t extra = Game().GetTubeList().size() - 1;
    EXPECT_EQ(extra, 7u);
    EXPECT_TRUE(ExtraTubeManager::Instance().ExtraTubeUsed());
    EXPECT_TRUE(Game().IsGameStarted());

    // Pours into the extra tube, so that the restart has something to empty.
    TapTube(0);
    TapTube(static_cast<int>(extra));
    StepSeconds(3);
    ASSERT_FALSE(Game().GetTubeList()[extra]->IsEmptyTube());
    Screen()->OnBtnReplayClick();
    StepSeconds(1);
    ASSERT_EQ(Game().GetTubeList().size(), extra + 1);
    EXPECT_TRUE(Game().GetTubeList()[extra]->IsEmptyTube());
    // The restart keeps the tube and also keeps it counted as used, so the button for adding one
    // stays disabled.
    EXPECT_EQ(StatusManager::AddTubeCount(), 1);
    EXPECT_FALSE(Screen()->BtnAddTube->IsInteractable());

    // Poured into again, saved as the app goes to the background, resumed at the next launch.
    TapTube(0);
    TapTube(static_cast<int>(extra));
    StepSeconds(3);
    // Taken with liquid in the extra tube. Finding the same board after the relaunch shows that
    // the tube was saved with its contents.
    const auto board = Contents();
    App::Instance().Pause();
    App::Instance().Resume();
    PlayLevel(32);
    ASSERT_TRUE(Game().GameDataIsFromStore());
    EXPECT_EQ(Contents(), board);
    // The bottom row had three tubes, and the fourth is the extra one.
    EXPECT_EQ(Game().GetGameLevelData()->LevelContainBottom.size(), 4u);
    EXPECT_EQ(StatusManager::AddTubeCount(), 1);
    EXPECT_TRUE(ExtraTubeManager::Instance().ExtraTubeUsed());
    EXPECT_FALSE(Screen()->BtnAddTube->IsInteractable());
    EventBus::Send(GEvent_Game_Extra_Tube{});  // still one a level play
    EXPECT_EQ(Game().GetTubeList().size(), extra + 1);
    // Restarting the resumed level keeps the extra tube, emptied.
    Screen()->OnBtnReplayClick();
    StepSeconds(1);
    EXPECT_TRUE(Game().GetTubeList()[extra]->IsEmptyTube());
    // The starting layout still has only the level's own seven tubes, so an empty one is added to
    // match the eight on the board.
    auto emptied = StartContents();
    emptied.emplace_back();
    EXPECT_EQ(Contents(), emptied);
}

}  // namespace
