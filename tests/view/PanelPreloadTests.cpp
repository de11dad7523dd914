/*
 * Steps the app from launch through the splash to the game screen and checks when, and how often,
 * the game opens. A first launch waits for the splash time or the tracking answer, whichever comes
 * first; a later launch goes straight on. The fixture listens for the start event, counting it and
 * noting the undo count at that moment.
 */
#include <gtest/gtest.h>

#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "profile/LaunchManager.h"
#include "support/GameBootFixture.h"

using namespace flasko;

namespace {

class PanelPreloadTest : public test::GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        EventBus::Register<GEvent_Start_Game>(this, 1, [this](const GEvent_Start_Game&) {
            ++starts;
            // Read inside the handler, because the level start goes on to reset the count.
            undoCountAtStart = StatusManager::UndoCount();
        });
    }
    void TearDown() override {
        EventBus::UnRegister<GEvent_Start_Game>(this, 1);
        GameBootFixture::TearDown();
    }
    int starts = 0;
    int undoCountAtStart = -1;
};

TEST_F(PanelPreloadTest, TheVeryFirstLaunchHoldsTheSplashForTwoSeconds) {
    Launch();
    ASSERT_NE(Preload(), nullptr);
    EXPECT_TRUE(LaunchManager::Instance()->IsInited());  // the boot ran when the splash opened
    // 1.9 s and then 0.2 s more fall on either side of the two seconds.
    StepSeconds(1.9f);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_FALSE(Game().IsEnterGamed());
    StepSeconds(0.2f);
    ASSERT_NE(Screen(), nullptr);
    Step();
    EXPECT_EQ(Preload(), nullptr);
    EXPECT_TRUE(Game().IsEnterGamed());
    EXPECT_TRUE(StatusManager::FirstAskedNotification());
    EXPECT_EQ(starts, 1);
}

TEST_F(PanelPreloadTest, LaterLaunchesOpenTheGameAtOnce) {
    // A stored launch count above zero makes this a later launch.
    StatusManager::SetLaunchTime(4);
    Launch();
    Step();
    EXPECT_NE(Screen(), nullptr);
    EXPECT_TRUE(Game().IsEnterGamed());
}

TEST_F(PanelPreloadTest, TheGameOpensOnceWhicheverTriggerComesFirst) {
    Launch();
    EventBus::Send(GEvent_IDFA_End{});  // the tracking answer before the splash time is up
    Step();
    ASSERT_NE(Screen(), nullptr);
    EventBus::Send(GEvent_IDFA_End{});  // later answers and the delayed start change nothing
    // Runs past the two seconds, so the delayed start has had its chance to open a second screen.
    StepSeconds(2.5f);
    int screens = 0;
    for (Panel* p : PanelManager::Instance().OpenPanels())
        screens += dynamic_cast<PanelGame*>(p) != nullptr;
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(starts, 1);
}

TEST_F(PanelPreloadTest, TheProfileUpgradeRunsOnce) {
    StatusManager::SetLaunchTime(4);
    Launch();
    Step();
    EXPECT_EQ(undoCountAtStart, 10);  // what the level start then resets from
    EXPECT_TRUE(StatusManager::update_111());

    // A second upgrade would set the count to 10 again; 3 must survive.
    StatusManager::SetUndoCount(3);
    Launch();
    Step();
    EXPECT_EQ(undoCountAtStart, 3);
}

}  // namespace
