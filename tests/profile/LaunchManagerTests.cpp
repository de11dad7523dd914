/*
 * Drives LaunchManager through simulated starts, pauses and resumes under an overridden clock,
 * then checks the saved status values, the analytics events and the calls reaching a fake open-app
 * ad plugin. Launch() builds a new start scene and runs the boot step; calling it again within a
 * test acts as a later start over the same saved status. LaunchIntoGame() goes further and sets
 * the booted and in-game flags before it connects the plugin, which the ad tests rely on. Tests
 * change the time themselves, so the day and second limits can be hit exactly.
 */
#include <gtest/gtest.h>

#include "control/GameManager.h"
#include "engine/App.h"
#include "engine/EngineFixture.h"
#include "engine/MainThreadQueue.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"
#include "profile/BrioManager.h"
#include "profile/GStaticDefine.h"
#include "profile/LaunchManager.h"
#include "profile/StatusManager.h"
#include "support/AnalyticsFixture.h"
#include "support/FakeNativePlugin.h"

using namespace flasko;

namespace {

// 2026-03-14 12:00 local time.
const DateTime kStart{2026, 3, 14, 12, 0, 0, 0};

// The base fixture is set up first and torn down last, so the engine is reset while the analytics
// support is still in place.
class LaunchManagerTest : public test::AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        test::ResetEngine();
        test::ResetNativeBridges();
        // This flag is static and outlives a test. Left true, it would suppress the ad in the next
        // test that resumes the app.
        GStaticDefine::SetLeaveAppByUser(false);
        WallClock::SetOverrideLocal(kStart);
    }
    void TearDown() override {
        test::ResetEngine();
        test::ResetNativeBridges();
        GStaticDefine::SetLeaveAppByUser(false);
        AnalyticsFixture::TearDown();
    }

    // A launch: the component wakes on a fresh start scene and runs its boot step.
    LaunchManager& Launch() {
        // Drops the previous scene and its component, which lets a test launch several times. The
        // saved status survives, as the launch counts below show.
        test::ResetEngine();
        SceneManager::Instance().LoadScene("Start", [](Node& root) {
            root.AddChild("GameRoot")->AddComponent<LaunchManager>()->SetIsPersistence(true);
        });
        // Loading the scene has to create the component at once, because the instance is
        // dereferenced right after it.
        LaunchManager& launch = *LaunchManager::Instance();
        launch.Init();
        return launch;
    }

    // A launch that has finished booting and entered the game screen, with an open-app ad plugin.
    LaunchManager& LaunchIntoGame() {
        LaunchManager& launch = Launch();
        // Both flags are needed: a pause is not recorded until the boot is done and the game
        // screen has been entered.
        launch.SetIsInited(true);
        GameManager::Ensure().SetIsEnterGamed(true);
        auto cls = std::make_shared<test::FakeNativePluginClass>();
        openAd = std::make_shared<test::FakeNativePlugin>();
        cls->fields[std::string(BrioManager::PluginObjectField)] = openAd;
        // The fake class is registered under the default name before InitOpenAd runs, so that the
        // ad set-up finds it.
        NativePluginClasses::Register(std::string(BrioManager::DefaultClazzName), cls);
        BrioManager::Instance().InitOpenAd();
        return launch;
    }

    // Counts the recorded plugin calls with this method name. openAd is null until
    // LaunchIntoGame() has run, so call that first.
    int Calls(const char* method) const {
        int n = 0;
        for (const auto& c : openAd->calls)
            n += c.method == method;
        return n;
    }

    // Kept by the fixture so that tests can set the plugin's answers and read its calls.
    std::shared_ptr<test::FakeNativePlugin> openAd;
};

TEST_F(LaunchManagerTest, TheFirstLaunchRecordsTheInstall) {
    Analytics().InitSDK();
    MainThreadQueue::Instance().Drain();
    // Removes the events of the SDK start, so the list compared below holds what the launch itself
    // sent.
    sdk->firebaseEvents.clear();
    Launch();
    // Queued main-thread work has to run before the event list is read.
    MainThreadQueue::Instance().Drain();
    EXPECT_EQ(StatusManager::LaunchTime(), 1);
    EXPECT_EQ(StatusManager::LaunchDay(), 1);
    EXPECT_EQ(StatusManager::LaunchDate(), kStart);
    EXPECT_EQ(StatusManager::InstallVersion(), LaunchManager::AppVersion());
    EXPECT_EQ(StatusManager::CurrentVersion(), LaunchManager::AppVersion());
    // "0.0.0" is the value when no update has happened yet.
    EXPECT_EQ(StatusManager::UpdateFromVersion(), "0.0.0");
    EXPECT_EQ(StatusManager::FirstLaunchTime(), WallClock::UnixSeconds());
    EXPECT_EQ(sdk->FirebaseNames(), (std::vector<std::string>{"first_install", "app_startup"}));

    // The second launch reports the start again but not the install.
    sdk->firebaseEvents.clear();
    Launch();
    MainThreadQueue::Instance().Drain();
    EXPECT_EQ(sdk->FirebaseNames(), (std::vector<std::string>{"app_startup"}));
}

