/*
 * Relays the ad plugin's events to the game's callbacks and keeps a load status per ad unit id,
 * which decides when a unit may load. InitSDK reads the format switches, subscribes and starts the
 * SDK; its initialized event then starts the banner, and the banner's result releases the other
 * formats. A full-screen ad that closes is loaded again from its closed event. Calls from the game
 * find the unit by ad kind, and showing or loading one is refused until the SDK has reported
 * itself initialized. The status map, the pending reward completion and its flag are shared by
 * these calls and the event handlers.
 */
#include "ads/ZyAdHandler.h"

#include "ads/AdConfig.h"
#include "ads/ZyAdSdk.h"
#include "ads/ZyLogger.h"
#include "ads/ZySdkCallbacks.h"

namespace flasko {

namespace {

constexpr std::string_view kNotStarted = "TarnSDK not initialize,please call InitSDK first.";

void Line(std::string_view event, const std::string& id) {
    ZyLogger::D(std::string(event) + " adId:" + id);
}
void Line(std::string_view event, const std::string& id, const std::string& error) {
    ZyLogger::D(std::string(event) + " adId:" + id + " error:" + error);
}

// Finds the position through the unit's dynamic type, or null for other units. LoadAdByData
// dereferences the result directly, so a unit whose Format() is Banner or MRec must really be a
// BannerData or MRecData.
const AdPosition* Position(const AdData& unit) {
    if (const auto* banner = dynamic_cast<const BannerData*>(&unit)) return &banner->BannerPosition;
    if (const auto* mrec = dynamic_cast<const MRecData*>(&unit)) return &mrec->MrecPosition;
    return nullptr;
}

}  // namespace

// The subscribed handlers capture this, so they have to leave the receiver's lists before the
// object goes.
ZyAdHandler::~ZyAdHandler() {
    Unsubscribe();
}

// Subscribes fn and stores the matching removal. The removal holds the list by reference, so it
// may run only while the receiver that owns the list is alive; _receiver is remembered for that
// check in Unsubscribe.
template <class List, class Fn>
void ZyAdHandler::On(List& list, Fn fn) {
    _receiver = &ZySdkCallbacks::Instance();
    const auto id = list.Add(std::move(fn));
    _unsubscribe.push_back([&list, id] { list.Remove(id); });
}

void ZyAdHandler::Unsubscribe() {
    // Only from the receiver subscribed to: it may have gone first (tests drop singletons).
    if (ZySdkCallbacks::HasInstance() && &ZySdkCallbacks::Instance() == _receiver) {
        for (auto& remove : _unsubscribe)
            remove();
    }
    // Cleared even when the receiver has gone, because the removals then refer to lists that no
    // longer exist.
    _unsubscribe.clear();
}

// --- start ---

void ZyAdHandler::InitSDK(bool enableAd) {
    // Set before SubscribeToPlugin, which reads it to choose the events to follow.
    _enableAd = enableAd;
    ZySdkAndroid& sdk = ZySdkAndroid::Instance();
    _enabledAdFormats = ZyEnabledAdFormats::Builder()
                            .IsBannerEnabled(sdk.GetRcBool(ZyRemoteConfigKeys::AdSdkEnableBanner, true))
                            .IsMRecEnabled(sdk.GetRcBool(ZyRemoteConfigKeys::AdSdkEnableMRec, true))
                            .IsInterEnabled(sdk.GetRcBool(ZyRemoteConfigKeys::AdSdkEnableInterstitial, true))
                            .IsRewardedEnabled(sdk.GetRcBool(ZyRemoteConfigKeys::AdSdkEnableRewarded, true))
                            .Build();
    SubscribeToPlugin();
    // This looks at the remote switches alone, not at enableAd. With enableAd false and just the
    // banner switch on, the SDK still starts, although no format would load.
    if (!_enabledAdFormats.IsAnyEnabled()) {
        ZyLogger::D("No ad format is enabled; the ad SDK is not started");
        return;
    }
    // Closes the guarded calls until OnSdkInitialized opens them, also when InitSDK runs again.
    _isInitSuccess = false;
    // A second InitSDK must not add the handler twice, or one event would run the whole first load
    // sequence twice. Subscribing comes before InitializeSdk so that an event raised during that
    // call is not missed.
    if (!_initSubscribed) {
        _initSubscribed = true;
        On(ZySdkCallbacks::Instance().OnSdkInitializedEvent, [this] { OnSdkInitialized(); });
    }
    // Only 1 selects Admob; 0 and every other number select Max.
    const int style = sdk.GetRcInt(ZyRemoteConfigKeys::AdSdkMediation, 0);
    sdk.InitializeSdk(style == 1 ? Mediation::Admob : Mediation::Max);
}

// Subscribes once per handler object. Most handlers store the new status before they forward the
// event, so a listener that asks IsAdLoaded or triggers a load sees the state after the event.
void ZyAdHandler::SubscribeToPlugin() {
    if (_subscribed) return;
    _subscribed = true;
    ZySdkCallbacks& in = ZySdkCallbacks::Instance();
    // With ads off, only the rewarded events further down are followed, in line with FormatEnabled
    // and FirstLoads, which keep rewarded video alone.
    if (_enableAd) {
        On(in.OnInterstitialLoadedEvent, [this](const std::string& id) {
            Line("OnInterstitialLoadedEvent", id);
            SetStatus(id, LoadAdStatus::Success);
            InterstitialLoadedSuccessCallBack.Invoke(id);
        });
        On(in.OnInterstitialLoadFailedEvent, [this](const std::string& id, const std::string& error) {
            Line("OnInterstitialLoadFailedEvent", id, error);
            SetStatus(id, LoadAdStatus::Failed);
            InterstitialLoadedFailedCallBack.Invoke(id, error);
        });
        On(in.OnInterstitialDisplayedEvent, [this](const std::string& id) {
            Line("OnInterstitialDisplayedEvent", id);
            SetStatus(id, LoadAdStatus::Shown);
            InterstitialShownCallBack.Invoke(id);
        });
        On(in.OnInterstitialDisplayFailedEvent, [this](const std::string& id, const std::string& error) {
            Line("OnInterstitialDisplayFailedEvent", id, error);
            InterstitialPlayFailedCallBack.Invoke(id, error);
        });
        On(in.OnInterstitialClickedEvent, [this](const std::string& id) {
            Line("OnInterstitialClickedEvent", id);
            InterstitialClickedCallBack.Invoke(id);
        });
        On(in.OnInterstitialOpenedEvent, [this](const std::string& id) {
            Line("OnInterstitialOpenedEvent", id);
            InterstitialOpenedCallBack.Invoke(id);
            // Once the displayed event has set Shown, LoadAdByData accepts the unit, and the next
            // interstitial starts loading while this one is still open. If the unit is still
            // Showing, the call does nothing.
            if (const AdData* unit = AdConfig::GetAdDataById(id)) LoadAdByData(*unit);
        });
        On(in.OnInterstitialClosedEvent, [this](const std::string& id) {
            Line("OnInterstitialClosedEvent", id);
            // Has to come before the reload below, since LoadAdByData turns away a unit still
            // marked Showing. An id that AdConfig does not know is not reloaded.
            SetStatus(id, LoadAdStatus::Idle);
            InterstitialClosedCallBack.Invoke(id);
            if (const AdData* unit = AdConfig::GetAdDataById(id)) LoadAdByData(*unit);
        });

        On(in.OnBannerClickedEvent, [this](const std::string& id) {
            Line("OnBannerClickedEvent", id);
            BannerAdClickedCallback.Invoke(id);
        });
        On(in.OnBannerCollapsedEvent, [this](const std::string& id) {
            Line("OnBannerCollapsedEvent", id);
            BannerAdCollapsedCallback.Invoke(id);
        });
        On(in.OnBannerExpandedEvent, [this](const std::string& id) {
            Line("OnBannerExpandedEvent", id);
            BannerAdExpandedCallback.Invoke(id);
        });
        On(in.OnBannerLoadedEvent, [this](const std::string& id) {
            Line("OnBannerLoadedEvent", id);
            SetStatus(id, LoadAdStatus::Success);
            BannerLoadedSuccessCallBack.Invoke(id);
            // A banner can report a load more than once; the one-shot flag inside makes the later
            // calls do nothing.
            LoadOtherAdsAfterBannerResult();
        });
        On(in.OnBannerLoadFailedEvent, [this](const std::string& id, const std::string& error) {
            Line("OnBannerLoadFailedEvent", id, error);
            BannerLoadedFailedCallBack.Invoke(id, error);
            SetStatus(id, LoadAdStatus::Failed);
            // A failed banner releases the other formats as well, otherwise they would wait for a
            // success that may not come.
            LoadOtherAdsAfterBannerResult();
        });

        On(in.OnMRecClickedEvent, [this](const std::string& id) {
            Line("OnMRecClickedEvent", id);
            MrecAdClickedCallback.Invoke(id);
        });
        On(in.OnMRecCollapsedEvent, [this](const std::string& id) {
            Line("OnMRecCollapsedEvent", id);
            MrecAdCollapsedCallback.Invoke(id);
        });
        On(in.OnMRecExpandedEvent, [this](const std::string& id) {
            Line("OnMRecExpandedEvent", id);
            MrecAdExpandedCallback.Invoke(id);
        });
        On(in.OnMRecLoadedEvent, [this](const std::string& id) {
            Line("OnMRecLoadedEvent", id);
            SetStatus(id, LoadAdStatus::Success);
            MrecLoadedSuccessCallBack.Invoke(id);
        });
        On(in.OnMRecLoadFailedEvent, [this](const std::string& id, const std::string& error) {
            Line("OnMRecLoadFailedEvent", id, error);
            SetStatus(id, LoadAdStatus::Failed);
            MrecLoadedFailedCallBack.Invoke(id, error);
        });
    }

    // From here on the subscriptions do not depend on _enableAd, so rewarded video works with the
    // other ads off.
    On(in.OnRvLoadedEvent, [this](const std::string& id) {
        Line("OnRvLoadedEvent", id);
        SetStatus(id, LoadAdStatus::Success);
        RewardedVideoLoadedSuccessCallBack.Invoke(id);
    });
    On(in.OnRvLoadFailedEvent, [this](const std::string& id, const std::string& error) {
        Line("OnRvLoadFailedEvent", id, error);
        SetStatus(id, LoadAdStatus::Failed);
        RewardedVideoLoadedFailedCallBack.Invoke(id, error);
    });
    On(in.OnRvDisplayedEvent, [this](const std::string& id) {
        Line("OnRvDisplayedEvent", id);
        SetStatus(id, LoadAdStatus::Shown);
        RewardedVideoPlaySuccessCallBack.Invoke(id);
    });
    On(in.OnRvDisplayFailedEvent, [this](const std::string& id, const std::string& error) {
        Line("OnRvDisplayFailedEvent", id, error);
        // Listeners run before the status changes. One that calls TriggerAd here starts no load,
        // because the unit is still marked Showing; Failed, set next, makes it loadable again.
        RewardedVideoPlayFailedCallBack.Invoke(id, error);
        SetStatus(id, LoadAdStatus::Failed);
    });
    On(in.OnRvClickedEvent, [this](const std::string& id) {
        Line("OnRvClickedEvent", id);
        RewardedVideoClickCallBack.Invoke(id);
    });
    On(in.OnRvOpenedEvent, [this](const std::string& id) {
        Line("OnRvOpenedEvent", id);
        RewardedVideoOpenedCallBack.Invoke(id);
    });
    On(in.OnRvRewardedEvent, [this](const std::string& id, const std::string& label, int amount) {
        ZyLogger::D("OnRvRewardedEvent adId:" + id + " label:" + label + " amount:" + std::to_string(amount));
        // Only noted here. The completion runs from the closed event, so a reward has to arrive
        // before the close to count.
        _tempRvRewardedGotten = true;
        RewardedVideoGetRewardCallBack.Invoke(id, label, amount);
    });
    On(in.OnRvClosedEvent, [this](const std::string& id) {
        Line("OnRvClosedEvent", id);
        // Taken out first: the completion may start the next rewarded ad.
        RewardedCallBack completion = std::move(_rvRewardedCallBack);
        // Moving from a std::function does not guarantee that it is empty, so it is cleared
        // explicitly; a repeated closed event then finds no completion to call.
        _rvRewardedCallBack = nullptr;
        // Copied and reset before the completion runs, so the reward of this ad cannot be counted
        // for the next one.
        const bool rewarded = _tempRvRewardedGotten;
        _tempRvRewardedGotten = false;
        // Runs ahead of RewardedVideoCloseCallBack, so close listeners find the reward already
        // settled.
        if (completion) completion(rewarded);
        SetStatus(id, LoadAdStatus::Idle);
        RewardedVideoCloseCallBack.Invoke(id);
        if (const AdData* unit = AdConfig::GetAdDataById(id)) LoadAdByData(*unit);
    });
}

// Opens the guarded calls, resets the statuses and starts the first loads. It runs on each
// initialized event, so it must also cope with state left by an earlier start.
void ZyAdHandler::OnSdkInitialized() {
    ZyLogger::D("OnSdkInitializedEvent");
    _isInitSuccess = true;
    // Armed again at each start, so each one gets a single pass over the formats that wait for the
    // banner.
    _shouldLoadOtherAdsAfterBannerResult = true;
    // A unit left at Loading or Success by an earlier start would be turned away by LoadAdByData.
    for (const AdData* unit : AdConfig::CurrMediationAdUnitConfigArray())
        SetStatus(unit->Id, LoadAdStatus::Idle);
    ZySdkAndroid& sdk = ZySdkAndroid::Instance();
    // Units of this second list are destroyed in the plugin and marked Idle, so a later load of
    // one begins from a fresh state.
    for (const AdData* unit : AdConfig::OppMediationAdUnitConfigArray()) {
        switch (unit->Format()) {
            case AdFormat::Banner:
                sdk.DestroyBanner(unit->Id);
                break;
            case AdFormat::MRec:
                sdk.DestroyMRec(unit->Id);
                break;
            case AdFormat::Interstitial:
                sdk.DestroyInterstitial(unit->Id);
                break;
            case AdFormat::RewardedVideo:
                sdk.DestroyRv(unit->Id);
                break;
        }
        SetStatus(unit->Id, LoadAdStatus::Idle);
    }
    // Comes before the callback: a listener that asks for a unit just started finds it Loading and
    // does not load it twice.
    FirstLoads();
    OnSdkInitSuccessCallBack.Invoke();
}

void ZyAdHandler::FirstLoads() {
    const auto units = AdConfig::CurrMediationAdUnitConfigArray();
    // With ads off there is no banner to wait for, and rewarded video loads at once.
    if (!_enableAd) {
        for (const AdData* unit : units) {
            if (unit->Format() == AdFormat::RewardedVideo) LoadAdByData(*unit);
        }
        return;
    }
    // No banner result will come when the format is off, so the others are released directly.
    if (!_enabledAdFormats.IsBannerEnabled()) {
        LoadOtherAdsAfterBannerResult();
        return;
    }
    // Only banners load here. Their loaded or failed event goes on to
    // LoadOtherAdsAfterBannerResult.
    for (const AdData* unit : units) {
        if (unit->Format() == AdFormat::Banner) LoadAdByData(*unit);
    }
}

void ZyAdHandler::LoadOtherAdsAfterBannerResult() {
    if (!_shouldLoadOtherAdsAfterBannerResult) return;
    // Cleared before the loop, so a banner result that arrives during these loads does not start a
    // second pass.
    _shouldLoadOtherAdsAfterBannerResult = false;
    for (const AdData* unit : AdConfig::CurrMediationAdUnitConfigArray()) {
        const AdFormat format = unit->Format();
        if (format == AdFormat::RewardedVideo ||
            (_enableAd && (format == AdFormat::Interstitial || format == AdFormat::MRec)))
            LoadAdByData(*unit);
    }
}

// --- loads ---

bool ZyAdHandler::FormatEnabled(AdFormat format) const {
    // Rewarded video depends on its remote switch alone; the other three also need _enableAd.
    switch (format) {
        case AdFormat::Banner:
            return _enableAd && _enabledAdFormats.IsBannerEnabled();
        case AdFormat::MRec:
            return _enableAd && _enabledAdFormats.IsMRecEnabled();
        case AdFormat::Interstitial:
            return _enableAd && _enabledAdFormats.IsInterEnabled();
        case AdFormat::RewardedVideo:
            return _enabledAdFormats.IsRewardedEnabled();
    }
    return false;
}

// Every load goes through here, so the checks on format and status hold for first loads, reloads
// after a close and requests from the game alike.
void ZyAdHandler::LoadAdByData(const AdData& unit, const Placement& placement) {
    if (!FormatEnabled(unit.Format())) return;
    const LoadAdStatus status = Status(unit.Id);
    // Loading, Success and Showing mean an ad is under way or waiting to be used, and a second
    // request is dropped. Shown is accepted so that the next ad can load while the current one is
    // on screen.
    if (status != LoadAdStatus::Idle && status != LoadAdStatus::Shown && status != LoadAdStatus::Failed)
        return;
    ZySdkAndroid& sdk = ZySdkAndroid::Instance();
    // The plugin may hold a ready video although the status says otherwise. The status is left as
    // it is, which does no harm to IsAdLoaded, as that asks the plugin for rewarded video.
    if (unit.Format() == AdFormat::RewardedVideo && sdk.IsRvReady(unit.Id)) return;
    // Set before the plugin call: a result event raised during that call then replaces Loading,
    // instead of being overwritten by it.
    SetStatus(unit.Id, LoadAdStatus::Loading);
    ZyLogger::D("Load " + unit.AdType->ToString() + " adId:" + unit.Id);
    switch (unit.Format()) {
        case AdFormat::Banner:
            sdk.LoadBanner(unit.Id, *Position(unit), placement);
            break;
        case AdFormat::MRec:
            sdk.LoadMRec(unit.Id, *Position(unit), placement);
            break;
        case AdFormat::Interstitial:
            sdk.LoadInterstitial(unit.Id, placement);
            break;
        case AdFormat::RewardedVideo:
            sdk.LoadRv(unit.Id, placement);
            break;
    }
}

void ZyAdHandler::ReloadAd(const AdData& unit) {
    // A loaded unit is kept. One that is still loading passes this test and is stopped by the
    // status check in LoadAdByData.
    if (IsAdLoaded(*unit.AdType)) return;
    switch (unit.Format()) {
        case AdFormat::Interstitial:
        case AdFormat::RewardedVideo:
        case AdFormat::MRec:
            LoadAdByData(unit);
            break;
        case AdFormat::Banner:
            break;  // banners load only at the start and refresh themselves
    }
}

LoadAdStatus ZyAdHandler::Status(const std::string& id) const {
    // SetStatus ignores empty ids, so units without an id never share an entry and always read as
    // Idle. An id not seen before is Idle too, which lets its first load through.
    if (id.empty()) return LoadAdStatus::Idle;
    const auto it = _loadKeyValues.find(id);
    return it == _loadKeyValues.end() ? LoadAdStatus::Idle : it->second;
}

void ZyAdHandler::SetStatus(const std::string& id, LoadAdStatus status) {
    if (!id.empty()) _loadKeyValues[id] = status;
}

// True tells the caller to stop, and an error is logged. HideAd, IsAdLoaded, DestroyAd and
// EnableAdAutoRefresh test the flag themselves and return without a log line.
bool ZyAdHandler::Refused() const {
    if (_isInitSuccess) return false;
    ZyLogger::E(kNotStarted);
    return true;
}

// --- what the game asks ---

void ZyAdHandler::InitConsentManager(GdprTool defaultGdprTool, const std::string& privacyPolicyLink) {
    // Consent has its own flag and no initialization check, so it can run before InitSDK. The
    // handlers are added before the plugin call, so a result raised during it still reaches them.
    if (!_consentSubscribed) {
        _consentSubscribed = true;
        ZySdkCallbacks& in = ZySdkCallbacks::Instance();
        On(in.OnConsentCheckResultEvent, [this](bool subject) {
            ZyLogger::D(std::string("OnConsentCheckResult isSubjectToGDPR:") + (subject ? "true" : "false"));
            ConsentCheckResultCallback.Invoke(subject);
        });
        On(in.OnConsentDialogDismissEvent, [this] {
            ZyLogger::D("OnConsentDialogDismiss");
            ConsentDialogDismissCallback.Invoke();
        });
    }
    ZySdkAndroid::Instance().InitConsentManager(defaultGdprTool, privacyPolicyLink);
}

// Asks for a load if none is there or under way. For a banner it has no effect, since ReloadAd
// leaves banners alone.
void ZyAdHandler::TriggerAd(const AdType& adType, const Placement&) {
    if (Refused()) return;
    if (const AdData* unit = AdConfig::GetAdData(adType)) ReloadAd(*unit);
}

void ZyAdHandler::ShowAd(const AdType& adType, const Placement& placement,
                         RewardedCallBack rvRewardedCallBack) {
    if (Refused()) return;
    const AdData* unit = AdConfig::GetAdData(adType);
    if (!unit) return;
    ZySdkAndroid& sdk = ZySdkAndroid::Instance();
    switch (unit->Format()) {
        case AdFormat::Banner:
            sdk.ShowBanner(unit->Id, placement);
            break;
        case AdFormat::MRec:
            sdk.ShowMRec(unit->Id, placement);
            break;
        case AdFormat::Interstitial:
            // When none is ready, nothing is shown and no callback is raised from here, so a
            // caller that needs to know asks IsAdLoaded first.
            if (sdk.IsInterstitialReady(unit->Id)) {
                // Set before the show call, so that Shown from a displayed event raised during it
                // is not overwritten.
                SetStatus(unit->Id, LoadAdStatus::Showing);
                sdk.ShowInterstitial(unit->Id, placement);
            }
            break;
        case AdFormat::RewardedVideo:
            // Stored before ShowRv so that the closed event finds it. Clearing the flag keeps a
            // reward noted earlier from counting for this ad.
            _rvRewardedCallBack = std::move(rvRewardedCallBack);
            _tempRvRewardedGotten = false;
            if (sdk.IsRvReady(unit->Id)) {
                SetStatus(unit->Id, LoadAdStatus::Showing);
                sdk.ShowRv(unit->Id, placement);
            }
            break;
    }
}

// Acts on banner and MRec only. The status is not touched, so a hidden banner that was loaded
// still counts as loaded.
void ZyAdHandler::HideAd(const AdType& adType) {
    if (!_isInitSuccess) return;
    const AdData* unit = AdConfig::GetAdData(adType);
    if (!unit) return;
    if (unit->Format() == AdFormat::Banner) ZySdkAndroid::Instance().HideBanner(unit->Id);
    if (unit->Format() == AdFormat::MRec) ZySdkAndroid::Instance().HideMRec(unit->Id);
}

bool ZyAdHandler::IsAdLoaded(const AdType& adType) {
    if (!_isInitSuccess) return false;
    const AdData* unit = AdConfig::GetAdData(adType);
    if (!unit) return false;
    switch (unit->Format()) {
        case AdFormat::Banner:
        case AdFormat::MRec:
            // For banner and MRec the answer comes from the events recorded here, and Success
            // lasts until a failure, a destroy or a new start. The full-screen formats ask the
            // plugin, so their answer can differ from the status map.
            return Status(unit->Id) == LoadAdStatus::Success;
        case AdFormat::Interstitial:
            return ZySdkAndroid::Instance().IsInterstitialReady(unit->Id);
        case AdFormat::RewardedVideo:
            return ZySdkAndroid::Instance().IsRvReady(unit->Id);
    }
    return false;
}

void ZyAdHandler::DestroyAd(const AdType& adType) {
    if (!_isInitSuccess) return;
    const AdData* unit = AdConfig::GetAdData(adType);
    if (!unit) return;
    if (unit->Format() == AdFormat::Banner) {
        ZySdkAndroid::Instance().DestroyBanner(unit->Id);
        SetStatus(unit->Id, LoadAdStatus::Idle);
    } else if (unit->Format() == AdFormat::MRec && Status(unit->Id) != LoadAdStatus::Loading) {
        ZySdkAndroid::Instance().DestroyMRec(unit->Id);
        SetStatus(unit->Id, LoadAdStatus::Idle);
    }
}

void ZyAdHandler::EnableAdAutoRefresh(const AdType& adType, bool enable) {
    if (!_isInitSuccess) return;
    const AdData* unit = AdConfig::GetAdData(adType);
    if (!unit) return;
    if (unit->Format() == AdFormat::Banner)
        ZySdkAndroid::Instance().EnableBannerAutoRefresh(unit->Id, enable);
    if (unit->Format() == AdFormat::MRec) ZySdkAndroid::Instance().EnableMRecAutoRefresh(unit->Id, enable);
}

void ZyAdHandler::SetExtraParameterForMaxAd(const AdType& adType, const std::string& key,
                                            const std::string& value) {
    // A parameter given before the SDK is initialized is logged as an error and dropped, not kept
    // for later.
    if (Refused()) return;
    const AdData* unit = AdConfig::GetAdData(adType);
    if (!unit) return;
    ZySdkAndroid& sdk = ZySdkAndroid::Instance();
    switch (unit->Format()) {
        case AdFormat::Banner:
            sdk.SetBannerExtraParametersForMax(unit->Id, key, value);
            break;
        case AdFormat::MRec:
            sdk.SetMRecExtraParametersForMax(unit->Id, key, value);
            break;
        case AdFormat::Interstitial:
            sdk.SetInterstitialExtraParametersForMax(unit->Id, key, value);
            break;
        case AdFormat::RewardedVideo:
            sdk.SetRewardedExtraParametersForMax(unit->Id, key, value);
            break;
    }
}

// Like the rewarded counterpart below, this has no initialization check and can be called ahead of
// the start. It needs only a configured unit.
void ZyAdHandler::SetInterstitialReloadAfterFailed(const AdType& kind, bool reload) {
    if (const AdData* unit = AdConfig::GetAdData(kind))
        ZySdkAndroid::Instance().SetInterstitialReloadAfterFailed(unit->Id, reload);
}

void ZyAdHandler::SetRvReloadAfterFailed(const AdType& kind, bool reload) {
    if (const AdData* unit = AdConfig::GetAdData(kind))
        ZySdkAndroid::Instance().SetRVReloadAfterFailed(unit->Id, reload);
}

// Passes the report on even before initialization and leaves the load status unchanged; a kind
// without a unit reports nothing.
void ZyAdHandler::ReportShowAdLimitedByClient(const AdType& adType, const std::string& limitation,
                                              const Placement& placement) {
    if (const AdData* unit = AdConfig::GetAdData(adType))
        ZySdkAndroid::Instance().ReportShowAdLimitedByClient(unit->Id, limitation, placement);
}

}  // namespace flasko
