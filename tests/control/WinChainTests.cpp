// What follows a win: the level complete screen after the win's delay with the level's coins,
// and, once it closes, the daily first-victory gift when it is offered, the rate dialog when it
// is due, then the next level.
#include <gtest/gtest.h>

#include "engine/SceneManager.h"
#include "engine/WallClock.h"
#include "profile/GameConfig.h"
#include "profile/LaunchManager.h"
#include "profile/PanelPopRewardCommon.h"
#include "support/BoardHarness.h"
#include "view/InfoDialogTemplates.h"
#include "view/PanelPopRate.h"
#include "view/TextBase.h"
#include "view/WidgetFixture.h"

namespace flasko::test {
namespace {

class WinChain : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        videos = std::make_shared<FakeRewardedVideos::State>();
        RewardedVideoAds::Instance().SetSource(std::make_unique<FakeRewardedVideos>(videos));
        SceneManager::Instance().PersistentRoot().AddChild("LaunchManager")->AddComponent<LaunchManager>();
        InfoDialogTemplates::Register();
        EventBus::Register<GEvent_Start_Game>(this, 1, [this](const GEvent_Start_Game& e) {
            ++starts;
            startedLevel = e.LevelIndex;
        });
        EventBus::Register<GEvent_Game_Theme_Changed>(this, 2,
                                                      [this](const GEvent_Game_Theme_Changed&) { ++themes; });
    }
    void TearDown() override {
        EventBus::UnRegister<GEvent_Start_Game>(this, 1);
        EventBus::UnRegister<GEvent_Game_Theme_Changed>(this, 2);
        RewardedVideoAds::DestroyInstance();
        BoardFixture::TearDown();
    }

    // A three-tube board won in two pours, at the current level.
    void WinABoard(bool withExtraTube = false) {
        StartBoard({Tube({2, 2, 1}), Tube({2, 2}), Tube({1, 1, 1})});
        if (withExtraTube) ExtraTubeManager::Instance().SetExtraTubeUsed(true);
        Pour(0, 2);
        Pour(0, 1);
        ASSERT_TRUE(Gm().IsGameComplete());
    }
    // Past the complete screen; the chain after it runs.
    void PassCompleteScreen() {
        ASSERT_TRUE(WaitForNextButton([this] { Frame(); }));
        TapNext([this] { Frame(); });
        Step(PanelPopBase::PopOutTime + 0.1f);
    }
    static PanelPopRewardCommon* Gift() { return PanelManager::Instance().Find<PanelPopRewardCommon>(); }
    static PanelPopRate* Rate() { return PanelManager::Instance().Find<PanelPopRate>(); }

    std::shared_ptr<FakeRewardedVideos::State> videos;
    int starts = 0, startedLevel = -1, themes = 0;
};

TEST_F(WinChain, TheCompleteScreenOpensAfterTheWinsDelayAndPaysTheLevelsCoins) {
    struct Case {
        bool extraTube;
        int coins;
    };
    for (const Case c : {Case{false, 15}, Case{true, 10}}) {
        SCOPED_TRACE(c.extraTube);
        const int level = StatusManager::NowLevelIndex();
        const int before = StatusManager::Coin();
        WinABoard(c.extraTube);
        starts = 0;
        // The tubes' own completion runs first; the screen opens 2.5 s after the winning tap.
        Step(2.5f - PourDuration(4) - 0.2f);
        EXPECT_EQ(CompleteScreen(), nullptr);
        Step(0.4f);
        ASSERT_NE(CompleteScreen(), nullptr);
        EXPECT_EQ(CompleteScreen()->Data().useAddTube, c.extraTube);
        EXPECT_EQ(CompleteScreen()->RewardText()->GetText(), std::to_string(c.coins));
        PassCompleteScreen();
        EXPECT_EQ(StatusManager::Coin(), before + c.coins);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(startedLevel, level + 1);
        EXPECT_EQ(Gift(), nullptr);  // the first launch day offers no gift
    }
}

