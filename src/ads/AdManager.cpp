/*
 * Decides when the ad SDK starts, when each format loads and when it may show, and passes the
 * SDK's results on to the game. InitSDK subscribes to the callback lists and then schedules
 * StartSdk after a stored delay; a remote config fetch stores a new delay and schedules again.
 * When the SDK reports success, the banner, rewarded video and interstitial loads and the open-app
 * ad request follow. Showing goes through ZyAdHandler, gated by level, load state or open panels
 * depending on the format. _addShow is set when a full-screen ad is shown and cleared by the close
 * callbacks.
 */
#include "ads/AdManager.h"

#include <nlohmann/json.hpp>

#include "ads/AdConfig.h"
#include "ads/ZyAdHandler.h"
#include "ads/ZyAdSdk.h"
#include "analytics/AnalyticManager.h"
#include "analytics/FirebaseConfig.h"
#include "analytics/FirebaseManager.h"
#include "analytics/GAnalyticKey.h"
#include "control/GameEvents.h"
#include "core/Util.h"
#include "engine/BrioLog.h"
#include "engine/BuildSettings.h"
#include "engine/EventBus.h"
#include "engine/JsonInput.h"
#include "engine/PanelManager.h"
#include "engine/Scheduler.h"
#include "profile/BrioManager.h"
#include "profile/GameConfig.h"
#include "profile/LaunchManager.h"
#include "profile/StatusManager.h"
#include "profile/TemplateManager.h"

