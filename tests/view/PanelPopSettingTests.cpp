// The settings dialog over the game screen: its rows, the switches, the ways it closes, the
// developer tools.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "control/GameEvents.h"
#include "control/GameManager.h"
#include "core/LevelManager.h"
#include "engine/EventBus.h"
#include "engine/Image.h"
#include "profile/LaunchManager.h"
#include "view/BtnSwitch.h"
#include "view/CellSettingContent.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

using namespace flasko;

namespace {

// Drives the settings dialog over a game at kLevel, mostly by taps, and checks the result in the
// stored profile, the recorded sounds and native calls, and the panel stack. Closing takes time,
// so tests settle the dialog before they expect the lookup to return null, and they fetch a new
// pointer after each opening. The developer tests build on the same helpers but switch developer
// mode on before opening; their tools act on the running game, so those tests also wait for a
// board or a replay to finish. Event catchers are locals registered by address and have to be
// taken off the bus before they go out of scope.
class PanelPopSettingTest : public test::SettingsFixture {
protected:
    // Counts the dialog's closes into `closes`.
    void CountCloses(PanelPopSetting& settings) {
        // Each call makes a new counter and the callback keeps its own share of it. A count
        // therefore belongs to one dialog, and stays readable after that dialog has gone.
        closes = std::make_shared<int>(0);
        settings.AddCloseCallback([count = closes] { ++*count; });
    }
    std::shared_ptr<int> closes;
};

// Keeps the flag of each message in order, so comparing the list with a single-element vector
// checks both that one message came and which replay it announced.
struct ViewStepCatcher {
    std::vector<bool> viewAll;
    void On(const GEvent_Game_View_Step& e) { viewAll.push_back(e.viewAll); }
};
// Also keeps the board as it stood when the replay ended.
struct ViewStepEndCatcher {
    std::vector<bool> viewAll;
    Board board;
    void On(const GEvent_Game_View_Step_Complete& e) {
        viewAll.push_back(e.viewAll);
        // The board is copied while the message is being handled, because the whole solution
        // restarts the level afterwards and a later read would see the fresh board. Without a game
        // manager the copy stays empty.
        if (GameManager* gm = GameManager::Instance()) board = gm->GetNowLevelList();
    }
};

// Every tube empty or of one colour.
bool Sorted(const Board& board) {
    // An empty tube passes because the inner loop never runs, so front() is not called on it. A
    // tube of 3, 3 passes; one of 3, 3, 5 fails at the 5. Whether a tube is full plays no part.
    for (const auto& tube : board)
        for (int cell : tube)
            if (cell != tube.front()) return false;
    return true;
}

TEST_F(PanelPopSettingTest, TheSettingsButtonOpensTheMenuWithItsFourRows) {
    PanelPopSetting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Layer(), PanelLayer::PopUp);
    EXPECT_EQ(PanelManager::Instance().TopPanel(), settings);
    EXPECT_EQ(settings->TextTitle->GetText(), "Menu");
    EXPECT_EQ(settings->CellSound->TextTitle->GetText(), "Sound");
    EXPECT_EQ(settings->CellVibrate->TextTitle->GetText(), "Vibration");
    EXPECT_EQ(settings->CellColorBlind->TextTitle->GetText(), "Colour-blind mode");
    EXPECT_EQ(settings->CellAbout->TextTitle->GetText(), "About");
    EXPECT_EQ(settings->BtnContinue->TextTitle()->GetText(), "Continue");
    EXPECT_EQ(settings->TextVersionCode->GetText(), std::string("v") + LaunchManager::AppVersion());

    // These rows exist in the dialog but must not show. The name is printed on failure because the
    // loop gives the same line for six rows.
    for (CellSettingContent* cell : {settings->CellLevel, settings->CellTheme, settings->CellTransfer,
                                     settings->CellFeedBack, settings->CellRate, settings->CellShareApp})
        EXPECT_FALSE(cell->GetNode()->ActiveInHierarchy()) << cell->GetNode()->Name();
    EXPECT_FALSE(settings->BtnRemovedAd->ActiveInHierarchy());
    EXPECT_FALSE(settings->DeveloperGroup->ActiveInHierarchy());