TEST_F(WinChain, TheDailyGiftNeedsALaterLaunchDayTenLevelsAndAReadyVideo) {
    struct Case {
        const char* why;
        int launchDay, completed;
        bool video, offered;
    };
    const Case cases[] = {
        {"all hold", 2, 10, true, true},
        {"the first launch day", 1, 10, true, false},
        {"nine levels", 2, 9, true, false},
        {"no video ready", 2, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WallClock::SetOverrideLocal({2026, 5, 20, 18, 0, 0, 0});
        StatusManager::SetGetFirstVictory(DateTime{});
        StatusManager::SetLaunchDay(c.launchDay);
        StatusManager::SetCompletePanelShowCount(c.completed - 1);  // the complete screen counts itself
        videos->loaded = c.video;
        WinABoard();
        starts = 0;
        themes = 0;
        PassCompleteScreen();
        // Either way today's gift is taken now.
        EXPECT_TRUE(StatusManager::GetFirstVictory().IsSameDay(WallClock::Now()));
        if (!c.offered) {
            EXPECT_EQ(Gift(), nullptr);
            EXPECT_EQ(starts, 1);
            continue;
        }
        PanelPopRewardCommon* gift = Gift();
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->Data().panelType, RewardPanelType::FirstVictory);
        EXPECT_EQ(gift->Data().rewardType, ThemeManager::Type::Coin);
        EXPECT_EQ(gift->Data().rewardIndex, GameConfig::GameCompleteGiftBoxRewardCoin);
        // The next level waits for the gift to close.
        Step(1);
        EXPECT_EQ(starts, 0);
        gift->BtnClose->Click();
        Step(PanelPopBase::PopOutTime + 0.1f);
        EXPECT_EQ(Gift(), nullptr);
        EXPECT_EQ(themes, 1);
        EXPECT_EQ(starts, 1);
    }
}

TEST_F(WinChain, TheDailyGiftComesOncePerCalendarDay) {
    StatusManager::SetLaunchDay(3);
    StatusManager::SetCompletePanelShowCount(20);
    videos->loaded = true;
    struct Day {
        DateTime now;
        bool offered;
    };
    const Day days[] = {
        {{2026, 5, 20, 9, 0, 0, 0}, true},
        {{2026, 5, 20, 23, 59, 0, 0}, false},  // the same day
        {{2026, 5, 21, 0, 1, 0, 0}, true},     // two minutes later, a new day
        {{2026, 5, 21, 12, 0, 0, 0}, false},
    };
    for (const Day& day : days) {
        SCOPED_TRACE(day.now.ToString());
        WallClock::SetOverrideLocal(day.now);
        WinABoard();
        PassCompleteScreen();
        PanelPopRewardCommon* gift = Gift();
        EXPECT_EQ(gift != nullptr, day.offered);
        if (gift) {
            gift->Close(true);
            Step(0.2f);  // the next level starts and its board is built
        }
    }
}

TEST_F(WinChain, TheRateDialogComesOnceAfterThirtyLevelsAndADayAndTheNextLevelWaitsForIt) {
    constexpr int64_t kDay = 86400;
    struct Case {
        const char* why;
        int completed;
        int64_t sinceFirstLaunch;
        bool offeredBefore, offered;
    };
    const Case cases[] = {
        {"within the first day", 40, kDay, false, false},
        {"no first launch recorded", 40, -1, false, false},
        {"twenty-nine levels", 29, 2 * kDay, false, false},
        {"offered before", 40, 2 * kDay, true, false},
        {"all hold", 30, kDay + 1, false, true},
    };
    // The clock stands still: a second ticking over mid-case would make "a day" more than a day.
    WallClock::SetOverride(WallClock::UnixMilliseconds());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StatusManager::SetCompletePanelShowCount(c.completed - 1);  // the complete screen counts itself
        StatusManager::SetFirstLaunchTime(
            c.sinceFirstLaunch < 0 ? 0 : WallClock::UnixSeconds() - c.sinceFirstLaunch);
        StatusManager::SetPopRateUs(c.offeredBefore);
        WinABoard();
        starts = 0;
        PassCompleteScreen();
        if (!c.offered) {
            EXPECT_EQ(Rate(), nullptr);
            EXPECT_EQ(StatusManager::PopRateUs(), c.offeredBefore);
            EXPECT_EQ(starts, 1);
            Step(0.2f);
            continue;
        }
        PanelPopRate* rate = Rate();
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(PanelManager::Instance().TopPanel(PanelLayer::Base), rate);  // the screen layer
        EXPECT_TRUE(StatusManager::PopRateUs());
        Step(2);
        EXPECT_EQ(starts, 0);
        rate->BtnClose->Click();
        Step(PanelPopBase::PopOutTime + 0.1f);
        EXPECT_EQ(Rate(), nullptr);
        EXPECT_EQ(starts, 1);
    }
    // Once in the app's life.
    Step(0.2f);
    WinABoard();
    PassCompleteScreen();
    EXPECT_EQ(Rate(), nullptr);
}

}  // namespace
}  // namespace flasko::test
