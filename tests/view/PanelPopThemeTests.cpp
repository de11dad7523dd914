// The theme screen over a stand-in game screen, headless and stepped: the tabs and their lists on
// a fresh profile, selecting and reopening (with the tube skin fixed or stored), buying a
// background with too few and with enough coins, the sold-out tab, and the video coins' cool-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "control/GameEvents.h"
#include "engine/Button.h"
#include "engine/EventBus.h"
#include "engine/ScrollArea.h"
#include "engine/WallClock.h"
#include "profile/PanelPopRewardCommon.h"
#include "profile/StatusManager.h"
#include "profile/ThemeManager.h"
#include "support/RewardFixture.h"
#include "support/ShowAllEntries.h"
#include "view/BtnCommon.h"
#include "view/BtnSegment.h"
#include "view/CellTheme.h"
#include "view/LayoutSegment.h"
#include "view/PanelPopSetting.h"
#include "view/PanelPopTheme.h"

namespace flasko::test {
namespace {

using Kind = ThemeManager::Type;
using State = CellTheme::Type;

// Each test gets a newly initialised ThemeManager and a fixed random seed, and the fixture counts
// the theme-changed events in lookChanges. The manager, the seed and the wall clock are
// process-wide, so TearDown puts each of them back before the next test.
class ThemeScreenTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // Drops any instance left from before, so that Init below starts from this test's profile.
        ThemeManager::DestroyInstance();
        ThemeManager::Instance().SetReleaseHook([] {});
        ThemeManager::Instance().Init();
        ScreenTemplates::Register();  // the theme screen and its cells
        // With a fixed seed the random choice of a background is the same on every run.
        PanelPopTheme::SetRandomSeed(kSeed);
        // The handler captures this, so it must be removed before the fixture is destroyed;
        // TearDown does so with the same owner and number.
        EventBus::Register<GEvent_Game_Theme_Changed>(
            this, 0, [this](const GEvent_Game_Theme_Changed&) { ++lookChanges; });
    }
    void TearDown() override {
        EventBus::UnRegister<GEvent_Game_Theme_Changed>(this, 0);
        PanelPopTheme::SetRandomSeed(std::nullopt);
        // Only the video test sets the clock, but clearing it here also covers a test that an
        // ASSERT ends early.
        WallClock::ClearOverride();
        ThemeManager::DestroyInstance();
        RewardTest::TearDown();
    }

    // Opens the screen and runs out the pop-in animation, so that taps meet a screen at rest.
    PanelPopTheme& Open() {
        PanelPopTheme* panel = PanelManager::Instance().Open<PanelPopTheme>(PanelLayer::PopUp);
        EXPECT_NE(panel, nullptr);
        Run(PanelPopBase::PopInTime);
        return *panel;
    }
    void CloseAll() {
        PanelManager::Instance().CloseAll();
        Run(0.1f);
    }
    // Null once the screen is closed, which the closing test relies on.
    static PanelPopTheme* Screen() { return PanelManager::Instance().Find<PanelPopTheme>(); }
    // Cell states in list order, so that a whole tab compares with Expected in one check.
    static std::vector<State> States(const PanelPopTheme& p, Kind kind) {
        std::vector<State> s;
        for (const CellTheme* c : p.Cells(kind))
            s.push_back(c->State());
        return s;
    }
    // The states of a list with `selected` marked.
    static std::vector<State> Expected(const std::vector<bool>& unlocked, int selected) {
        std::vector<State> s;
        // Locked wins over selected. With Flags({0}, 15) and selected 1, cell 0 is Unlock, the
        // other fourteen are Lock and no cell is Select.
        for (size_t i = 0; i < unlocked.size(); ++i)
            s.push_back(!unlocked[i]                      ? State::Lock
                        : static_cast<int>(i) == selected ? State::Select
                                                          : State::Unlock);
        return s;
    }
    // Builds an unlock list of count entries; at() throws on an index past the end, so a mistyped
    // index can't go unnoticed.
    static std::vector<bool> Flags(std::initializer_list<int> trueAt, size_t count) {
        std::vector<bool> v(count, false);
        for (int i : trueAt)
            v.at(static_cast<size_t>(i)) = true;
        return v;
    }
    // Looks at the whole chain of parents, so a node under a hidden parent counts as hidden too.
    static bool Shown(const Node* n) { return n->ActiveInHierarchy(); }

    int lookChanges = 0;
};