    // The shown rows are stacked without gaps from the hidden ones, in this order.
    const float sound = settings->CellSound->GetNode()->WorldPosition().y;
    const float vibrate = settings->CellVibrate->GetNode()->WorldPosition().y;
    const float colorBlind = settings->CellColorBlind->GetNode()->WorldPosition().y;
    const float about = settings->CellAbout->GetNode()->WorldPosition().y;
    // World y grows upwards, so the first row has the largest value.
    EXPECT_GT(sound, vibrate);
    EXPECT_FLOAT_EQ(sound - vibrate, vibrate - colorBlind);
    EXPECT_FLOAT_EQ(sound - vibrate, colorBlind - about);
    // A hidden row that still took up its place would push two neighbours at least two row heights
    // apart, so a smaller pitch shows that the layout skips it.
    EXPECT_LT(sound - vibrate, 2 * CellSettingContent::CellSize.y);
    // The card of three rows grows by the fourth.
    EXPECT_FLOAT_EQ(settings->PopRoot->Size().y, PanelPopSetting::_popBgHight + (sound - vibrate));
}

TEST_F(PanelPopSettingTest, EachSwitchFlipsItsStoredFlagAndItsLook) {
    PanelPopSetting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    struct Case {
        CellSettingContent* cell;
        BtnSwitch* sw;
        bool (*stored)();
        bool startsOn;
    };
    // The stored flag is read through a function pointer to the profile's own getter, so each tap
    // is checked against what was saved and not only against what the switch displays.
    for (const Case& c :
         {Case{settings->CellSound, settings->BtnSwitchSound, &StatusManager::SoundOn, true},
          Case{settings->CellVibrate, settings->BtnSwitchVibrate, &StatusManager::VibrateOn, true},
          Case{settings->CellColorBlind, settings->BtnSwitchColorBlind, &StatusManager::ColorBlindOn,
               false}}) {
        SCOPED_TRACE(c.cell->GetNode()->Name());
        EXPECT_EQ(c.sw->On(), c.startsOn);
        // Two taps per row: sound goes from on to off and back to on, colour-blind mode from off
        // to on and back to off. Each flag ends as it began, which the reopening check below
        // relies on for vibration.
        for (bool expected : {!c.startsOn, c.startsOn}) {
            // A tap on the switch itself lands on the row.
            Tap(c.sw);
            EXPECT_EQ(c.stored(), expected);
            EXPECT_EQ(c.sw->On(), expected);
            EXPECT_EQ(c.cell->IconBg->Sprite(),
                      expected ? SpriteNames::MenuIconBgOn : SpriteNames::MenuIconBgOff);
            EXPECT_EQ(c.cell->Icon->GetColor(), expected ? Color::White() : Color::FromHex(0x999999));
        }
    }
    // Reopened, the dialog shows what is stored.
    StatusManager::SetSoundOn(false);
    // The flag was changed behind the open dialog's back, so only a new dialog can prove that the
    // switches are set from the profile on opening.
    Tap(settings->BtnClose);
    Settle();
    settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->BtnSwitchSound->On());
    EXPECT_TRUE(settings->BtnSwitchVibrate->On());
}

