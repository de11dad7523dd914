// The format handler against the desktop ad plugin, stepped frame by frame: the start and the
// first loads (banners first, the rest once after the first banner result), the mediation's
// units, the load rules, the event relays and the rewarded completion.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/AdConfig.h"
#include "ads/ZyAdHandler.h"
#include "support/AdFixture.h"

namespace flasko {
namespace {

using Json = nlohmann::json;

// Talks to ZyAdHandler directly, without AdManager and its start delay, so StartHandler takes
// effect at once and the load order can be read from the plugin's recorded calls.
class ZyAdHandlerTest : public test::AdFixture {
protected:
    // Keeps, in order, the calls whose names begin with load. A search from the right limited to
    // position 0 can match only at the very start, so loadRv is kept and
    // initializeSdkWithMediation is dropped.
    static std::vector<std::string> Loads(const std::vector<std::string>& calls) {
        std::vector<std::string> loads;
        for (const auto& c : calls)
            if (c.rfind("load", 0) == 0) loads.push_back(c);
        return loads;
    }
    ZyAdHandler& Ads() { return ZyAdHandler::Instance(); }
};

TEST_F(ZyAdHandlerTest, StartsWithTheBannersAndLoadsTheRestOnceTheFirstBannerAnswers) {
    auto config = Quick();
    // A slow load opens a clear gap between the start and the first banner answer, in which no
    // other format may be asked for.
    config.LoadSeconds = 3;
    Install(config);
    StartHandler();
    ASSERT_TRUE(Ads().Initialized());
    EXPECT_EQ(ArgsOf("initializeSdkWithMediation"), std::vector<Json>{Json::array({0})});
    // The other mediation's units go first, then only the banner loads.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"initializeSdkWithMediation", "destroyBanner", "destroyMRec",
                                                 "destroyInterstitial", "destroyRv", "loadBanner"}));
    // MAX is the current mediation here, so the units destroyed are the AdMob ones; with the AdMob
    // style the roles are swapped.
    EXPECT_EQ(ArgsOf("destroyBanner")[0][0], Ids().AdmobBannerId);
    EXPECT_EQ(ArgsOf("loadBanner")[0], Json::array({Ids().MaxBannerId, 0, nullptr}));
    EXPECT_EQ(Ads().Status(Ids().MaxBannerId), LoadAdStatus::Loading);

    // The two steps stand on either side of the 3 s load: at 2.9 s only the banner has been asked
    // for, at 3.1 s it has answered and the other three follow.
    StepSeconds(2.9f);
    EXPECT_EQ(Loads(Calls()), std::vector<std::string>{"loadBanner"});
    StepSeconds(0.2f);
    EXPECT_EQ(Ads().Status(Ids().MaxBannerId), LoadAdStatus::Success);
    EXPECT_EQ(Loads(Calls()),
              (std::vector<std::string>{"loadBanner", "loadMRec", "loadInterstitial", "loadRv"}));
    EXPECT_EQ(ArgsOf("loadRv")[0], Json::array({Ids().MaxRewardedId, nullptr}));

    // A later banner answer (a refresh) does not load the others again.
    ZySdkCallbacks::Instance().OnZyCallback(
        Json({{"type", "OnBannerLoadedCallback"}, {"ad_id", Ids().MaxBannerId}}).dump());
    // Outlasts the 3 s that the other loads take, so a repeated request would be counted and the
    // first ones are complete.
    StepSeconds(3.5f);
    EXPECT_EQ(CountOf("loadRv"), 1u);
    EXPECT_TRUE(Ads().IsAdLoaded(AdType::RewardedVideo::MainRewarded));
    EXPECT_TRUE(Ads().IsAdLoaded(AdType::Interstitial::Default));
    EXPECT_TRUE(Ads().IsAdLoaded(AdType::MRec::Default));
}