TEST_F(ThemeScreenTest, AFreshProfileShowsItsFirstSkinsOnEveryTab) {
    StatusManager::SetCoin(120);
    PanelPopTheme& p = Open();
    EXPECT_TRUE(CounterShown());
    EXPECT_EQ(CounterText(), "120");

    // Tubes: only the first unlocked; the stored selection (1) is locked, so none is marked.
    EXPECT_EQ(p.CurType(), Kind::Tube);
    EXPECT_EQ(p.TextTitle->GetText(), "Tubes");
    EXPECT_EQ(p.TextTotal->GetText(), "Total:1/15");
    EXPECT_EQ(p.TextDes->GetText(), "Keep playing to collect new tubes.");
    EXPECT_FALSE(Shown(p.BtnBuy->GetNode()));
    EXPECT_FALSE(Shown(p.BtnVideo->GetNode()));
    EXPECT_EQ(States(p, Kind::Tube), Expected(Flags({0}, 15), 1));

    // A real tap on the segment, so the input path is covered as well; other tests call OnTabClick
    // directly.
    Tap(*p.LayoutSegment->Segments()[1]->GetNode());
    EXPECT_EQ(p.CurType(), Kind::Bg);
    EXPECT_EQ(p.TextTitle->GetText(), "Backgrounds");
    EXPECT_EQ(p.TextTotal->GetText(), "Total:2/24");
    EXPECT_TRUE(Shown(p.BtnBuy->GetNode()));
    EXPECT_TRUE(Shown(p.BtnVideo->GetNode()));
    EXPECT_FALSE(Shown(p.TextDes->GetNode()));
    EXPECT_EQ(p.BtnBuy->TextTitle()->GetText(), "800");
    // The button is live with 120 coins against a price of 800: being short of coins is answered
    // by a toast on the tap, not by disabling the button.
    EXPECT_TRUE(p.BtnBuy->IsInteractable());
    EXPECT_EQ(States(p, Kind::Bg), Expected(Flags({0, 1}, 24), 0));

    Tap(*p.LayoutSegment->Segments()[2]->GetNode());
    EXPECT_EQ(p.TextTitle->GetText(), "Plugs");
    EXPECT_EQ(p.TextDes->GetText(), "Keep completing levels to unlock new plugs!");
    EXPECT_EQ(States(p, Kind::Plug), Expected(Flags({0, 1}, 13), 1));
    // A locked plug names the level that unlocks it.
    const CellTheme& locked = *p.Cells(Kind::Plug)[5];
    EXPECT_TRUE(Shown(locked.TextLevel->GetNode()));
    EXPECT_EQ(locked.TextLevel->GetText(), "Lv.40");
}

TEST_F(ThemeScreenTest, ASelectionIsKeptExceptTheTubeWhichIsStoredOnlyWithEveryEntryShown) {
    struct Case {
        bool showAll;
        std::vector<bool> tubes;
        // No cell has index -1, so Expected then marks nothing as selected.
        int tubeAfterReopen;  // the tube cell marked after reopening (-1: none)
    };
    const Case cases[] = {
        {false, Flags({0}, 15), -1},    // tube 1 is locked: nothing marked
        {false, Flags({0, 1}, 15), 1},  // tube 1 unlocked: marked again, whatever was chosen
        {true, Flags({0}, 15), 0},      // the choice is stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showAll);
        // Lives for one pass of the loop, so each case sets its own value.
        ScopedShowAllEntries entries(c.showAll);
        StatusManager::SetUnlockTubeList(c.tubes);
        // The previous pass leaves background 1 stored; without this reset the tap on cell 1 below
        // would change nothing.
        StatusManager::SetCurrentBgIndex(0);
        PanelPopTheme& p = Open();
        // Cell 0 is unlocked in all three cases, so the click marks it at once each time. Only
        // reopening shows whether the choice was stored.
        p.OnCellClick(Kind::Tube, 0);
        EXPECT_EQ(p.Cells(Kind::Tube)[0]->State(), State::Select);
        p.OnTabClick(1);
        Tap(*p.Cells(Kind::Bg)[1]->GetNode());
        EXPECT_EQ(p.Cells(Kind::Bg)[1]->State(), State::Select);
        EXPECT_EQ(p.Cells(Kind::Bg)[0]->State(), State::Unlock);
        // A locked cell does not take the selection.
        p.OnCellClick(Kind::Bg, 5);
        // Still 1 from the tap above, not 5.
        EXPECT_EQ(p.Selection(Kind::Bg), 1);
        EXPECT_EQ(p.Cells(Kind::Bg)[5]->State(), State::Lock);
        CloseAll();

        EXPECT_EQ(StatusManager::CurrentBgIndex(), 1);
        PanelPopTheme& again = Open();
        EXPECT_EQ(States(again, Kind::Tube), Expected(c.tubes, c.tubeAfterReopen));
        EXPECT_EQ(States(again, Kind::Bg), Expected(Flags({0, 1}, 24), 1));
        CloseAll();
    }
}