TEST_F(PanelPopSettingTest, TurningVibrationOnVibratesOnceAndTurningItOffDoesNot) {
    PanelPopSetting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    // Drops the native calls made while opening, so that only those caused by the taps are
    // counted.
    plugin->calls.clear();

    Tap(settings->CellVibrate);
    EXPECT_FALSE(StatusManager::VibrateOn());
    EXPECT_TRUE(Vibrations().empty());

    Tap(settings->CellVibrate);
    EXPECT_TRUE(StatusManager::VibrateOn());
    const auto calls = Vibrations();
    // Must stop the test on a mismatch, since the next line reads the first call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<NativeArg>{NativeArg(50)}));

    // The sound row never vibrates.
    Tap(settings->CellSound);
    Tap(settings->CellSound);
    EXPECT_EQ(Vibrations().size(), 1u);
}

TEST_F(PanelPopSettingTest, TheSwitchesPlayTheButtonSoundWhileSoundIsOn) {
    PanelPopSetting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    // Sounds made while opening the dialog are not part of the count.
    audio.played.clear();
    Tap(settings->CellVibrate);
    EXPECT_EQ(Clicks(), 1u);
    Tap(settings->CellSound);  // sound was on when tapped
    EXPECT_EQ(Clicks(), 2u);
    // The click depends on the flag as it stood before the tap flips it. Turning sound off is
    // heard and takes the count from 1 to 2; turning it on again is silent, so the count stays at
    // 2 although sound ends up on.
    Tap(settings->CellSound);  // it was off
    EXPECT_EQ(Clicks(), 2u);
    EXPECT_TRUE(StatusManager::SoundOn());
}

TEST_F(PanelPopSettingTest, EveryWayOutClosesTheDialogOnceWithOneClick) {
    enum class Way { Close, Continue, Logo, BackKey };
    for (Way way : {Way::Close, Way::Continue, Way::Logo, Way::BackKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        PanelPopSetting* settings = OpenSettings();
        ASSERT_NE(settings, nullptr);
        // A new counter for each pass, so the expected count is one every time and not a running
        // total.
        CountCloses(*settings);
        audio.played.clear();
        switch (way) {
            case Way::Close:
                Tap(settings->BtnClose);
                break;
            case Way::Continue:
                Tap(settings->BtnContinue);
                break;
            case Way::Logo:
                Tap(*settings->ImgGameLogo);
                break;
            case Way::BackKey:
                // The key is only queued here; it takes effect when the frames are stepped. It is
                // expected to make the same single click sound as the buttons.
                Input::Instance().QueueBack();
                Step(2);
                break;
        }
        Settle();
        EXPECT_EQ(Settings(), nullptr);
        EXPECT_EQ(*closes, 1);
        EXPECT_EQ(Clicks(), 1u);
        // With the dialog gone the game screen must be on top, so no way out may leave another
        // panel behind.
        EXPECT_EQ(PanelManager::Instance().TopPanel(), Screen());
    }
}

TEST_F(PanelPopSettingTest, ASecondTapWhileClosingDoesNothing) {
    PanelPopSetting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    CountCloses(*settings);
    audio.played.clear();

    // Clicks go straight to the button with no frame between them, so the second one arrives while
    // the dialog is still closing. Stepping in between could let it finish and miss the case.
    settings->BtnClose->Click();
    EXPECT_FALSE(settings->BtnClose->IsInteractable());
    settings->BtnClose->Click();
    // A false result means that the dialog was already on its way out and this call closed
    // nothing.
    EXPECT_FALSE(settings->CloseDialog());
    settings->CheatComplete();  // a tool of a dialog on its way out does nothing either
    Step(2);
    Settle();
    EXPECT_EQ(Settings(), nullptr);
    EXPECT_EQ(*closes, 1);
    EXPECT_EQ(Clicks(), 1u);
    // The win tool called above would have raised this to kLevel + 1 had it run.
    EXPECT_EQ(StatusManager::HighestLevelIndex(), kLevel);
}

TEST_F(PanelPopSettingTest, ALevelStartClosesTheDialog) {
    PanelPopSetting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    CountCloses(*settings);
    // No button of the dialog is touched: starting a level is enough to close it.
    Game().StartGame(kLevel, true, false, false);
    Step(2);
    Settle();
    EXPECT_EQ(Settings(), nullptr);
    EXPECT_EQ(*closes, 1);
    // Gone from the bus too: the next starts reach only the screen.
    Game().StartGame(kLevel, true, false, false);
    ASSERT_TRUE(StepUntilBoard());
    // The counter outlives the dialog, so a second close caused by the later start would still
    // show up here.
    EXPECT_EQ(*closes, 1);
}

TEST_F(PanelPopSettingTest, TheAboutRowOpensTheAboutPageAboveTheMenu) {
    PanelPopSetting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    Tap(settings->CellAbout);
    // The tap below goes through this pointer, so a missing page has to end the test here.
    ASSERT_NE(About(), nullptr);
    EXPECT_EQ(PanelManager::Instance().TopPanel(), About());
    Tap(About()->BtnClose);
    Settle();
    EXPECT_EQ(About(), nullptr);
    EXPECT_EQ(PanelManager::Instance().TopPanel(), Settings());
}

// --- developer tools ---

class DeveloperToolsTest : public PanelPopSettingTest {
protected:
    PanelPopSetting* OpenDeveloperMenu() {
        // Set before the dialog is opened, so that the tools are already part of it when its card
        // is sized.
        GStaticDefine::SetDeveloperMode(true);
        return OpenSettings();
    }
};

TEST_F(DeveloperToolsTest, DeveloperModeShowsTheToolsOnATallerCard) {
    PanelPopSetting* settings = OpenDeveloperMenu();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->DeveloperGroup->ActiveInHierarchy());
    EXPECT_GT(settings->PopRoot->Size().y, PanelPopSetting::_popBgHight);
    // The whole card, logo included, fits the screen.
    const Rect card = settings->PopRoot->WorldBounds();
    const Rect logo = settings->ImgGameLogo->WorldBounds();
    // A rectangle's y is its lower edge. The card's y is therefore the bottom of the whole and the
    // logo's y plus height its top, and both must lie within -960 to 960.
    EXPECT_GE(card.y, -960);
    EXPECT_LE(logo.y + logo.h, 960);
    for (BtnCommon* b : {settings->BtnCheatComplete, settings->BtnCheatNextLevel}) {
        const Rect r = b->GetNode()->WorldBounds();
        EXPECT_GT(r.y, card.y) << b->GetNode()->Name();
    }
}