TEST_F(LaunchManagerTest, ALaunchDayNeedsAFullDaySinceTheLastCountedOne) {
    Launch();
    const int64_t firstLaunch = StatusManager::FirstLaunchTime();
    // 23 hours later it is 11:00 on the next calendar day, yet the launch day stays 1 and the
    // counted date does not move.
    WallClock::SetOverrideLocal(kStart.AddSeconds(23 * 3600));
    Launch();
    EXPECT_EQ(StatusManager::LaunchDay(), 1);
    EXPECT_EQ(StatusManager::LaunchDate(), kStart);
    // 25 hours are measured from the first launch, not from the uncounted one two hours earlier.
    // The day count becomes 2 and the reference date moves here, while the launch count includes
    // all three starts.
    WallClock::SetOverrideLocal(kStart.AddSeconds(25 * 3600));
    Launch();
    EXPECT_EQ(StatusManager::LaunchDay(), 2);
    EXPECT_EQ(StatusManager::LaunchDate(), kStart.AddSeconds(25 * 3600));
    EXPECT_EQ(StatusManager::LaunchTime(), 3);
    EXPECT_EQ(StatusManager::FirstLaunchTime(), firstLaunch);  // recorded once
}

TEST_F(LaunchManagerTest, AnUpdateKeepsThePreviousVersion) {
    Launch();
    // Makes the saved version differ from the running one, which the next launch takes for an
    // update.
    StatusManager::SetCurrentVersion("0.9.0");
    Launch();
    EXPECT_EQ(StatusManager::UpdateFromVersion(), "0.9.0");
    EXPECT_EQ(StatusManager::CurrentVersion(), LaunchManager::AppVersion());
    EXPECT_EQ(StatusManager::InstallVersion(), LaunchManager::AppVersion());
    Launch();  // no update this time
    EXPECT_EQ(StatusManager::UpdateFromVersion(), "0.9.0");
}

// Unlike the launch day, which needs 24 hours, the gift depends on the date alone.
TEST_F(LaunchManagerTest, TheDailyGiftComesBackWithTheCalendarDay) {
    LaunchManager& launch = Launch();
    EXPECT_TRUE(launch.AskDailyFirstVictory());
    WallClock::SetOverrideLocal({2026, 3, 14, 23, 59, 0, 0});
    launch.CollectDailyFirstVictory();
    EXPECT_FALSE(launch.AskDailyFirstVictory());
    WallClock::SetOverrideLocal({2026, 3, 15, 0, 1, 0, 0});  // two minutes later, a new day
    EXPECT_TRUE(launch.AskDailyFirstVictory());
    launch.CollectDailyFirstVictory();
    WallClock::SetOverrideLocal({2026, 3, 15, 23, 58, 0, 0});  // nearly a day later, the same day
    EXPECT_FALSE(launch.AskDailyFirstVictory());
}

TEST_F(LaunchManagerTest, AnOpenAppAdOnlyAfterMoreThanThreeSecondsAway) {
    LaunchManager& launch = LaunchIntoGame();
    // With an ad ready, the time away alone decides the outcome.
    openAd->boolAnswers["isAdAvailable"] = true;
    struct Case {
        int awaySeconds;
        int shows;
    };
    // The limit is strict: 3 seconds away shows nothing, 4 seconds shows the ad.
    for (const Case c : {Case{2, 0}, Case{3, 0}, Case{4, 1}}) {
        SCOPED_TRACE(c.awaySeconds);
        openAd->calls.clear();
        // Goes through App instead of calling the component, so the delivery of pause and resume
        // is covered too.
        App::Instance().Pause();
        EXPECT_EQ(launch.QuitTime(), LaunchManager::UnixTime());
        // The clock advances in milliseconds, so the seconds of the case are multiplied by 1000.
        WallClock::AdvanceOverride(c.awaySeconds * 1000);
        App::Instance().Resume();
        EXPECT_EQ(Calls("showAdIfAvailable"), c.shows);
    }
}

TEST_F(LaunchManagerTest, WithoutAReadyAdTheBannerShowsAndAnAdIsFetched) {
    LaunchManager& launch = LaunchIntoGame();
    launch.OnApplicationPause(true);
    // Ten seconds pass the time limit, so the ad that is not ready is what stops the showing. The
    // resume then requests one for later.
    WallClock::AdvanceOverride(10'000);
    openAd->calls.clear();
    launch.OnApplicationPause(false);
    EXPECT_EQ(Calls("showAdIfAvailable"), 0);
    EXPECT_EQ(Calls("fetchAd"), 1);
}

TEST_F(LaunchManagerTest, ComingBackFromAnExternalSignInShowsNoAd) {
    LaunchManager& launch = LaunchIntoGame();
    openAd->boolAnswers["isAdAvailable"] = true;
    launch.OnApplicationPause(true);
    // A minute away with an ad ready would normally show it; the flag set next is what prevents
    // that.
    WallClock::AdvanceOverride(60'000);
    GStaticDefine::SetLeaveAppByUser(true);
    openAd->calls.clear();
    launch.OnApplicationPause(false);
    EXPECT_EQ(Calls("showAdIfAvailable"), 0);
    // The resume uses the flag up, so it covers one return and not the following ones.
    EXPECT_FALSE(GStaticDefine::LeaveAppByUser());
}

TEST_F(LaunchManagerTest, PauseAndResumeWaitForTheBootAndTheGameScreen) {
    LaunchManager& launch = Launch();
    launch.OnApplicationPause(true);
    // Zero means that no pause has been recorded.
    EXPECT_EQ(launch.QuitTime(), 0u);  // not booted
    launch.SetIsInited(true);
    // Creates the game manager but leaves its entered flag unset, which separates this case from
    // having no manager at all.
    GameManager::Ensure();
    launch.OnApplicationPause(true);
    EXPECT_EQ(launch.QuitTime(), 0u);  // the game screen not entered yet
    GameManager::Instance()->SetIsEnterGamed(true);
    launch.OnApplicationPause(true);
    EXPECT_EQ(launch.QuitTime(), LaunchManager::UnixTime());
}

}  // namespace