TEST_F(ThemeScreenTest, ATapOnALockedSkinSaysHowItIsUnlockedAndSelectsNothing) {
    PanelPopTheme& p = Open();
    struct Case {
        int tab;
        Kind kind;
        int index;
        const char* toast;
    };
    for (const Case c : {Case{0, Kind::Tube, 4, "Keep playing to collect new tubes."},
                         Case{1, Kind::Bg, 4, "Unlock new backgrounds with coins."},
                         Case{2, Kind::Plug, 5, "Keep completing levels to unlock new plugs!"}}) {
        p.OnTabClick(c.tab);
        // The selection differs from tab to tab, so it is compared with its own earlier value and
        // not with a fixed number.
        const int before = p.Selection(c.kind);
        const size_t clicks = Clicks();
        Tap(*p.Cells(c.kind)[static_cast<size_t>(c.index)]->GetNode());
        EXPECT_EQ(ToastManager::Instance().View()->GetComponentInChildren<Text>(true)->GetText(), c.toast);
        // A locked cell still counts as one click, although it selects nothing.
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_EQ(p.Selection(c.kind), before);
        EXPECT_EQ(p.Cells(c.kind)[static_cast<size_t>(c.index)]->State(), State::Lock);
    }
}

TEST_F(ThemeScreenTest, ClosingLetsTheBoardRedrawAndTheBackKeyAlsoClosesTheSettings) {
    PanelManager::Instance().Register<PanelPopSetting>(&PanelPopSetting::BuildTemplate);
    // Opened first, so the settings lie beneath the theme screen and a single back key has to
    // close both.
    PanelManager::Instance().Open<PanelPopSetting>(PanelLayer::PopUp);
    Open();
    // Taken after opening, so that only events sent by the closing are counted.
    const int before = lookChanges;
    PanelManager::Instance().HandleBack();
    Run(0.5f);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopSetting>());
    EXPECT_EQ(lookChanges, before + 1);
}

TEST_F(ThemeScreenTest, ABackgroundCostsEightHundredCoinsAndComesUpInTheRewardDialog) {
    // One coin below the price, the closest amount that must be refused.
    StatusManager::SetCoin(799);
    PanelPopTheme& p = Open();
    p.OnTabClick(1);
    Tap(*p.BtnBuy->GetNode());
    EXPECT_EQ(ToastManager::Instance().View()->GetComponentInChildren<Text>(true)->GetText(),
              "Not enough coins");
    EXPECT_EQ(StatusManager::Coin(), 799);
    EXPECT_EQ(StatusManager::UnlockBgList(), Flags({0, 1}, 24));
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopRewardCommon>());
    // Waits out the button's rest period, otherwise the next tap could be swallowed.
    Run(PanelPopTheme::BuyDebounce + 0.1f);

    StatusManager::SetCoin(800);
    // Leaves only the events of the purchase itself for the check below.
    sdk->firebaseEvents.clear();
    Tap(*p.BtnBuy->GetNode());
    EXPECT_FALSE(p.BtnBuy->Btn()->IsInteractable()) << "the button rests for a second";
    // Exactly 800 coins are enough and the whole price is taken.
    EXPECT_EQ(StatusManager::Coin(), 0);
    const std::vector<bool> bought = StatusManager::UnlockBgList();
    // Two backgrounds were unlocked from the start and one was bought. This must hold before the
    // search below, which would otherwise find no new entry.
    ASSERT_EQ(std::count(bought.begin(), bought.end(), true), 3);
    // The purchase picks at random, so the index is read from the list. The search skips entries 0
    // and 1, but the distance is measured from the start: a flag found at entry 7 gives 7.
    const int index = static_cast<int>(std::find(bought.begin() + 2, bought.end(), true) - bought.begin());
    // The screen selects the new background immediately, while the stored index stays at 0 until
    // the dialog closes.
    EXPECT_EQ(p.Selection(Kind::Bg), index);
    EXPECT_EQ(StatusManager::CurrentBgIndex(), 0) << "saved when the reward dialog closes";
    const auto events = Events("get_theme_success");
    // Guards the access to events[0] below.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(TextParam(events[0], "type"), "1");
    EXPECT_EQ(TextParam(events[0], "way"), "shop");
    auto* reward = PanelManager::Instance().Find<PanelPopRewardCommon>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->Data().panelType, RewardPanelType::ThemeGet);
    EXPECT_EQ(reward->Data().rewardType, Kind::Bg);
    EXPECT_EQ(reward->Data().rewardIndex, index);

    // The claim button comes after 2 s; the cell flies off, the dialog closes, the new
    // background is selected and scrolled to.
    Run(PanelPopRewardCommon::FinishDelay + 0.1f);
    reward->BtnClaim->Click();
    // The cell's flight, the dialog's pop-out and the scroll follow one another, so their times
    // add up; 0.2 s is slack.
    Run(PanelPopRewardCommon::EndingTime + PanelPopBase::PopOutTime + PanelPopTheme::ScrollTime + 0.2f);
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopRewardCommon>());
    EXPECT_TRUE(p.BtnBuy->Btn()->IsInteractable());
    EXPECT_EQ(StatusManager::CurrentBgIndex(), index);
    EXPECT_EQ(p.Cells(Kind::Bg)[static_cast<size_t>(index)]->State(), State::Select);
    EXPECT_EQ(p.Cells(Kind::Bg)[0]->State(), State::Unlock);
    EXPECT_EQ(p.TextTotal->GetText(), "Total:3/24");
    // Rows hold three cells, so index 6 is the first of row 2. A purchase in the first two rows is
    // not checked for scrolling.
    if (index >= 6) {
        EXPECT_GT(p.Scrolls[1]->Content()->AnchoredPosition().y, 0) << "scrolled down to row " << index / 3;
    }
}