TEST_F(DeveloperToolsTest, WinLevelWinsTheLevelInPlayOnce) {
    PanelPopSetting* settings = OpenDeveloperMenu();
    ASSERT_NE(settings, nullptr);
    settings->BtnCheatComplete->Click();
    // Checked with no frame stepped since the click, so the win and the start of the closing both
    // happen within the click itself.
    EXPECT_TRUE(settings->IsClosing());
    EXPECT_TRUE(Game().IsGameComplete());
    EXPECT_EQ(StatusManager::HighestLevelIndex(), kLevel + 1);
    EXPECT_EQ(Events("level_clear"), 1);
    EXPECT_FALSE(StatusManager::GetGameProcData()) << "a won level leaves nothing to resume";
    // A second win of the same play changes nothing.
    Game().DoWin(0);
    EXPECT_EQ(StatusManager::HighestLevelIndex(), kLevel + 1);
    EXPECT_EQ(Events("level_clear"), 1);

    // Nor does the win chain that follows (whatever screens it shows).
    StepSeconds(4);
    EXPECT_EQ(StatusManager::HighestLevelIndex(), kLevel + 1);
    EXPECT_EQ(Events("level_clear"), 1);
}

TEST_F(DeveloperToolsTest, AutoSolvePlaysTheBoardToAWin) {
    PanelPopSetting* settings = OpenDeveloperMenu();
    ASSERT_NE(settings, nullptr);
    Tap(settings->BtnCheatAutoSolve);
    EXPECT_TRUE(Game().IsCheatAutoSolving());
    Settle();
    EXPECT_EQ(Settings(), nullptr);
    // Ends as soon as the win is stored. The limit of 60 * 120 = 7200 steps turns a replay that
    // never wins into a failed check instead of an endless loop.
    for (int i = 0; i < 60 * 120 && StatusManager::HighestLevelIndex() == kLevel; ++i)
        Step();
    EXPECT_EQ(StatusManager::HighestLevelIndex(), kLevel + 1) << "the replay won the level";
    EXPECT_EQ(Events("level_clear"), 1);
}