TEST_F(ZyAdHandlerTest, AFailedBannerStillStartsTheOtherLoadsOnce) {
    auto config = Quick();
    // The one failure falls on the banner because it is the first load asked for; the loads after
    // it are not affected.
    config.FailNextLoads = 1;
    Install(config);
    std::vector<std::string> failures;
    Ads().BannerLoadedFailedCallBack.Add(
        [&](const std::string& id, const std::string& error) { failures.push_back(id + ":" + error); });
    StartHandler();
    StepSeconds(1.1f);
    EXPECT_EQ(failures,
              std::vector<std::string>{Ids().MaxBannerId + ":the load was set to fail (fail_next_loads)"});
    EXPECT_EQ(Ads().Status(Ids().MaxBannerId), LoadAdStatus::Failed);
    // The order is the same as after a success: any first banner result releases the other
    // formats, so a failed banner does not hold them back.
    EXPECT_EQ(Loads(Calls()),
              (std::vector<std::string>{"loadBanner", "loadMRec", "loadInterstitial", "loadRv"}));
    // A second banner failure, sent by hand, must find the other loads already released and leave
    // their counts alone.
    ZySdkCallbacks::Instance().OnZyCallback(
        Json({{"type", "OnBannerLoadFailedCallback"}, {"ad_id", Ids().MaxBannerId}, {"error", "again"}})
            .dump());
    Step();
    EXPECT_EQ(CountOf("loadInterstitial"), 1u);
}

TEST_F(ZyAdHandlerTest, WithBannersOffTheOtherFormatsLoadRightAfterTheStart) {
    auto config = Quick();
    config.RemoteConfig = {{"adsdk_enable_banner", false}};
    Install(config);
    StartHandler();
    EXPECT_FALSE(Ads().EnabledAdFormats().IsBannerEnabled());
    // With no banner there is no answer to wait for, so the other loads are already recorded
    // without stepping a frame.
    EXPECT_EQ(Loads(Calls()), (std::vector<std::string>{"loadMRec", "loadInterstitial", "loadRv"}));
}

TEST_F(ZyAdHandlerTest, TheGamesRemoteValuesServeThePluginToo) {
    // The switch comes from the game's own remote values as text, not from the plugin's
    // RemoteConfig as in the test above, and has to turn the format off just the same.
    sdk->remoteValues["adsdk_enable_rewarded"] = "false";
    Install();
    StartHandler();
    // Lets the banner answer so that the remaining formats are asked for; the interstitial count
    // then shows that this happened and only the video was left out.
    StepSeconds(1.1f);
    EXPECT_FALSE(Ads().EnabledAdFormats().IsRewardedEnabled());
    EXPECT_EQ(CountOf("loadRv"), 0u);
    EXPECT_EQ(CountOf("loadInterstitial"), 1u);
}

TEST_F(ZyAdHandlerTest, WithNoFormatEnabledTheSdkIsNeverStarted) {
    auto config = Quick();
    config.RemoteConfig = {{"adsdk_enable_banner", false},
                           {"adsdk_enable_mrec", false},
                           {"adsdk_enable_interstitial", false},
                           {"adsdk_enable_rewarded", false}};
    Install(config);
    StartHandler();
    // The handler stays uninitialized, so the later request is refused just like one made before
    // the start.
    EXPECT_FALSE(Ads().Initialized());
    EXPECT_EQ(CountOf("initializeSdkWithMediation"), 0u);
    Ads().TriggerAd(AdType::RewardedVideo::MainRewarded);
    EXPECT_EQ(CountOf("loadRv"), 0u) << "every request is refused";
}

TEST_F(ZyAdHandlerTest, WithAdsOffOnlyRewardedVideosLoad) {
    Install();
    StartHandler(false);
    // The video does not wait for a banner here: it is loaded within the start itself.
    EXPECT_EQ(Loads(Calls()), std::vector<std::string>{"loadRv"});
    StepSeconds(1.1f);
    // The limit also holds for a request made later by hand, not only for the first round of
    // loads.
    Ads().TriggerAd(AdType::Interstitial::Default);
    EXPECT_EQ(Loads(Calls()), std::vector<std::string>{"loadRv"});
}

