// The desktop ad plugin through the game's binding: loads answered after their delay as the
// settings say, the other mediation's units refused, retries, destroys, the plugin's remote
// values, consent, the banner on screen and its refresh, and what the plugin records.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdTypes.h"
#include "ads/ZyAdSdk.h"
#include "ads/ZyAdjustTokens.h"
#include "ads/ZySdkAndroid.h"
#include "control/AutoPlayer.h"
#include "engine/Resources.h"
#include "platform/zyad/HouseAdArt.h"
#include "platform/zyad/HouseAdInline.h"
#include "support/AdFixture.h"

namespace flasko {
namespace {

using Json = nlohmann::json;

// Tests here call Install first, and Start after it when a case needs an initialised SDK. Time
// moves only as far as the steps ask, so delays are pinned by stepping just short of them and then
// just past them.
class DesktopAdPluginTest : public test::AdFixture {
protected:
    ZySdkAndroid& Sdk() { return ZySdkAndroid::Instance(); }
    // Steps slightly beyond StartSeconds, so that initialisation has finished when it returns. The
    // ASSERT ends only this helper and not the calling test, though the failure is still recorded.
    void Start(Mediation mediation = Mediation::Max) {
        Sdk().InitializeSdk(mediation);
        StepSeconds(DesktopAdPlugin::StartSeconds + 0.05f);
        ASSERT_TRUE(Sdk().IsSdkInitialized());
    }
    // The events of one unit, as "type" or "type:error".
    std::vector<std::string> EventsOf(const std::string& id) const {
        // Keeps the order of the record, so a test can compare whole sequences or look only at the
        // last entry. Lines without an "event" and events of other units are passed over.
        std::vector<std::string> list;
        for (const auto& line : Record()) {
            if (!line.contains("event") || line["event"].value("ad_id", "") != id) continue;
            const auto& e = line["event"];
            list.push_back(e["type"].get<std::string>() +
                           (e.contains("error") ? ":" + e["error"].get<std::string>() : ""));
        }
        return list;
    }
    // Belongs to Max, the mediation Start picks by default, so its loads are not refused as the
    // other mediation's.
    const std::string rv = "2fd835a0c6e1b94a";
};

TEST_F(DesktopAdPluginTest, ALoadIsAnsweredAfterItsDelayAsTheSettingsSay) {
    auto config = Quick();
    // Only loads made once the SDK is up use these failures. The load before Start fails for its
    // own reason and leaves both for the loop.
    config.FailNextLoads = 2;
    Install(config);
    Sdk().LoadRv(rv, std::nullopt);
    Step();
    Start();
    // Each pass checks at 0.9 s that nothing has been answered and moves on to 1.1 s, past the
    // delay. Passes one and two use up the two set failures, and the third loads.
    for (int i = 0; i < 3; ++i) {
        Sdk().LoadRv(rv, std::nullopt);
        StepSeconds(0.9f);
        EXPECT_FALSE(Sdk().IsRvReady(rv));
        StepSeconds(0.2f);
    }
    EXPECT_TRUE(Sdk().IsRvReady(rv));
    EXPECT_EQ(EventsOf(rv),
              (std::vector<std::string>{"OnRvLoadFailedCallback:the ad SDK is not initialised",
                                        "OnRvLoadFailedCallback:the load was set to fail (fail_next_loads)",
                                        "OnRvLoadFailedCallback:the load was set to fail (fail_next_loads)",
                                        "OnRvLoadedCallback"}));
    // A loaded unit asked again answers at once; one in flight is not asked twice.
    Sdk().LoadRv(rv, std::nullopt);
    // A single step is enough because the unit is already loaded. The fifth event is this repeated
    // answer, after three failures and one load.
    Step();
    EXPECT_EQ(EventsOf(rv).back(), "OnRvLoadedCallback");
    EXPECT_EQ(EventsOf(rv).size(), 5u);
    // Counts just the three requests of the loop: neither the one refused before the start nor the
    // one answered from the loaded unit adds to it.
    EXPECT_EQ(plugin->FindUnit(rv)->Loads, 3);
}

TEST_F(DesktopAdPluginTest, TheFillRateDecidesWhatFillsAndTheOtherMediationsUnitsNeverDo) {
    auto config = Quick();
    // Only interstitials are starved. The rewarded unit below therefore fails because of its
    // mediation and not for lack of fill, which its error text confirms.
    config.FillRate.Interstitial = 0;
    Install(config);
    Start();
    Sdk().LoadInterstitial(Ids().MaxInterstitialId, std::nullopt);
    Sdk().LoadInterstitial(Ids().AdmobInterstitialId, std::nullopt);
    Sdk().LoadRv(Ids().AdmobRewardedId, std::nullopt);
    StepSeconds(1.1f);
    EXPECT_EQ(EventsOf(Ids().MaxInterstitialId),
              std::vector<std::string>{"OnInterstitialLoadFailedCallback:no fill"});
    EXPECT_EQ(EventsOf(Ids().AdmobRewardedId),
              std::vector<std::string>{"OnRvLoadFailedCallback:the ad unit belongs to the other mediation"});
    EXPECT_EQ(Sdk().GetMediation(), Mediation::Max);
}

TEST_F(DesktopAdPluginTest, AFailedLoadIsTriedAgainWhenAskedToAndADestroyCancelsAnAnswer) {
    auto config = Quick();
    config.FillRate.Rewarded = 0;
    Install(config);
    Start();
    Sdk().SetRVReloadAfterFailed(rv, true);
    Sdk().LoadRv(rv, std::nullopt);
    // Room for the first answer at about 1 s, the wait of RetrySeconds and the second attempt, but
    // not for a second wait. That is why the count is exactly 2.
    StepSeconds(1.1f + static_cast<float>(DesktopAdPlugin::RetrySeconds) + 1);
    EXPECT_EQ(plugin->FindUnit(rv)->Loads, 2);

    const std::string banner = Ids().MaxBannerId;
    Sdk().LoadBanner(banner, AdPosition::BottomCenter, std::nullopt);
    // Destroyed before any time has passed, so the answer is still pending. Stepping beyond the
    // delay shows that it was dropped and not merely late.
    Sdk().DestroyBanner(banner);
    StepSeconds(1.1f);
    EXPECT_TRUE(EventsOf(banner).empty());
    EXPECT_EQ(plugin->FindUnit(banner), nullptr);
}

TEST_F(DesktopAdPluginTest, ItsRemoteValuesComeFromTheSettingsThenTheGamesRemoteConfig) {
    auto config = Quick();
    config.Mediation = Mediation::Admob;
    config.RemoteConfig = {
        {"adsdk_enable_mrec", false}, {"a_number", 4}, {"a_text", "hi"}, {"a_double", 0.5}};
    Install(config);
    // Given as text, as remote config values are, and read back as a bool. The key is absent from
    // the settings above, so the lookup has to go on to the game's values.
    sdk->remoteValues["adsdk_enable_banner"] = "false";
    // The 1 cannot be the fallback, which is 0. The test sets no such key, only the Admob
    // mediation.
    EXPECT_EQ(Sdk().GetRcInt("ad_md_style", 0), 1);
    EXPECT_FALSE(Sdk().GetRcBool("adsdk_enable_mrec", true));
    // The defaults in these reads differ from the expected values, so a lookup that found nothing
    // would fail the check. The rewarded key below is set nowhere in this test and shows the
    // default coming through.
    EXPECT_FALSE(Sdk().GetRcBool("adsdk_enable_banner", true));
    EXPECT_TRUE(Sdk().GetRcBool("adsdk_enable_rewarded", true));
    EXPECT_EQ(Sdk().GetRcInt("a_number", 1), 4);
    EXPECT_EQ(Sdk().GetRcInt("a_text", 1), 1) << "a value of another type reads as the default";
    EXPECT_EQ(Sdk().GetRcString("a_text", "x"), "hi");
    EXPECT_EQ(Sdk().GetRcDouble("a_double", 2), 0.5);
    EXPECT_EQ(Sdk().GetRcString("missing", "fallback"), "fallback");
}

TEST_F(DesktopAdPluginTest, ConsentIsCheckedAndAskedWhereTheLawApplies) {
    Install();
    EXPECT_FALSE(Sdk().ShowConsentDialog(true)) << "no form where no consent law applies";
    // Drops the first plugin before installing one with other settings. The callbacks are added
    // after this, so they belong to the second round.
    test::ResetNativeBridges();
    auto config = Quick();
    config.SubjectToGdpr = true;
    Install(config);
    std::vector<bool> results;
    ZySdkCallbacks::Instance().OnConsentCheckResultEvent.Add(
        [&](bool subject) { results.push_back(subject); });
    int dismissed = 0;
    ZySdkCallbacks::Instance().OnConsentDialogDismissEvent.Add([&] { ++dismissed; });
    Sdk().InitConsentManager(GdprTool::GoogleUmp, "https://example.test/privacy");
    // The result of the check comes by callback after a short delay, not from the call itself.
    StepSeconds(0.3f);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(Sdk().IsSubjectToGdpr());

    // With false the form opens only while no answer is stored; with true it opens again even
    // after one. The refusal further down and the reopening after it show both.
    ASSERT_TRUE(Sdk().ShowConsentDialog(false));
    Node* yes = AdLayerNode("BtnAdConsent");
    ASSERT_NE(yes, nullptr);
    Tap(*yes);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(plugin->UserConsent(), std::optional<bool>(true));
    EXPECT_FALSE(Sdk().ShowConsentDialog(false)) << "answered already";
    ASSERT_TRUE(Sdk().ShowConsentDialog(true));
    // Back closes the form without a choice. The dismissal is still announced, but the earlier
    // answer must survive it.
    Input::Instance().QueueBack();
    Step(2);
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(plugin->UserConsent(), std::optional<bool>(true)) << "dismissed without an answer";
    Sdk().SetHasUserConsent(false);
    EXPECT_EQ(plugin->UserConsent(), std::optional<bool>(false));
}

TEST_F(DesktopAdPluginTest, TheBannerSitsAtTheBottomOnceLoadedAndRefreshesItself) {
    Install();
    Start();
    const std::string banner = Ids().MaxBannerId;
    Sdk().ShowBanner(banner, std::nullopt);  // asked before it has loaded
    Sdk().LoadBanner(banner, AdPosition::BottomCenter, std::nullopt);
    // The early show request is remembered, not refused: no second ShowBanner follows, and the
    // strip appears once the load is answered.
    EXPECT_FALSE(overlay->BannerShowing());
    StepSeconds(1.1f);
    ASSERT_TRUE(overlay->BannerShowing());
    Node* node = AdLayerNode(std::string(HouseAdBanner::TemplateName));
    ASSERT_NE(node, nullptr);
    const Rect canvas = Canvas::Instance().Root().WorldBounds();
    const Rect strip = node->WorldBounds();
    // World y grows upwards, so a strip whose y equals the canvas's y rests on the bottom edge.
    EXPECT_NEAR(strip.y, canvas.y, 0.5f) << "at the bottom of the screen";
    EXPECT_NEAR(strip.h, HouseAdBanner::Height, 0.5f);
    EXPECT_NEAR(strip.w, HouseAdBanner::Width, 0.5f);

    Tap(*node);
    EXPECT_EQ(EventsOf(banner).back(), "OnBannerClickedCallback");
    // One refresh interval plus about a second for the load it starts. The click was the last
    // event before this, so a loaded event at the end can only come from the refresh.
    StepSeconds(static_cast<float>(DesktopAdPlugin::RefreshSeconds) + 1.2f);
    EXPECT_EQ(EventsOf(banner).back(), "OnBannerLoadedCallback");
    EXPECT_EQ(plugin->FindUnit(banner)->Loads, 2);
    Sdk().EnableBannerAutoRefresh(banner, false);
    // The same wait again, now with refreshing off: the count has to stay at 2.
    StepSeconds(static_cast<float>(DesktopAdPlugin::RefreshSeconds) + 1.2f);
    EXPECT_EQ(plugin->FindUnit(banner)->Loads, 2);

    Sdk().HideBanner(banner);
    EXPECT_FALSE(overlay->BannerShowing());
}

TEST_F(DesktopAdPluginTest, ReportsTokensAndEventsAreKeptInTheRecord) {
    Install();
    Start();
    ZyAdjustTokens::Builder builder;
    builder.TokenOfTop10("a").TokenOfTop20("b").TokenOfTop30("c").TokenOfTop40("d").TokenOfTop50("e");
    builder.TokenOfTop60("f").TokenOfADImpressionRevenue("g").TokenOfTotalAdsRevenue001("h");
    builder.TokenOfTotalAdsRevenueM("m").TokenOfTotalAdsRevenueN("n");
    ZyAdSdk::SetAdjustTokens(builder.Build());
    EXPECT_EQ(plugin->AdjustTokens().at("tokenOfTop10"), "a");
    // This token is never given to the builder, yet its key has to reach the plugin, since at()
    // would throw for a missing one.
    EXPECT_EQ(plugin->AdjustTokens().at("tokenOfTotalAdsRevenueFB"), "");
    EXPECT_EQ(plugin->AdjustTokens().at("tokenOfTotalAdsRevenueN"), "n");

    // One parameter of each accepted kind. The shifted value, 1099511627776, does not fit in 32
    // bits and would show any narrowing, and 0.5 is exact in both float and double, so the
    // comparison can be strict.
    ZyAdSdk::TrackEvent(
        "level_up",
        AnalyticParams{{"lv", 3}, {"mode", "classic"}, {"big", int64_t{1} << 40}, {"f", 0.5f}, {"on", true}});
    // Without parameters the plugin receives the name alone, not the name and an empty object.
    ZyAdSdk::TrackEvent("plain", {});
    EXPECT_EQ(
        ArgsOf("trackEvent"),
        (std::vector<Json>{
            Json::array(
                {"level_up",
                 {{"lv", 3}, {"mode", "classic"}, {"big", int64_t{1} << 40}, {"f", 0.5}, {"on", true}}}),
            Json::array({"plain"})}));
    // An enum is not an accepted parameter type. The exception has to come before the plugin is
    // called, so the count stays at the two events above.
    EXPECT_THROW(ZyAdSdk::TrackEvent("typed", AnalyticParams{{"type", RewardedVideoType::Undo}}),
                 std::invalid_argument);
    EXPECT_EQ(CountOf("trackEvent"), 2u) << "nothing of a refused event reaches the plugin";

    ZyAdSdk::SetGameLevel(12);
    ZyAdSdk::SetIsLogTaEvent(true);
    EXPECT_TRUE(ZyAdSdk::IsLogTaEvent());
    EXPECT_EQ(ZyAdSdk::GetSdkVersion(), DesktopAdPlugin::SdkVersion);
    EXPECT_EQ(ZyAdSdk::GetFrequencyOfEvent(CountedEvent::Top10), 0);
    EXPECT_EQ(ArgsOf("setGameLevel"), std::vector<Json>{Json::array({12})});
}

TEST_F(DesktopAdPluginTest, AnImpressionAddsToTheLifetimeAdValue) {
    Install();
    Start();
    Sdk().LoadRv(rv, std::nullopt);
    StepSeconds(1.1f);
    // Loading alone earns nothing; the value grows once the ad has been shown.
    EXPECT_EQ(Sdk().GetLtAdValue(), 0);
    Sdk().ShowRv(rv, std::string("Undo"));
    Step();
    EXPECT_GT(Sdk().GetLtAdValue(), 0);
    EXPECT_EQ(EventsOf(rv), (std::vector<std::string>{"OnRvLoadedCallback", "OnRvOpenedCallback",
                                                      "OnRvDisplayedCallback"}));
    // The first ad is still up and has used the loaded one, so this request fails at once, without
    // a step.
    Sdk().ShowRv(rv, std::string("Undo"));
    EXPECT_EQ(EventsOf(rv).back(), "OnRvDisplayFailedCallback:the ad is not ready")
        << "one showing at a time";
}

TEST(HouseAdArt, EverySpriteIsPackagedAndTheBotKnowsTheCloseButton) {
    for (std::string_view name : HouseAdArt::All)
        EXPECT_TRUE(std::filesystem::exists(Resources::FilePath("sprites/" + std::string(name) + ".svg")))
            << name;
    // The bot finds the button by name, so renaming it on one side only would leave it unable to
    // close ads.
    EXPECT_EQ(AutoPlayer::AdCloseButton, HouseAdArt::CloseButtonName);
}

}  // namespace
}  // namespace flasko