TEST_F(DeveloperToolsTest, TheSolutionButtonsCloseTheMenuAndPlayTheSolution) {
    // Both replays end with their end message; neither wins this level (the short one stops
    // before the board is solved, the whole one solves it as a demonstration and restarts it).
    for (bool all : {false, true}) {
        SCOPED_TRACE(all);
        // Read before the replay, because the claim is that neither solution moves the player's
        // progress.
        const int highest = StatusManager::HighestLevelIndex();
        // Starts the level again for each pass, so that the second replay does not begin from
        // whatever the first one left.
        Game().StartGame(StatusManager::NowLevelIndex(), true, false, false);
        ASSERT_TRUE(StepUntilBoard());
        // A copy and not a reference, since it is compared with the board at the end of the
        // replay.
        const Board start = Game().GetNowLevelList();
        // Were the starting board already sorted, the later check on the final board would say
        // nothing about the replay.
        ASSERT_FALSE(Sorted(start));
        PanelPopSetting* settings = OpenDeveloperMenu();
        ASSERT_NE(settings, nullptr);
        ViewStepCatcher catcher;
        // Registered before the tap, as the message is sent while the tap is handled and would
        // otherwise be missed.
        EventBus::Register(&catcher, &ViewStepCatcher::On);
        Tap(all ? settings->BtnCheatAllStep : settings->BtnCheatTenStep);
        EXPECT_EQ(catcher.viewAll, std::vector<bool>{all});
        Settle();
        EXPECT_EQ(Settings(), nullptr);
        EXPECT_TRUE(Game().IsViewingStep());

        ViewStepEndCatcher ends;
        EventBus::Register(&ends, &ViewStepEndCatcher::On);
        // Leaves on the end message, on a change of the highest level, which the check below
        // reports as a failure, or after 7200 steps.
        for (int i = 0; i < 60 * 120 && ends.viewAll.empty() && StatusManager::HighestLevelIndex() == highest;
             ++i)
            Step();
        // The bus refers to these two locals, so both come off before the pass ends. Only EXPECT
        // checks stand between registering and here: an ASSERT that failed would return early and
        // leave the bus with dangling pointers.
        EventBus::UnRegister(&ends, &ViewStepEndCatcher::On);
        EventBus::UnRegister(&catcher, &ViewStepCatcher::On);
        EXPECT_EQ(ends.viewAll, std::vector<bool>{all}) << "the replay ended";
        EXPECT_NE(ends.board, start) << "the replay poured";
        // The expected value is the flag itself: false for the short replay, which stops on an
        // unsolved board, and true for the whole one.
        EXPECT_EQ(Sorted(ends.board), all);
        EXPECT_EQ(StatusManager::HighestLevelIndex(), highest);
        // The end message comes before the game has left the replay, so some seconds pass before
        // the final state is checked.
        StepSeconds(3);
        EXPECT_FALSE(Game().IsViewingStep());
        EXPECT_FALSE(Game().IsGameComplete());
    }
}