TEST_F(ZyAdHandlerTest, TheAdMobStyleMakesTheAdMobUnitsCurrentAndDestroysTheMaxOnes) {
    auto config = Quick();
    config.Mediation = Mediation::Admob;
    Install(config);
    StartHandler();
    EXPECT_EQ(ArgsOf("initializeSdkWithMediation"), std::vector<Json>{Json::array({1})});
    EXPECT_EQ(ArgsOf("destroyBanner"), std::vector<Json>{Json::array({Ids().MaxBannerId})});
    EXPECT_EQ(ArgsOf("destroyMRec"), std::vector<Json>{Json::array({Ids().MaxMrecId})});
    EXPECT_EQ(ArgsOf("destroyInterstitial"), std::vector<Json>{Json::array({Ids().MaxInterstitialId})});
    EXPECT_EQ(ArgsOf("destroyRv"), std::vector<Json>{Json::array({Ids().MaxRewardedId})});
    EXPECT_EQ(ArgsOf("loadBanner")[0][0], Ids().AdmobBannerId);
    // One second for the banner and one for the formats it releases, with a little to spare.
    StepSeconds(2.1f);
    EXPECT_TRUE(Ads().IsAdLoaded(AdType::RewardedVideo::MainRewarded));
    // The same ad type now leads to the AdMob unit, so callers name a type and never need to know
    // the mediation. The search by id covers only the four current units, which is why the MAX id
    // gives null.
    ASSERT_EQ(AdConfig::GetAdData(AdType::RewardedVideo::MainRewarded)->Id, Ids().AdmobRewardedId);
    EXPECT_EQ(AdConfig::CurrMediationAdUnitConfigArray().size(), 4u);
    EXPECT_EQ(AdConfig::GetAdDataById(Ids().MaxRewardedId), nullptr) << "not a current unit";
}

TEST_F(ZyAdHandlerTest, RequestsBeforeTheStartAreRefused) {
    Install();
    // The refusals show themselves only as log lines, so logging is turned on before the requests
    // that are counted.
    ZyLogger::SetLogEnabled(true);
    test::CapturedLog lines;
    Ads().TriggerAd(AdType::Interstitial::Default);
    Ads().ShowAd(AdType::Banner::Default);
    Ads().SetExtraParameterForMaxAd(AdType::MRec::Default, "k", "v");
    // One line each for the load, the show and the extra parameter. Hiding and destroying before
    // the start reach the plugin no more than these do, as the empty call list at the end shows.
    EXPECT_EQ(lines.With("Debug [ZY_AD_SDK] TarnSDK not initialize,please call InitSDK first.").size(), 3u);
    EXPECT_FALSE(Ads().IsAdLoaded(AdType::Banner::Default));
    EXPECT_FALSE(Ads().IsAdLoaded(AdType::RewardedVideo::MainRewarded));
    Ads().HideAd(AdType::Banner::Default);
    Ads().DestroyAd(AdType::Banner::Default);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ZyAdHandlerTest, ALoadStartsOnlyFromIdleShownOrFailed) {
    auto config = Quick();
    config.FillRate.Interstitial = 0;  // every interstitial load fails
    Install(config);
    StartHandler();
    StepSeconds(1.1f);  // the banner, then the others are asked for
    const std::string id = Ids().MaxInterstitialId;
    // At 1.1 s the banner has answered and the interstitial load is about 0.1 s old. The next
    // second carries it past its end, where the fill rate of 0 turns it into a failure, while the
    // video asked for at the same time succeeds.
    EXPECT_EQ(Ads().Status(id), LoadAdStatus::Loading);
    Ads().TriggerAd(AdType::Interstitial::Default);
    EXPECT_EQ(CountOf("loadInterstitial"), 1u) << "a load in flight is not asked again";
    StepSeconds(1);
    EXPECT_EQ(Ads().Status(id), LoadAdStatus::Failed);
    Ads().TriggerAd(AdType::Interstitial::Default);
    EXPECT_EQ(CountOf("loadInterstitial"), 2u) << "a failed unit loads again";

    const std::string rv = Ids().MaxRewardedId;
    EXPECT_EQ(Ads().Status(rv), LoadAdStatus::Success);
    Ads().TriggerAd(AdType::RewardedVideo::MainRewarded);
    EXPECT_EQ(CountOf("loadRv"), 1u) << "a loaded unit is not loaded again";

    // MREC: a destroy refuses a unit in flight, and a loaded one goes back to Idle.
    Ads().DestroyAd(AdType::MRec::Default);
    EXPECT_EQ(CountOf("destroyMRec"), 2u);  // the AdMob one at the start, then this one
    EXPECT_EQ(Ads().Status(Ids().MaxMrecId), LoadAdStatus::Idle);
}