namespace flasko {

namespace {

constexpr std::string_view kDelayInitKey = "adsdk_delay_init_time";
constexpr float kLoadGap = 1;
constexpr float kOpenAdRequestDelay = 0.1f;

// Adds fn to the list and returns the action that takes it out again. That action holds the list
// by reference, so it may run only while the list still exists.
template <class List, class Fn>
std::function<void()> Listen(List& list, Fn fn) {
    const auto id = list.Add(std::move(fn));
    return [&list, id] { list.Remove(id); };
}

// The flag tells the destructor where the list lives: true for lists owned by the ZyAdHandler
// instance, false for BrioManager's static lists, which do not depend on that instance.
template <class List, class Fn>
AdManager::Unsubscribe FromHandler(List& list, Fn fn) {
    return {Listen(list, std::move(fn)), true};
}
template <class List, class Fn>
AdManager::Unsubscribe FromStatic(List& list, Fn fn) {
    return {Listen(list, std::move(fn)), false};
}

}  // namespace

AdManager::~AdManager() {
    // Drops the pending SDK start and load steps, which were scheduled with this object as owner
    // and capture it. HasInstance keeps teardown from creating a new Scheduler.
    if (Scheduler::HasInstance()) Scheduler::Instance().StopOwner(this);
    if (_listening) EventBus::UnRegister(this, &AdManager::OnFirebaseFetchSuccess);
    // The handler's lists only while it is the one listened to (tests drop singletons).
    const bool handlerAlive = ZyAdHandler::HasInstance() && &ZyAdHandler::Instance() == _handler;
    // If the handler is gone or has been replaced, the removers that refer to its lists are
    // skipped, since their references no longer point at a live list.
    for (auto& remove : _unsubscribe) {
        if (handlerAlive || !remove.fromHandler) remove.action();
    }
}

// --- start ---

void AdManager::InitSDK() {
    // Listeners go in before the SDK start is scheduled, so the init result and the first load
    // results find their subscribers.
    RegisterListeners();
    if (!_isSDKInited) InitZySDK();
}

void AdManager::RegisterListeners() {
    // Makes repeated InitSDK calls harmless to the lists: without it each callback would be
    // subscribed, and run, twice.
    if (_listening) return;
    _listening = true;
    ZyAdHandler& ads = ZyAdHandler::Instance();
    _handler = &ads;
    _unsubscribe.push_back(FromHandler(ads.OnSdkInitSuccessCallBack, [this] { OnSdkInitSuccessCallBack(); }));
    _unsubscribe.push_back(FromHandler(ads.ConsentCheckResultCallback, [this](bool subjectToGdpr) {
        _isConsentInitialized = true;
        BrioLog::Log(*this, "", "ConsentCheckResult,subjectToGdpr:{0}", subjectToGdpr ? "True" : "False");
    }));
    _unsubscribe.push_back(FromHandler(ads.ConsentDialogDismissCallback, [] {
        // The launch manager may not exist when the dialog closes; the flag that GDPR was shown is
        // stored either way.
        if (LaunchManager* launch = LaunchManager::Instance()) launch->SetIsGdprShowing(false);
        StatusManager::SetIsShowGdpr(true);
    }));
    _unsubscribe.push_back(
        FromHandler(ads.BannerLoadedSuccessCallBack, [this](const std::string&) { ShowBanner(); }));
    // A failed load runs the same check as a successful one, so a banner is still hidden when a
    // blocking screen is open.
    _unsubscribe.push_back(FromHandler(ads.BannerLoadedFailedCallBack,
                                       [this](const std::string&, const std::string&) { ShowBanner(); }));
    _unsubscribe.push_back(FromHandler(ads.MrecLoadedSuccessCallBack,
                                       [](const std::string&) { EventBus::Send<GEvent_Ad_Mrec_Loaded>(); }));
    _unsubscribe.push_back(FromHandler(ads.InterstitialLoadedSuccessCallBack, [](const std::string&) {
        EventBus::Send<GEvent_Ad_Interstitial_Loaded>();
    }));
    _unsubscribe.push_back(FromHandler(ads.InterstitialClosedCallBack, [this](const std::string& id) {
        // The type is cleared at once, but the close callback and _addShow wait for
        // CloseResetSeconds. The callback runs before the flag is cleared, so its listeners still
        // see _addShow as true. The id is captured by value because the reference may not outlive
        // this call.
        _interstitialType = InterstitialType::None;
        AfterWallClock(CloseResetSeconds, [this, id] {
            InterstitialCloseCallBack.Invoke(id);
            _addShow = false;
        });
    }));
    _unsubscribe.push_back(FromHandler(ads.InterstitialShownCallBack, [](const std::string&) {
        AnalyticManager::Instance().LogAdjustEvent(GAnalyticKey::Ad_total_interstitial_show);
    }));
    _unsubscribe.push_back(FromHandler(ads.RewardedVideoLoadedSuccessCallBack, [](const std::string&) {
        EventBus::Send<GEvent_Ad_Rewarded_Video_Loaded>();
    }));
    // A failed load sends the same message: the buttons look again whether a video is ready.
    _unsubscribe.push_back(FromHandler(
        ads.RewardedVideoLoadedFailedCallBack,
        [](const std::string&, const std::string&) { EventBus::Send<GEvent_Ad_Rewarded_Video_Loaded>(); }));
    _unsubscribe.push_back(FromHandler(ads.RewardedVideoPlaySuccessCallBack, [](const std::string&) {
        AnalyticManager::Instance().LogAdjustEvent(GAnalyticKey::Ad_rewarded_video_showing);
    }));
    _unsubscribe.push_back(FromHandler(
        ads.RewardedVideoGetRewardCallBack,
        [](const std::string&, const std::string&, int) { RewardedGottenCallBack.Invoke(true); }));
    _unsubscribe.push_back(FromHandler(ads.RewardedVideoCloseCallBack, [this](const std::string& id) {
        // Same order as for the interstitial: listeners first, then the flag. The Adjust event
        // below is not delayed.
        AfterWallClock(CloseResetSeconds, [this, id] {
            RewardedCloseCallBack.Invoke(id);
            _addShow = false;
        });
        AnalyticManager::Instance().LogAdjustEvent(GAnalyticKey::Ad_rewarded_video_end);
    }));
    _unsubscribe.push_back(FromStatic(BrioManager::IdfaTrackStateCallBack,
                                      [this](const std::string& s) { OnIdfaTrackState(s); }));
    // The open-app ad clears _addShow without a delay, and then the banner is checked again.
    _unsubscribe.push_back(FromStatic(BrioManager::GoogleOpenAdDismissCallBack, [this](const std::string&) {
        _addShow = false;
        ShowBanner();
    }));
    _unsubscribe.push_back(
        FromStatic(BrioManager::GoogleOpenAdShowCallBack, [this](const std::string&) { _addShow = true; }));
    EventBus::Register(this, &AdManager::OnFirebaseFetchSuccess);
}

void AdManager::InitZySDK() {
    const int stored = StatusManager::ADSDK_DELAY_TIME();
    BrioLog::Log(*this, "", "ZyAdSdk --- delayTime == {0}", stored);
    if (!AdConfig::Settings().AdsEnabled) {
        BrioLog::Log(*this, "", "ZyAdSdk --- ads are off; the ad SDK is not started");
        return;
    }
    // A stored delay at or below ShortestStoredDelay is replaced by DefaultDelaySeconds; a larger
    // one is used as it is, in seconds.
    const int delay = stored <= ShortestStoredDelay ? DefaultDelaySeconds : stored;
    // InitSDK and a config fetch can each leave a start pending, and the earlier one wins. With a
    // start due at 10 seconds and a fetch at second 2 that schedules 4 more, the SDK starts at
    // second 6 and the start at 10 returns at once in StartSdk.
    Scheduler::Instance().Delay(
        static_cast<float>(delay), [this] { StartSdk(); }, this);
}

void AdManager::StartSdk() {
    if (_isSDKInited) return;
    // Set before the SDK call, so a second pending start cannot initialise it again.
    _isSDKInited = true;
    ZyAdHandler::Instance().InitSDK(true);
    if (!SendAdjustTokens()) return;
    const Secret token = StatusManager::AccountToken();
    // The user id is derived from the account token only when none is stored yet; an existing id
    // is left alone.
    if (token.Empty() || !StatusManager::UserId().empty()) return;
    const std::string& text = token.Reveal();
    // Keeps the part before the first underscore: "123_abc" gives "123". Without an underscore
    // find returns npos and substr takes the whole text.
    StatusManager::SetUserId(text.substr(0, text.find('_')));
    ZyAdSdk::SetUserId(StatusManager::UserId());
}

bool AdManager::SendAdjustTokens() {
    // An invalid_argument from building or from setting the tokens is logged and turned into
    // false; both callers then leave out the steps that follow.
    try {
        ZyAdSdk::SetAdjustTokens(GetAdjustTokens());
        return true;
    } catch (const std::invalid_argument& e) {
        BrioLog::Log(*this, "", "ZyAdSdk --- SetAdjustTokens: {0}", e.what());
        return false;
    }
}

void AdManager::OnFirebaseFetchSuccess(const GEvent_Firebase_FetchSuccess&) {
    // Must be stored before InitZySDK, which reads the delay back from StatusManager.
    StatusManager::SetADSDK_DELAY_TIME(FirebaseManager::Instance().GetIntRemoteConfig(kDelayInitKey));
    BrioLog::Log(*this, "", "ZyAdSdk --- OnFirebaseFetchSuccess delayTime == {0}",
                 StatusManager::ADSDK_DELAY_TIME());
    InitZySDK();
    // InitZySDK returns nothing when ads are off, so the setting is checked again here to keep the
    // direct SDK calls below from running.
    if (!AdConfig::Settings().AdsEnabled) return;
    ZyAdSdk::EnableDebug(!BuildSettings::Product());
    ZyAdSdk::OnRemoteConfigFetchCompleted();
    ZyAdHandler::Instance().InitConsentManager(GdprTool::GoogleUmp, GameConfig::URL_Privacy());
    if (!SendAdjustTokens()) return;
    // Reached only when the tokens were accepted.
    ZyAdSdk::SetDayCountSinceInstall(StatusManager::LaunchDay());
}

void AdManager::OnSdkInitSuccessCallBack() {
    LoadAllAds();
    BrioManager::Instance().InitOpenAd();
    // Requested a moment after InitOpenAd, not in the same call.
    AfterWallClock(kOpenAdRequestDelay, [] { BrioManager::Instance().openAdRequest(); });
}

// Spreads the requests out: banner at once, rewarded video after one second, interstitial after
// two. Each step checks the load state when it runs, so a format loaded in the meantime is not
// requested again. MREC is not part of this chain; it is requested through RequestMrec.
void AdManager::LoadAllAds() {
    BrioLog::Log(*this, "", "ZyAdSdk --- InitSDK --- LoadAllAds");
    if (!BannerLoaded()) LoadBanner();
    Scheduler& scheduler = Scheduler::Instance();
    scheduler.Delay(
        kLoadGap,
        [this, &scheduler] {
            if (!RewardedVideoLoaded()) LoadRewardVideo();
            scheduler.Delay(
                kLoadGap,
                [this] {
                    if (!InterstitialLoaded()) LoadInterstitial();
                },
                this);
        },
        this);
}

void AdManager::AfterWallClock(float seconds, std::function<void()> action) {
    // Util::Delay is given no owner, so StopOwner cannot cancel it. The weak pointer does that
    // job: once the manager and its _alive are destroyed, lock returns null and the action, which
    // may capture this, is not run.
    Util::Delay(seconds, [alive = std::weak_ptr<int>(_alive), action = std::move(action)] {
        if (alive.lock()) action();
    });
}

// --- banner ---

void AdManager::RequestBanner() {
    LoadBanner();
}
void AdManager::LoadBanner() {
    ZyAdHandler::Instance().TriggerAd(AdType::Banner::Default);
}

bool AdManager::BannerBlocked() {
    for (const Panel* panel : PanelManager::Instance().OpenPanels()) {
        // A panel on its way out no longer blocks, so the banner can come back before the panel is
        // gone.
        if (panel->IsClosing()) continue;
        for (std::string_view name : BannerBlockingScreens) {
            if (panel->GetNode()->Name() == name) return true;
        }
    }
    return false;
}

void AdManager::ShowBanner() {
    // An open blocking screen actively hides the banner. A level index of 1 or less only skips the
    // show call and hides nothing; index 2 is the first that shows it.
    if (BannerBlocked()) {
        HideBanner();
        return;
    }
    if (StatusManager::HighestLevelIndex() > 1) ZyAdHandler::Instance().ShowAd(AdType::Banner::Default);
}

void AdManager::HideBanner() {
    ZyAdHandler::Instance().HideAd(AdType::Banner::Default);
}
bool AdManager::BannerLoaded() const {
    return ZyAdHandler::Instance().IsAdLoaded(AdType::Banner::Default);
}

// --- MREC ---

void AdManager::RequestMrec() {
    LoadMrec();
}
void AdManager::LoadMrec() {
    ZyAdHandler::Instance().TriggerAd(AdType::MRec::Default);
}

void AdManager::ShowMrec() {
    // Index 3 is the first that can show an MREC. _mrecShowing is set only after both checks pass,
    // so a refused call leaves it unchanged.
    if (StatusManager::HighestLevelIndex() <= 2 || !MrecLoaded()) return;
    _mrecShowing = true;
    ZyAdHandler::Instance().ShowAd(AdType::MRec::Default);
}

void AdManager::HideMrec() {
    _mrecShowing = false;
    ZyAdHandler::Instance().HideAd(AdType::MRec::Default);
}

bool AdManager::MrecLoaded() const {
    return ZyAdHandler::Instance().IsAdLoaded(AdType::MRec::Default);
}

// --- interstitial ---

void AdManager::ShowInterstitial(InterstitialType type) {
    const int scene = FirebaseManager::Instance().GetIntRemoteConfig(GFirebaseKey::interstitial_ad_scene);
    // The remote value is the last level index without interstitials: with 5, index 5 returns here
    // and index 6 goes on. Nothing is reported for this case.
    if (scene >= StatusManager::HighestLevelIndex()) return;
    // Recorded even if no ad is ready; the handler's close callback sets it back to None.
    _interstitialType = type;
    const std::string placement(EnumName(type));
    ZyAdHandler& ads = ZyAdHandler::Instance();
    if (InterstitialLoaded()) {
        // Set before ShowAd, so the flag is already true for anything that runs during that call.
        _addShow = true;
        ads.ShowAd(AdType::Interstitial::Default, placement);
    } else {
        // The missed chance is reported with its placement, so it can be told apart from a call
        // stopped by the level check.
        ads.ReportShowAdLimitedByClient(AdType::Interstitial::Default, "NotReady", placement);
    }
}

void AdManager::LoadInterstitial() {
    ZyAdHandler::Instance().TriggerAd(AdType::Interstitial::Default);
}
bool AdManager::InterstitialLoaded() const {
    return ZyAdHandler::Instance().IsAdLoaded(AdType::Interstitial::Default);
}

// --- rewarded video ---

void AdManager::ShowRewardVideo(RewardedVideoType type, std::function<void(bool)> onReward) {
    _rewardedVideoType = type;
    AnalyticManager& analytics = AnalyticManager::Instance();
    // Click and show are logged before the readiness check, so these events count requests,
    // including those for which no video was loaded.
    analytics.LogAdjustEvent(GAnalyticKey::Ad_rewarded_video_click);
    analytics.LogAdjustEvent(GAnalyticKey::Ad_rewarded_video_show);
    analytics.LogEvent(GAnalyticKey::RewardedLog(type, AdStatus::Show));
    // When no video is loaded, onReward is not called and _addShow stays as it was.
    if (!RewardedVideoLoaded()) return;
    _addShow = true;
    ZyAdHandler::Instance().ShowAd(AdType::RewardedVideo::MainRewarded, std::string(EnumName(type)),
                                   [onReward = std::move(onReward)](bool rewarded) {
                                       // The check event goes out before the caller's callback,
                                       // whether or not a reward was earned. onReward may be
                                       // empty.
                                       EventBus::Send<GEvent_Ad_Rewarded_Check>();
                                       if (onReward) onReward(rewarded);
                                   });
}

void AdManager::LoadRewardVideo() {
    ZyAdHandler::Instance().TriggerAd(AdType::RewardedVideo::MainRewarded);
}
bool AdManager::RewardedVideoLoaded() const {
    return ZyAdHandler::Instance().IsAdLoaded(AdType::RewardedVideo::MainRewarded);
}

// --- consent ---

void AdManager::SetHasUserConsent(bool consent) {
    ZyAdSdk::SetHasUserConsent(consent);
}
bool AdManager::IsSubjectToGdpr() const {
    return ZyAdSdk::IsSubjectToGdpr();
}
bool AdManager::ShouldShowConsentDialog(bool force) {
    return ZyAdSdk::ShowConsentDialog(force);
}
void AdManager::ShowMediationDebugger() {
    ZyAdSdk::ShowMediationDebugger();
}

// --- open-app ad ---

void AdManager::openAdRequest() {
    BrioManager::Instance().openAdRequest();
}
void AdManager::openAdShow() {
    BrioManager::Instance().openAdShow();
}
bool AdManager::openAdIsReady() {
    return BrioManager::Instance().openAdIsReady();
}

// --- Adjust tokens ---

ZyAdjustTokens AdManager::GetAdjustTokens() {
    return GetAdjustTokens(TemplateManager::Instance().GetAdanalyticTemplate());
}

// Takes the table as a parameter, so the tokens can be built from one other than
// TemplateManager's. The M and N tokens come from the account settings, the others from table rows
// looked up by event name.
ZyAdjustTokens AdManager::GetAdjustTokens(const TemplateTable<AdanalyticTemplate>& table) {
    const AdConfigSettings& settings = AdConfig::Settings();
    return ZyAdjustTokens::Builder()
        .TokenOfTop10(GetAdAdjustToken(table, ZyAdEvents::EventTop10))
        .TokenOfTop20(GetAdAdjustToken(table, ZyAdEvents::EventTop20))
        .TokenOfTop30(GetAdAdjustToken(table, ZyAdEvents::EventTop30))
        .TokenOfTop40(GetAdAdjustToken(table, ZyAdEvents::EventTop40))
        .TokenOfTop50(GetAdAdjustToken(table, ZyAdEvents::EventTop50))
        .TokenOfTop60(GetAdAdjustToken(table, ZyAdEvents::EventTop60))
        .TokenOfADImpressionRevenue(GetAdAdjustToken(table, ZyAdEvents::EventADImpressionRevenue))
        .TokenOfTotalAdsRevenue001(GetAdAdjustToken(table, ZyAdEvents::EventTotalAdsRevenue))
        .TokenOfTotalAdsRevenueFb(GetAdAdjustToken(table, GAnalyticKey::TotalAdsRevenueFbToken))
        .TokenOfTotalAdsRevenueM(settings.TotalAdsRevenueMToken)
        .TokenOfTotalAdsRevenueN(settings.TotalAdsRevenueNToken)
        .Build();
}

std::string AdManager::GetAdAdjustToken(const TemplateTable<AdanalyticTemplate>& table,
                                        std::string_view eventName) {
    const AdanalyticTemplate* row = table.Find(eventName);
    // An event without a row gives an empty token, which is still handed to the builder.
    return row ? row->AndroidWord : std::string();
}

// --- tracking permission ---

void AdManager::OnIdfaTrackState(const std::string& state) {
    const auto answer = ParseJsonInput(state);
    // Only a one-element array is understood. [true] and [false] are final answers, ["step1"] is a
    // progress note, and anything else, such as [true, false], ends in the log line at the bottom.
    if (answer.is_array() && answer.size() == 1) {
        const auto& value = answer[0];
        if (value.is_boolean()) {
            BrioLog::Log(*this, "IDFA", "Tracking {0}", value.get<bool>() ? "authorised" : "denied");
            // Sent for a refusal as well as a permission: it marks the end of the prompt, not its
            // outcome. Progress notes return without sending it.
            EventBus::Send<GEvent_IDFA_End>();
            return;
        }
        if (value.is_string()) {
            const auto text = value.get<std::string>();
            if (text == "show" || text == "step1" || text == "step2") {
                BrioLog::Log(*this, "IDFA", "Tracking prompt {0}", text);
                return;
            }
        }
    }
    BrioLog::Log(*this, "IDFA", "Unexpected tracking state {0}", state);
}

}  // namespace flasko
