/*
 * Drives AdManager with no native plugin, where requests must come to nothing, and with a fake
 * plugin or hand-sent native messages, where its state must follow them. A message goes through
 * NativeMessageRouter to BrioManager, which raises its static callbacks; AdManager listens to
 * those from InitSDK on and turns them into AddShow or a GEvent_IDFA_End event. So InitSDK and
 * BrioManager::Instance come before a message is sent, and DrainMainThread comes before its effect
 * is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdManager.h"
#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "engine/NativeMessageRouter.h"
#include "profile/BrioManager.h"
#include "profile/StatusManager.h"
#include "support/FakeNativePlugin.h"
#include "support/TestFolders.h"

namespace flasko {
namespace {

class AdManagerTest : public test::NativeBridgeFixture {
protected:
    void SetUp() override {
        NativeBridgeFixture::SetUp();
        // The handler writes to this fixture, so TearDown takes it off again with the same owner
        // and number before the fixture goes away.
        EventBus::Register<GEvent_IDFA_End>(this, 1, [this](const GEvent_IDFA_End&) { ++idfaEnds; });
    }
    void TearDown() override {
        EventBus::UnRegister<GEvent_IDFA_End>(this, 1);
        NativeBridgeFixture::TearDown();
    }
    static void SendToBrio(const std::string& method, const std::string& argument) {
        NativeMessageRouter::Instance().Send(std::string(BrioManager::ObjectName), method, argument);
    }

    int idfaEnds = 0;
};

TEST_F(AdManagerTest, WithoutThePluginNothingIsEverLoadedOrShown) {
    StatusManager::SetHighestLevelIndex(10);  // past every level gate
    auto& ads = AdManager::Instance();
    ads.InitSDK();
    ads.LoadBanner();
    ads.RequestMrec();
    ads.LoadInterstitial();
    ads.LoadRewardVideo();
    EXPECT_FALSE(ads.BannerLoaded());
    EXPECT_FALSE(ads.MrecLoaded());
    EXPECT_FALSE(ads.InterstitialLoaded());
    EXPECT_FALSE(ads.RewardedVideoLoaded());

    ads.ShowInterstitial(InterstitialType::GameComplete);
    EXPECT_FALSE(ads.AddShow());
    ads.ShowMrec();
    EXPECT_FALSE(ads.MrecShowing()) << "an MREC that was never loaded is not on screen";
    bool answered = false;
    // The completion holds a reference to the local flag; draining the queue gives a late answer
    // its chance to arrive before the flag is read.
    ads.ShowRewardVideo(RewardedVideoType::Undo, [&](bool) { answered = true; });
    DrainMainThread();
    EXPECT_FALSE(answered) << "no video, no answer";
    EXPECT_FALSE(ads.AddShow());
    EXPECT_EQ(ads.RewardedVideoTypeRequested(), RewardedVideoType::Undo);
    EXPECT_FALSE(ads.ShouldShowConsentDialog(true));
    EXPECT_FALSE(ads.IsSubjectToGdpr());
}

TEST_F(AdManagerTest, OpenAppAdGoesThroughBrioManagerAndItsReportsSetAddShow) {
    auto cls = std::make_shared<test::FakeNativePluginClass>();
    auto plugin = std::make_shared<test::FakeNativePlugin>();
    plugin->boolAnswers["isAdAvailable"] = true;
    // The plugin is reached as a field of the registered class, so both must be in place before
    // InitOpenAd looks for them.
    cls->fields[std::string(BrioManager::PluginObjectField)] = plugin;
    NativePluginClasses::Register(std::string(BrioManager::DefaultClazzName), cls);

    auto& ads = AdManager::Instance();
    ads.InitSDK();
    ads.InitSDK();  // listeners are registered once
    EXPECT_FALSE(ads.openAdIsReady()) << "not before the open-ad plugin is started";
    BrioManager::Instance().InitOpenAd();
    EXPECT_TRUE(ads.openAdIsReady());
    ads.openAdRequest();
    ads.openAdShow();
    // Two readiness questions were asked but one isAdAvailable is recorded: before InitOpenAd the
    // answer is false without a call to the plugin.
    EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"isAdAvailable", "fetchAd", "showAdIfAvailable"}));

    SendToBrio("EmitGoogleOpenAdsShowEvent", "");
    DrainMainThread();
    EXPECT_TRUE(ads.AddShow());
    SendToBrio("EmitGoogleOpenAdsDismissEvent", "");
    DrainMainThread();
    EXPECT_FALSE(ads.AddShow());
    // InitSDK ran twice, and a second registration would make this 2.
    EXPECT_EQ(BrioManager::GoogleOpenAdShowCallBack.Count(), 1u);
}

TEST_F(AdManagerTest, OnlyAYesOrNoTrackingAnswerEndsTheWait) {
    AdManager::Instance().InitSDK();
    // The result is dropped: the call is there to bring the singleton into being before messages
    // are addressed to it.
    BrioManager::Instance();
    struct Case {
        const char* state;
        int ends;
        const char* logged;
    };
    // The argument must be an array of exactly one known value. Spaces around the value are
    // accepted, while a bare true, two values, an empty string and a cut-off array all fall to the
    // unexpected state.
    const Case cases[] = {
        {"[true]", 1, "Tracking authorised"},
        {"[false]", 1, "Tracking denied"},
        {" [ true ] ", 1, "Tracking authorised"},
        {"[\"show\"]", 0, "Tracking prompt show"},
        {"[\"step1\"]", 0, "Tracking prompt step1"},
        {"[\"step2\"]", 0, "Tracking prompt step2"},
        {"[\"later\"]", 0, "Unexpected tracking state"},
        {"true", 0, "Unexpected tracking state"},
        {"[true,false]", 0, "Unexpected tracking state"},
        {"", 0, "Unexpected tracking state"},
        {"[tru", 0, "Unexpected tracking state"},
    };
    for (const auto& c : cases) {
        // The counter and the log start afresh for each case, so both expected counts hold for
        // that case alone.
        idfaEnds = 0;
        test::CapturedLog log;
        SendToBrio("EmitTrackingAgreeEvent", c.state);
        DrainMainThread();
        EXPECT_EQ(idfaEnds, c.ends) << c.state;
        EXPECT_EQ(log.With(c.logged).size(), 1u) << c.state;
    }
}

TEST_F(AdManagerTest, ADestroyedManagerHearsNoMore) {
    AdManager::Instance().InitSDK();
    BrioManager::Instance();
    // BrioManager outlives the manager and still receives the message below, so the manager has to
    // take its own listener off.
    AdManager::DestroyInstance();
    EXPECT_TRUE(BrioManager::IdfaTrackStateCallBack.IsEmpty());
    SendToBrio("EmitTrackingAgreeEvent", "[true]");
    DrainMainThread();
    EXPECT_EQ(idfaEnds, 0);
}

TEST_F(AdManagerTest, StartLogsTheStoredDelay) {
    // Stored before InitSDK, because the start reads and logs the value at once.
    StatusManager::SetADSDK_DELAY_TIME(7);
    test::CapturedLog log;
    AdManager::Instance().InitSDK();
    EXPECT_EQ(log.With("ZyAdSdk --- delayTime == 7").size(), 1u);
}

TEST_F(AdManagerTest, AdjustTokenOfAnAdAnalyticsRow) {
    TemplateTable<AdanalyticTemplate> table;
    table.Add("Ad_Impression_Revenue",
              AdanalyticTemplate{"Ad_Impression_Revenue", "ios01", "abc123", true, ""});
    // The row carries two words, ios01 and abc123, and the second is the token here. A name with
    // no row gives an empty string instead of failing.
    EXPECT_EQ(AdManager::GetAdAdjustToken(table, "Ad_Impression_Revenue"), "abc123");
    EXPECT_EQ(AdManager::GetAdAdjustToken(table, "Total_Ads_Revenue_001"), "");
}

}  // namespace
}  // namespace flasko