TEST_F(ZyAdHandlerTest, TheRewardedCompletionIsCalledOnceAtTheCloseWithWhetherTheRewardCame) {
    Install();
    StartHandler();
    StepSeconds(2.1f);
    std::vector<bool> answers;
    auto complete = [&](bool rewarded) { answers.push_back(rewarded); };

    // Closed after the reward.
    Ads().ShowAd(AdType::RewardedVideo::MainRewarded, std::string("Undo"), complete);
    // Showing begins with the call and becomes Shown when the plugin reports the display in the
    // next frame.
    EXPECT_EQ(Ads().Status(Ids().MaxRewardedId), LoadAdStatus::Showing);
    Step();
    EXPECT_EQ(Ads().Status(Ids().MaxRewardedId), LoadAdStatus::Shown);
    // Goes past the 4 s video, so the reward is earned before the close.
    StepSeconds(4.1f);
    EXPECT_TRUE(answers.empty()) << "not before the close";
    TapAdClose();
    EXPECT_EQ(answers, std::vector<bool>{true});
    // One load from the start and one begun by the close; the second showing below depends on it.
    EXPECT_EQ(CountOf("loadRv"), 2u) << "a closed unit loads again";

    // Closed early: the flag of the last showing is gone.
    StepSeconds(1.1f);
    Ads().ShowAd(AdType::RewardedVideo::MainRewarded, std::string("Undo"), complete);
    // Well short of the 4 s end, so no reward comes. Had the flag of the first showing been kept,
    // this close would answer true.
    StepSeconds(1);
    TapAdClose();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    StepSeconds(1);
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(ZyAdHandlerTest, ARewardedDisplayFailureKeepsTheCompletionForTheNextClose) {
    auto config = Quick();
    config.DisplayFailures = 1;
    Install(config);
    StartHandler();
    // The video must be loaded first, so that the failure set above falls on its display and not
    // on its loading.
    StepSeconds(2.1f);
    std::vector<std::string> failures;
    Ads().RewardedVideoPlayFailedCallBack.Add(
        [&](const std::string&, const std::string& error) { failures.push_back(error); });
    std::vector<bool> answers;
    Ads().ShowAd(AdType::RewardedVideo::MainRewarded, std::nullopt, [&](bool r) { answers.push_back(r); });
    Step(2);
    EXPECT_EQ(failures, std::vector<std::string>{"the show was set to fail (display_failures)"});
    EXPECT_EQ(Ads().Status(Ids().MaxRewardedId), LoadAdStatus::Failed);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(FullScreenAd(), nullptr);
    EXPECT_FALSE(Ads().IsAdLoaded(AdType::RewardedVideo::MainRewarded)) << "the ad was used up";
    // The completion waits for the next close.
    ZySdkCallbacks::Instance().OnZyCallback(
        Json({{"type", "OnRvClosedCallback"}, {"ad_id", Ids().MaxRewardedId}}).dump());
    // The close is sent by hand because no ad is on screen to tap. It answers false, since the
    // failed showing never earned a reward.
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The completion is let go once it has been called, so a repeated close for the same unit
    // finds nothing to call.
    ZySdkCallbacks::Instance().OnZyCallback(
        Json({{"type", "OnRvClosedCallback"}, {"ad_id", Ids().MaxRewardedId}}).dump());
    EXPECT_EQ(answers.size(), 1u) << "and is called once";
}

TEST_F(ZyAdHandlerTest, AnInterstitialIsShownOnlyWhenThePluginHasOne) {
    auto config = Quick();
    config.FillRate.Interstitial = 0;
    Install(config);
    StartHandler();
    StepSeconds(2.1f);
    Ads().ShowAd(AdType::Interstitial::Default, std::string("GameRePlay"));
    // ShowAd asks the plugin for a ready ad and stops there when it has none. It makes no report
    // itself: the only one recorded below comes from the explicit call, so reporting is left to
    // the caller.
    EXPECT_EQ(CountOf("showInterstitial"), 0u);
    Ads().ReportShowAdLimitedByClient(AdType::Interstitial::Default, "NotReady", std::string("GameRePlay"));
    EXPECT_EQ(ArgsOf("reportShowAdLimitedByClient"),
              std::vector<Json>{Json::array({Ids().MaxInterstitialId, "NotReady", "GameRePlay"})});
}

}  // namespace
}  // namespace flasko
