// AdManager over the bridge and the desktop ad plugin, stepped frame by frame: the start delay
// and its remote value, the start's token set and user id, the load sequence, the banner rule,
// the interstitial gate, the rewarded flow, MREC and the open-app ad, ads off.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/AdConfig.h"
#include "ads/AdManager.h"
#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "engine/ResourceLoader.h"
#include "engine/Text.h"
#include "platform/DesktopAds.h"
#include "platform/openad/OpenAdStandIn.h"
#include "profile/BrioManager.h"
#include "profile/GameConfig.h"
#include "profile/StatusManager.h"
#include "support/AdFixture.h"

namespace flasko {
namespace {

using Json = nlohmann::json;

// A screen that is only its name, for the banner rule.
struct NamedScreen : Clonable<NamedScreen, PanelOf<PanelData>> {};
// One that shows the banner as it closes, as the preload screen does.
struct ClosingScreen : Clonable<ClosingScreen, PanelOf<PanelData>> {
protected:
    // Runs inside Close, while the panel is on its way out, so the banner rule is asked at a
    // moment when the closing panel must already not count as open.
    void OnClose() override { AdManager::Instance().ShowBanner(); }
};

// Runs AdManager with its timers on simulated time. Frames advance only through Step, StepSeconds
// and StepUntil, so each wait below is chosen to land just before or just after a known timer.
class AdPlacement : public test::AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        // Five is the smallest stored value that is used as it stands, which keeps Boot short; a
        // smaller one would make the start wait 20 s.
        StatusManager::SetADSDK_DELAY_TIME(5);
        // The analytics start's own fetch is announced before the ads listen: the tests that
        // want a fetch announce theirs.
        Step(2);
    }
    AdManager& Ads() { return AdManager::Instance(); }
    // Boot as the game does, then the SDK start after its 5 s and the first loads.
    void Boot() {
        // The step of 5.3 s passes the 5 s timer and leaves about 0.3 s of the time after the
        // start already spent. The ASSERT ends only this helper when it fails; the calling test
        // carries on.
        Ads().InitSDK();
        StepSeconds(5.3f);
        ASSERT_TRUE(ZyAdHandler::Instance().Initialized());
    }
    void BootAndLoad() {
        Boot();
        StepSeconds(2.1f);  // the banner answers after 1 s, the others 1 s later
    }
    // Registers a builder under the given name and opens it as a pop-up. The banner rule goes by
    // the name, so an otherwise empty panel can play any of the blocking screens; the template
    // argument matters only when closing must do something.
    template <class Screen = NamedScreen>
    static Panel* OpenScreen(const std::string& name) {
        ResourceLoader::Instance().Register(name, [](Node& root) {
            root.SetStretch();
            root.AddComponent<Screen>();
        });
        return PanelManager::Instance().Open(name, PanelLayer::PopUp);
    }
};

TEST_F(AdPlacement, TheSdkStartsAfterTheStoredDelayButNeverSoonerThanFiveSeconds) {
    struct Case {
        int stored;
        float startsAfter;
    };
    // A stored delay below 5 is not raised to 5 but replaced by 20: 4 starts at 20 s, while 5 and
    // 12 are used unchanged.
    for (const Case c : {Case{0, 20}, Case{3, 20}, Case{4, 20}, Case{5, 5}, Case{12, 12}}) {
        // Each case needs a new engine and plugin, since a started SDK or calls left from the
        // previous case would spoil the checks. The delay is stored after the reset and before
        // InitSDK reads it.
        test::ResetNativeBridges();
        ResetAdEngine();
        Install();
        StatusManager::SetADSDK_DELAY_TIME(c.stored);
        test::CapturedLog lines;
        Ads().InitSDK();
        EXPECT_EQ(lines.With("ZyAdSdk --- delayTime == " + std::to_string(c.stored)).size(), 1u);
        // The two checks stand 0.1 s on either side of the expected moment: for a stored 4 the SDK
        // is still down at 19.9 s and up at 20.1 s.
        StepSeconds(c.startsAfter - 0.1f);
        EXPECT_FALSE(Ads().IsSDKInited()) << "stored " << c.stored;
        StepSeconds(0.2f);
        EXPECT_TRUE(Ads().IsSDKInited()) << "stored " << c.stored;
        EXPECT_EQ(CountOf("initializeSdkWithMediation"), 1u) << "stored " << c.stored;
    }
}