TEST_F(DeveloperToolsTest, CoinsAreAddedAndTheMenuStaysOpen) {
    StatusManager::SetCoin(250);
    PanelPopSetting* settings = OpenDeveloperMenu();
    ASSERT_NE(settings, nullptr);
    Tap(settings->BtnCheatAddCoin);
    EXPECT_EQ(StatusManager::Coin(), 250 + PanelPopSetting::CheatCoins);
    Tap(settings->BtnCheatAddCoin);
    EXPECT_EQ(StatusManager::Coin(), 250 + 2 * PanelPopSetting::CheatCoins);
    EXPECT_EQ(Settings(), settings);
    // The text must hold the new total, 250 + 2 * 1000 = 2250. The number is written out, so a
    // change to CheatCoins needs a change here as well.
    EXPECT_NE(settings->TextCheatResult->GetText().find("2250"), std::string::npos)
        << settings->TextCheatResult->GetText();
}

TEST_F(DeveloperToolsTest, TheLevelCheckReportsTheLevelsItFound) {
    // The same check is run directly first, which gives the expected result without tying the test
    // to particular level data. Both outcomes, none found and some found, are covered below.
    const std::vector<int> found = LevelManager::Instance().CheckLevelHaveCompleteTube();
    PanelPopSetting* settings = OpenDeveloperMenu();
    ASSERT_NE(settings, nullptr);
    Tap(settings->BtnCheatCheckLevel);
    const std::string& report = settings->TextCheatResult->GetText();
    if (found.empty()) {
        EXPECT_EQ(report, "No level starts with a complete tube.");
    } else {
        EXPECT_NE(report.find(std::to_string(found.size()) + " levels"), std::string::npos) << report;
        EXPECT_NE(report.find(std::to_string(found.front())), std::string::npos) << report;
    }
    EXPECT_EQ(Settings(), settings);
}

TEST_F(DeveloperToolsTest, TheLevelStepsMoveTheProfileAndStartThatLevelFresh) {
    struct Case {
        bool next;
        int expected;
    };
    // The passes build on one another, since each starts from the profile the last one left:
    // kLevel goes up to kLevel + 1, back to kLevel, then down to kLevel - 1. Reordering them would
    // break the expected values.
    for (const Case& c : {Case{true, kLevel + 1}, Case{false, kLevel}, Case{false, kLevel - 1}}) {
        SCOPED_TRACE(c.expected);
        PanelPopSetting* settings = OpenDeveloperMenu();
        ASSERT_NE(settings, nullptr);
        Tap(c.next ? settings->BtnCheatNextLevel : settings->BtnCheatLastLevel);
        Settle();
        EXPECT_EQ(Settings(), nullptr);
        EXPECT_EQ(StatusManager::NowLevelIndex(), c.expected);
        // The highest level follows in both directions, so a step back lowers it too.
        EXPECT_EQ(StatusManager::HighestLevelIndex(), c.expected);
        ASSERT_TRUE(StepUntilBoard());
        // Indices start at zero and titles at one, so index kLevel + 1 is shown as kLevel + 2.
        EXPECT_EQ(Screen()->TextLevelTitle->GetText(), "Level " + std::to_string(c.expected + 1));
        // The board must come from the level itself and not from a saved game in progress.
        EXPECT_FALSE(Game().GameDataIsFromStore());
    }
}

TEST_F(DeveloperToolsTest, TheLevelStepsStopAtTheFirstAndTheLastLevel) {
    const int last = LevelManager::Instance().TotalLevelCount() - 1;
    // A step back from index 0 and a step forward from the last index both have to leave the index
    // where it was.
    for (const auto& [start, next, expected] : {std::tuple{0, false, 0}, std::tuple{last, true, last}}) {
        StatusManager::SetNowLevelIndex(start);
        PanelPopSetting* settings = OpenDeveloperMenu();
        ASSERT_NE(settings, nullptr);
        Tap(next ? settings->BtnCheatNextLevel : settings->BtnCheatLastLevel);
        EXPECT_EQ(StatusManager::NowLevelIndex(), expected);
        // Even at either end a board must be in play afterwards, which the next pass also needs
        // before it opens the menu again.
        ASSERT_TRUE(StepUntilBoard());
    }
}

}  // namespace