TEST_F(ThemeScreenTest, WithEveryBackgroundUnlockedNothingIsForSale) {
    // Far more than the price, so the disabled button can only come from the sold-out list.
    StatusManager::SetCoin(5000);
    StatusManager::SetUnlockBgList(std::vector<bool>(24, true));
    PanelPopTheme& p = Open();
    p.OnTabClick(1);
    EXPECT_EQ(p.TextTotal->GetText(), "Total:24/24");
    EXPECT_FALSE(p.BtnBuy->IsInteractable());
    // Calls the handler past the disabled button: it must itself refuse to take coins when nothing
    // is left.
    p.OnBuyClick();
    EXPECT_EQ(StatusManager::Coin(), 5000);
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopRewardCommon>());
}

TEST_F(ThemeScreenTest, TheVideoCoinsComeBackFiveMinutesAfterTheLastOnes) {
    // A fixed clock makes the stored time and the countdown exact.
    WallClock::SetOverrideLocal({2024, 5, 1, 12, 0, 0, 0});
    const DateTime now = WallClock::Now();
    // The launch resets the time, so the video is there at once.
    StatusManager::SetLastRVCoinGetTime(DateTime::MinValue());
    StatusManager::SetCoin(10);
    ads->loaded = true;
    PanelPopTheme& p = Open();
    p.OnTabClick(1);
    EXPECT_TRUE(p.CanRV());
    EXPECT_EQ(p.BtnVideo->TextTitle()->GetText(), "+ 300");
    EXPECT_TRUE(p.BtnVideo->HasRewardedVideoBinding());
    EXPECT_EQ(p.BtnVideo->BtnType(), BtnCommon::Type::Both);
    EXPECT_TRUE(p.BtnVideo->IsInteractable());

    // Watched: the coins fly in and the cool-down starts.
    Tap(*p.BtnVideo->GetNode());
    // Must hold before pending.back() is used, which needs a waiting video.
    ASSERT_EQ(ads->shown, std::vector<RewardedVideoType>{RewardedVideoType::Theme});
    // Answers the waiting video: true means watched to the end, false means skipped. The reward is
    // 300, so 10 coins become 310.
    ads->pending.back()(true);
    EXPECT_EQ(StatusManager::Coin(), 310);
    EXPECT_EQ(StatusManager::LastRVCoinGetTime(), now);
    EXPECT_FALSE(p.CanRV());
    EXPECT_FALSE(p.BtnVideo->HasRewardedVideoBinding());
    EXPECT_FALSE(p.BtnVideo->IsInteractable());
    EXPECT_EQ(p.BtnVideo->BtnType(), BtnCommon::Type::Text);

    struct Tick {
        int64_t afterMs;
        const char* title;
        bool armed;
    };
    // The cool-down is 300 s. After 10 s, 290 s remain, shown as 4:50; after 299.5 s the last half
    // second is rounded up to 0:01; at exactly 300 s the button is armed again.
    for (const Tick t :
         {Tick{10'000, "4:50", false}, Tick{299'500, "0:01", false}, Tick{300'000, "+ 300", true}}) {
        // Counted from the first video each time, not from the previous tick.
        WallClock::SetOverrideLocal(now.AddMilliseconds(t.afterMs));
        // The title follows the clock only when the screen ticks, so one tick has to pass.
        Run(PanelPopTheme::TickTime);
        EXPECT_EQ(p.BtnVideo->TextTitle()->GetText(), t.title) << t.afterMs;
        EXPECT_EQ(p.CanRV(), t.armed) << t.afterMs;
    }
    // A video that is skipped pays nothing and keeps the button armed.
    Run(3);  // the coin dialog of the first video has landed
    Tap(*p.BtnVideo->GetNode());
    ads->pending.back()(false);
    EXPECT_EQ(StatusManager::Coin(), 310);
    // A skipped video must not store a new time, or the cool-down would start again.
    EXPECT_TRUE(p.CanRV());
}

}  // namespace
}  // namespace flasko::test