TEST_F(AdPlacement, TheStartHandsOverTheTokenSetAndTheUserIdFromTheAccountToken) {
    struct Case {
        const char* token;
        const char* storedUserId;
        std::optional<std::string> passed;
    };
    // The user id is the part of the account token before the underscore, or the whole token when
    // there is none. It is derived only while no id is stored: with "kept" stored, u123_secretpart
    // is not used. An empty token passes nothing on.
    const Case cases[] = {
        {"u123_secretpart", "", "u123"},
        {"wholetoken", "", "wholetoken"},
        {"u123_secretpart", "kept", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        test::ResetNativeBridges();
        ResetAdEngine();
        Install();
        StatusManager::SetAccountToken(Secret(c.token));
        StatusManager::SetUserId(c.storedUserId);
        Boot();
        const auto& table = TemplateManager::Instance().GetAdanalyticTemplate();
        // The set mixes two sources, and one token of each is compared: the revenue token comes
        // from the analytics table, the other from the settings.
        EXPECT_EQ(plugin->AdjustTokens().size(), 11u);
        EXPECT_EQ(plugin->AdjustTokens().at("tokenOfAdImpressionRevenue"),
                  table.At("Ad_Impression_Revenue").AndroidWord);
        EXPECT_EQ(plugin->AdjustTokens().at("tokenOfTotalAdsRevenueM"),
                  AdConfig::Settings().TotalAdsRevenueMToken);
        if (c.passed) {
            EXPECT_EQ(ArgsOf("setUserId"), std::vector<Json>{Json::array({*c.passed})}) << c.token;
            // The derived id is stored as well as passed on, so a later start finds an id already
            // there.
            EXPECT_EQ(StatusManager::UserId(), *c.passed);
        } else {
            EXPECT_EQ(CountOf("setUserId"), 0u) << c.token;
            EXPECT_EQ(StatusManager::UserId(), c.storedUserId);
        }
    }
}

TEST_F(AdPlacement, AMissingTokenStopsTheStartBeforeTheUserId) {
    // One empty token is enough to hold back the whole set. The user id comes after the tokens in
    // the same start step, so it is neither passed nor stored. The settings are applied before
    // Install and Boot so that the start sees them.
    AdConfigSettings settings;
    settings.TotalAdsRevenueMToken.clear();
    AdConfig::ApplySettings(settings);
    Install();
    StatusManager::SetAccountToken(Secret("u1_x"));
    test::CapturedLog lines;
    Boot();
    EXPECT_EQ(lines.With("Lack of token for event:Total_Ads_Revenue_m").size(), 1u);
    EXPECT_EQ(CountOf("setAdjustTokens"), 0u);
    EXPECT_EQ(CountOf("setUserId"), 0u);
    EXPECT_EQ(StatusManager::UserId(), "");
    StepSeconds(2.1f);
    EXPECT_TRUE(Ads().RewardedVideoLoaded()) << "the ads themselves still load";
}

TEST_F(AdPlacement, TheFetchedDelayIsStoredForTheNextLaunchAndTheSdkIsToldOnce) {
    // Remote values arrive as text, so the 9 has to be parsed before it can be stored as a delay.
    sdk->remoteValues["adsdk_delay_init_time"] = "9";
    Install();
    StatusManager::SetLaunchDay(3);
    test::CapturedLog lines;
    Ads().InitSDK();
    StepSeconds(5.3f);
    // The event is handled inside Send: the stored delay and the bridge calls are checked below
    // without another frame.
    EventBus::Send<GEvent_Firebase_FetchSuccess>();
    EXPECT_EQ(StatusManager::ADSDK_DELAY_TIME(), 9);
    EXPECT_EQ(lines.With("ZyAdSdk --- OnFirebaseFetchSuccess delayTime == 9").size(), 1u);
    EXPECT_TRUE(ZyLogger::LogEnabled()) << "a build that is not for the store logs the bridge";
    EXPECT_EQ(CountOf("onRemoteConfigFetchCompleted"), 1u);
    EXPECT_EQ(ArgsOf("initConsentManager"), std::vector<Json>{Json::array({1, GameConfig::URL_Privacy()})});
    // Two in all: the start has already handed over a set, and the finished fetch hands it over
    // again.
    EXPECT_EQ(CountOf("setAdjustTokens"), 2u);
    EXPECT_EQ(ArgsOf("setDayCountSinceInstall"), std::vector<Json>{Json::array({3})});
    // Ten seconds outlast the 9 s timer that the fetched delay begins, so a second start would
    // show up in the count.
    StepSeconds(10);
    EXPECT_EQ(CountOf("initializeSdkWithMediation"), 1u) << "the second timer finds the SDK started";
}

TEST_F(AdPlacement, TheLoadSequenceLeavesOneSecondBetweenItsSteps) {
    auto config = Quick();
    config.RemoteConfig = {{"adsdk_enable_banner", false}};  // so only the sequence's own loads matter
    config.FillRate.Rewarded = 0;
    config.FillRate.Interstitial = 0;
    config.LoadSeconds = 0.5;  // the first loads have failed when the sequence looks
    Install(config);
    Boot();
    // The counts are taken after Boot because the handler's own first loads are already in them.
    // Boot ends about 0.3 s after the SDK start, so the next step reaches about 1.35 s, past the
    // video request at 1 s but short of the interstitial one at 2 s; the last step reaches 2.35 s.
    const size_t rv = CountOf("loadRv"), inter = CountOf("loadInterstitial");
    StepSeconds(1.05f);  // the handler's loads failed; the sequence asks again 1 s and 2 s in
    EXPECT_EQ(CountOf("loadRv"), rv + 1);
    EXPECT_EQ(CountOf("loadInterstitial"), inter);
    StepSeconds(1);
    EXPECT_EQ(CountOf("loadInterstitial"), inter + 1);
}

TEST_F(AdPlacement, TheBannerShowsFromTheThirdLevelAndNeverUnderTheFiveBlockingScreens) {
    Install();
    // The stored value is a zero-based index, so 0 and 1 are levels 1 and 2. These requests come
    // before the SDK start and must leave nothing behind that shows a banner once it has loaded.
    for (int highest : {0, 1}) {
        StatusManager::SetHighestLevelIndex(highest);
        Ads().ShowBanner();
    }
    BootAndLoad();
    EXPECT_EQ(CountOf("showBanner"), 0u) << "levels 1 and 2 show no banner";
    EXPECT_FALSE(overlay->BannerShowing());

    // Index 2 is the third level, the first at which the rule lets the banner through.
    StatusManager::SetHighestLevelIndex(2);
    Ads().ShowBanner();
    EXPECT_EQ(CountOf("showBanner"), 1u);
    EXPECT_TRUE(overlay->BannerShowing());
    for (const auto& name : AdManager::BannerBlockingScreens) {
        Panel* screen = OpenScreen(std::string(name));
        // Counts are taken anew for each screen because the calls of earlier rounds add up. A
        // blocked request does more than skip the show: it sends one hideBanner, which removes a
        // banner that is already up.
        const size_t shows = CountOf("showBanner"), hides = CountOf("hideBanner");
        Ads().ShowBanner();
        EXPECT_EQ(CountOf("showBanner"), shows) << name;
        EXPECT_EQ(CountOf("hideBanner"), hides + 1) << name;
        EXPECT_FALSE(overlay->BannerShowing()) << name;
        screen->Close(true);
        // NamedScreen does nothing when it closes, so after this frame the test asks the rule
        // again itself.
        Step();
        Ads().ShowBanner();
        EXPECT_TRUE(overlay->BannerShowing()) << name;
    }
    // A screen that is closing no longer blocks: the preload screen shows the banner as it goes.
    Panel* preload = OpenScreen<ClosingScreen>("PanelPreload");
    Ads().ShowBanner();
    EXPECT_FALSE(overlay->BannerShowing());
    preload->Close(true);
    // No frame passes between Close and this check, so the banner can only have come from the
    // request made in OnClose.
    EXPECT_TRUE(overlay->BannerShowing());
}

TEST_F(AdPlacement, InterstitialsStartPastTheRemoteLevelAndAreReportedWhenNotReady) {
    auto config = Quick();
    // With no interstitial ever filled, a request that passes the level gate ends in a NotReady
    // report. That makes the report a sign of whether the gate let the request through.
    config.FillRate.Interstitial = 0;
    Install(config);
    BootAndLoad();
    StatusManager::SetHighestLevelIndex(2);
    Ads().ShowInterstitial(InterstitialType::GameComplete);
    EXPECT_EQ(CountOf("reportShowAdLimitedByClient"), 0u) << "no interstitial and nothing reported";
    EXPECT_EQ(Ads().InterstitialTypeRequested(), InterstitialType::None);

    // Index 3 passes while no remote value is set. The requested type is recorded even though
    // nothing is shown, and the second request replaces the first, hence GameRePlay below.
    StatusManager::SetHighestLevelIndex(3);
    Ads().ShowInterstitial(InterstitialType::GameComplete);
    Ads().ShowInterstitial(InterstitialType::GameRePlay);
    EXPECT_EQ(ArgsOf("reportShowAdLimitedByClient"),
              (std::vector<Json>{Json::array({Ids().MaxInterstitialId, "NotReady", "GameComplete"}),
                                 Json::array({Ids().MaxInterstitialId, "NotReady", "GameRePlay"})}));
    EXPECT_FALSE(Ads().AddShow());
    EXPECT_EQ(Ads().InterstitialTypeRequested(), InterstitialType::GameRePlay);

    // The highest index must be greater than the remote value, not equal to it: with 5 set, index
    // 5 is held back although index 3 passed before. The value is read at the request, so no
    // restart is needed.
    sdk->remoteValues["interstitial_ad_scene"] = "5";
    StatusManager::SetHighestLevelIndex(5);
    Ads().ShowInterstitial(InterstitialType::GameComplete);
    EXPECT_EQ(CountOf("reportShowAdLimitedByClient"), 2u) << "the remote level moves the gate";
}

TEST_F(AdPlacement, AnInterstitialIsClosedThroughItsCloseButtonAndAnnouncedAfterwards) {
    Install();
    BootAndLoad();
    StatusManager::SetHighestLevelIndex(3);
    std::vector<std::string> closes;
    AdManager::InterstitialCloseCallBack.Add([&](const std::string& id) { closes.push_back(id); });
    ASSERT_TRUE(Ads().InterstitialLoaded());
    Ads().ShowInterstitial(InterstitialType::GameRePlay);
    // AddShow rises with the request itself, before the ad has drawn a frame. The show event and
    // the muting are checked after the next Step.
    EXPECT_TRUE(Ads().AddShow());
    EXPECT_EQ(ArgsOf("showInterstitial"),
              std::vector<Json>{Json::array({Ids().MaxInterstitialId, "GameRePlay"})});
    Step();
    EXPECT_EQ(AdjustCount("Ad_total_interstitial_show"), 1u);
    ASSERT_NE(FullScreenAd(), nullptr);
    EXPECT_FALSE(audio.enabled) << "muted while a full-screen ad is up";

    EXPECT_EQ(AdLayerNode("BtnAdClose"), nullptr) << "no close button at first";
    Input::Instance().QueueBack();
    Step(2);
    EXPECT_NE(FullScreenAd(), nullptr) << "nor does the back key close it yet";
    // The close button appears after 3 s; until then neither a tap nor the back key has a way to
    // end the ad.
    StepSeconds(3);
    TapAdClose();
    EXPECT_EQ(FullScreenAd(), nullptr);
    EXPECT_TRUE(audio.enabled);
    // Closing has two stages. The tap removes the ad, restores the sound and clears the requested
    // type at once; the close callback and the fall of AddShow follow some frames later, so code
    // waiting on AddShow must not take the tap as the end.
    EXPECT_EQ(Ads().InterstitialTypeRequested(), InterstitialType::None);
    EXPECT_TRUE(Ads().AddShow()) << "until the close is announced";
    ASSERT_TRUE(StepUntil([&] { return !closes.empty(); }));
    EXPECT_EQ(closes, std::vector<std::string>{Ids().MaxInterstitialId});
    EXPECT_FALSE(Ads().AddShow());
    // A little more than the 1 s a load takes, so the load begun by the close has finished.
    StepSeconds(1.1f);
    EXPECT_TRUE(Ads().InterstitialLoaded()) << "the next one is loaded after the close";
}

TEST_F(AdPlacement, TheBackKeyClosesAnInterstitialOnceItHasItsCloseButton) {
    Install();
    BootAndLoad();
    StatusManager::SetHighestLevelIndex(3);
    Ads().ShowInterstitial(InterstitialType::GameComplete);
    // Just past the 3 s at which the close button appears; the back key follows the same condition
    // as the button.
    StepSeconds(3.1f);
    Input::Instance().QueueBack();
    Step(2);
    EXPECT_EQ(FullScreenAd(), nullptr);
    EXPECT_EQ(Events().back(), "OnInterstitialClosedCallback");
}

TEST_F(AdPlacement, AnInterstitialThatFailsToDisplayLeavesAddShowUntilTheNextClose) {
    auto config = Quick();
    // Makes the first show fail after a successful load, so the request gets past every check and
    // fails only at display.
    config.DisplayFailures = 1;
    Install(config);
    BootAndLoad();
    StatusManager::SetHighestLevelIndex(3);
    Ads().ShowInterstitial(InterstitialType::GameComplete);
    Step(2);
    EXPECT_EQ(FullScreenAd(), nullptr);
    EXPECT_EQ(Events().back(), "OnInterstitialDisplayFailedCallback");
    EXPECT_TRUE(Ads().AddShow());
    // The show event is tied to the ad really being displayed, not to the request, so a failed
    // display adds nothing to the count.
    EXPECT_EQ(AdjustCount("Ad_total_interstitial_show"), 0u);
}

TEST_F(AdPlacement, ARewardedVideoClosedBeforeItsEndEarnsNothing) {
    Install();
    BootAndLoad();
    std::vector<std::string> order;
    // The event handler and the completion below write to the same vector, which is how their
    // order is checked: the check event comes first, then the answer.
    EventBus::Register<GEvent_Ad_Rewarded_Check>(
        this, 1, [&](const GEvent_Ad_Rewarded_Check&) { order.push_back("check"); });
    std::vector<std::string> closes;
    AdManager::RewardedCloseCallBack.Add([&](const std::string& id) { closes.push_back(id); });
    int gotten = 0;
    AdManager::RewardedGottenCallBack.Add([&](bool) { ++gotten; });

    ASSERT_TRUE(Ads().RewardedVideoLoaded());
    Ads().ShowRewardVideo(RewardedVideoType::GameAddTube,
                          [&](bool rewarded) { order.push_back(rewarded ? "rewarded" : "not rewarded"); });
    EXPECT_TRUE(Ads().AddShow());
    EXPECT_EQ(ArgsOf("showRv"), std::vector<Json>{Json::array({Ids().MaxRewardedId, "GameAddTube"})});
    // The click and show events are counted at the request, while the showing event waits for the
    // frame in which the video is up.
    EXPECT_EQ(AdjustCount("Ad_rewarded_video_click"), 1u);
    EXPECT_EQ(AdjustCount("Ad_rewarded_video_show"), 1u);
    Step();
    EXPECT_EQ(AdjustCount("Ad_rewarded_video_showing"), 1u);
    // A video runs for 4 s, so after 2 s the countdown still has 2 s to go.
    StepSeconds(2);
    Node* countdown = AdLayerNode("TextAdCountdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->GetComponent<Text>()->GetText(), "Reward in 2 s");
    Input::Instance().QueueBack();
    Step(2);
    ASSERT_NE(FullScreenAd(), nullptr) << "the back key does not skip a video";

    TapAdClose();
    // The answer comes within the tap, without another frame. An early close still answers, with
    // false, so the caller is not left waiting; only the callback for an earned reward stays
    // silent.
    EXPECT_EQ(order, (std::vector<std::string>{"check", "not rewarded"}));
    EXPECT_EQ(gotten, 0);
    EXPECT_EQ(AdjustCount("Ad_rewarded_video_end"), 1u);
    EXPECT_TRUE(Ads().AddShow());
    // As with interstitials, the close is announced later than the answer, and AddShow falls only
    // with that announcement.
    ASSERT_TRUE(StepUntil([&] { return !closes.empty(); }));
    EXPECT_FALSE(Ads().AddShow());
    EXPECT_EQ(closes, std::vector<std::string>{Ids().MaxRewardedId});
    // The handler refers to locals of this test, so it must be gone before they are.
    EventBus::UnRegister<GEvent_Ad_Rewarded_Check>(this, 1);
}

TEST_F(AdPlacement, ARewardedVideoWatchedToItsEndEarnsTheRewardOnce) {
    Install();
    BootAndLoad();
    int gotten = 0;
    AdManager::RewardedGottenCallBack.Add([&](bool) { ++gotten; });
    std::vector<bool> answers;
    Ads().ShowRewardVideo(RewardedVideoType::Undo, [&](bool rewarded) { answers.push_back(rewarded); });
    // Passes the 4 s end of the video. The reward callback fires at that point, while the
    // completion is held until the player leaves the end card.
    StepSeconds(4.1f);
    EXPECT_EQ(gotten, 1);
    EXPECT_TRUE(answers.empty()) << "the answer comes when the player closes the video";
    ASSERT_NE(AdLayerNode("AdEndCard"), nullptr);
    EXPECT_FALSE(audio.enabled);
    Input::Instance().QueueBack();  // now the back key closes it
    Step(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(audio.enabled);
    // Extra time for the later close announcement to arrive, which must not call the completion a
    // second time.
    StepSeconds(2);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdPlacement, NoVideoNoAnswerAndAFailedDisplayNoAnswerEither) {
    auto config = Quick();
    // The single failure is spent by the second request. The first is turned away before the start
    // and never reaches the plugin, which is why showRv is counted once below.
    config.DisplayFailures = 1;
    Install(config);
    std::vector<bool> answers;
    auto answer = [&](bool r) { answers.push_back(r); };
    Ads().ShowRewardVideo(RewardedVideoType::Undo, answer);  // before the start
    BootAndLoad();
    Ads().ShowRewardVideo(RewardedVideoType::Undo, answer);  // fails to display
    StepSeconds(1.5f);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(Ads().AddShow());
    EXPECT_EQ(CountOf("showRv"), 1u);
    // The failure used the video up; the next one loads and plays.
    Ads().LoadRewardVideo();
    StepSeconds(1.1f);
    Ads().ShowRewardVideo(RewardedVideoType::Undo, answer);
    StepSeconds(4.2f);
    TapAdClose();
    // Three requests were made with the same completion and one answer came: neither the refused
    // request nor the failed one is answered late by this close.
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// Failed loads: a video that does not come is announced all the same (the rewarded buttons look
// again and stay off), a banner that does not come shows nothing, and no video means no answer.
TEST_F(AdPlacement, FailedLoadsAreAnnouncedAndShowNothing) {
    auto config = Quick();
    config.FillRate.Rewarded = 0;
    config.FillRate.Banner = 0;
    Install(config);
    // Past the banner and MREC levels, so what keeps the banner away here is the failed load and
    // not the level gate.
    StatusManager::SetHighestLevelIndex(5);
    int announced = 0;
    EventBus::Register<GEvent_Ad_Rewarded_Video_Loaded>(
        this, 1, [&](const GEvent_Ad_Rewarded_Video_Loaded&) { ++announced; });
    BootAndLoad();
    // A lower bound, because the load sequence may ask for a failed video again and each failure
    // is announced.
    EXPECT_GE(announced, 1) << "the failed video load is announced";
    EXPECT_FALSE(Ads().RewardedVideoLoaded());
    EXPECT_FALSE(Ads().BannerLoaded());
    EXPECT_GE(CountOf("showBanner"), 1u) << "the failed banner asks the rule again";
    EXPECT_FALSE(overlay->BannerShowing()) << "but there is no banner to show";
    std::vector<bool> answers;
    Ads().ShowRewardVideo(RewardedVideoType::GameAddTube, [&](bool r) { answers.push_back(r); });
    StepSeconds(2);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(Ads().AddShow());
    EXPECT_EQ(CountOf("showRv"), 0u);
    // The handler counts into a local, so it may not outlive the test.
    EventBus::UnRegister<GEvent_Ad_Rewarded_Video_Loaded>(this, 1);
}

TEST_F(AdPlacement, TheMrecShowsFromTheFourthLevelWhenLoaded) {
    Install();
    int loaded = 0;
    EventBus::Register<GEvent_Ad_Mrec_Loaded>(this, 1, [&](const GEvent_Ad_Mrec_Loaded&) { ++loaded; });
    BootAndLoad();
    EXPECT_EQ(loaded, 1);
    // The MREC is already loaded here, so only the level holds it back: index 2 is refused and
    // index 3, the fourth level, is let through.
    StatusManager::SetHighestLevelIndex(2);
    Ads().ShowMrec();
    EXPECT_FALSE(Ads().MrecShowing());
    StatusManager::SetHighestLevelIndex(3);
    Ads().ShowMrec();
    EXPECT_TRUE(Ads().MrecShowing());
    EXPECT_TRUE(overlay->MrecShowing());
    Node* card = AdLayerNode("HouseAdMrec");
    ASSERT_NE(card, nullptr);
    // The tap goes through the card on the ad layer, which shows that the click travels back over
    // the bridge as an event.
    Tap(*card);
    EXPECT_EQ(Events().back(), "OnMRecClickedCallback");
    Ads().HideMrec();
    EXPECT_FALSE(Ads().MrecShowing());
    EXPECT_FALSE(overlay->MrecShowing());
    EventBus::UnRegister<GEvent_Ad_Mrec_Loaded>(this, 1);
}

TEST_F(AdPlacement, TheOpenAppAdComesThroughTheSameOverlay) {
    // This test replaces the fixture's installation with the complete desktop one, which brings
    // its own overlay; the fixture's overlay is dropped and the new one is reached through
    // installed. The audio is set again so that muting can still be read from the fixture.
    test::ResetNativeBridges();
    auto installed = DesktopAds::Install(folder);
    plugin = installed;
    overlay.reset();
    SoundManager::SetAudio(&audio);
    StatusManager::SetADSDK_DELAY_TIME(5);
    Ads().InitSDK();
    StepSeconds(5.3f);
    // The open-app ad loads on its own schedule, so the test waits for it to be ready instead of
    // counting seconds.
    ASSERT_TRUE(StepUntil([] { return BrioManager::Instance().openAdIsReady(); }));
    StatusManager::SetHighestLevelIndex(4);
    Ads().openAdShow();
    Step(2);
    ASSERT_NE(FullScreenAd(), nullptr);
    EXPECT_TRUE(Ads().AddShow());
    EXPECT_FALSE(audio.enabled);
    TapAdClose();
    Step(2);
    EXPECT_EQ(FullScreenAd(), nullptr);
    EXPECT_FALSE(Ads().AddShow());
    EXPECT_TRUE(audio.enabled);
    // Index 4 is past the banner level, so nothing but the full-screen ad stood in the banner's
    // way.
    EXPECT_TRUE(installed->Overlay().BannerShowing()) << "the banner comes back when the open-app ad goes";
}

TEST_F(AdPlacement, WithAdsOffTheSdkNeverStarts) {
    AdConfigSettings settings;
    settings.AdsEnabled = false;
    AdConfig::ApplySettings(settings);
    Install();
    test::CapturedLog lines;
    Ads().InitSDK();
    // Longer than 20 s, the longest wait a short stored delay can lead to. The same wait after the
    // fetch covers a timer begun by that event, and each of the two chances to start leaves one
    // log line.
    StepSeconds(25);
    EventBus::Send<GEvent_Firebase_FetchSuccess>();
    StepSeconds(25);
    EXPECT_FALSE(Ads().IsSDKInited());
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(lines.With("ads are off").size(), 2u);
}

}  // namespace
}  // namespace flasko
