#pragma once
// The ad-format layer over the plugin: one load status per ad unit, when loads may start, the
// order of the first loads (banners first, the rest after the first banner result), the relay of
// the plugin's events into its own listener lists, reloading and showing, and the completion of
// a rewarded ad (called once, when it closes, with whether the reward arrived). Main thread.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/AdData.h"
#include "ads/ZyAdConstants.h"
#include "ads/ZyEnabledAdFormats.h"
#include "ads/ZySdkAndroid.h"
#include "engine/BrioSingleton.h"
#include "engine/MulticastCallback.h"

namespace flasko {

class ZyAdHandler : public BrioSingleton<ZyAdHandler> {
public:
    using AdEvent = MulticastCallback<const std::string& /*ad id*/>;
    using AdFailure = MulticastCallback<const std::string& /*ad id*/, const std::string& /*error*/>;
    using RewardedCallBack = std::function<void(bool rewarded)>;

    MulticastCallback<> OnSdkInitSuccessCallBack;
    MulticastCallback<bool /*subject to GDPR*/> ConsentCheckResultCallback;
    MulticastCallback<> ConsentDialogDismissCallback;
    AdEvent BannerLoadedSuccessCallBack;
    AdFailure BannerLoadedFailedCallBack;
    AdEvent BannerAdClickedCallback;
    AdEvent BannerAdCollapsedCallback;
    AdEvent BannerAdExpandedCallback;
    AdEvent MrecLoadedSuccessCallBack;
    AdFailure MrecLoadedFailedCallBack;
    AdEvent MrecAdClickedCallback;
    AdEvent MrecAdCollapsedCallback;
    AdEvent MrecAdExpandedCallback;
    AdEvent InterstitialLoadedSuccessCallBack;
    AdFailure InterstitialLoadedFailedCallBack;
    AdFailure InterstitialPlayFailedCallBack;
    AdEvent InterstitialOpenedCallBack;
    AdEvent InterstitialClosedCallBack;
    AdEvent InterstitialShownCallBack;
    AdEvent InterstitialClickedCallBack;
    AdEvent RewardedVideoLoadedSuccessCallBack;
    AdFailure RewardedVideoLoadedFailedCallBack;
    AdEvent RewardedVideoPlaySuccessCallBack;
    AdEvent RewardedVideoClickCallBack;
    AdFailure RewardedVideoPlayFailedCallBack;
    MulticastCallback<const std::string& /*ad id*/, const std::string& /*label*/, int /*amount*/>
        RewardedVideoGetRewardCallBack;
    AdEvent RewardedVideoCloseCallBack;
    AdEvent RewardedVideoOpenedCallBack;

    // Starts the plugin (with ads off only rewarded videos are handled).
    void InitSDK(bool enableAd);
    void InitConsentManager(GdprTool defaultGdprTool, const std::string& privacyPolicyLink);

    void TriggerAd(const AdType& adType, const Placement& placement = std::nullopt);
    void ShowAd(const AdType& adType, const Placement& placement = std::nullopt,
                RewardedCallBack rvRewardedCallBack = {});
    void HideAd(const AdType& adType);
    bool IsAdLoaded(const AdType& adType);
    void DestroyAd(const AdType& adType);
    void EnableAdAutoRefresh(const AdType& adType, bool enable);
    void SetExtraParameterForMaxAd(const AdType& adType, const std::string& key, const std::string& value);
    void SetInterstitialReloadAfterFailed(const AdType& kind, bool reload);
    void SetRvReloadAfterFailed(const AdType& kind, bool reload);
    void ReportShowAdLimitedByClient(const AdType& adType, const std::string& limitation,
                                     const Placement& placement);

    bool Initialized() const { return _isInitSuccess; }
    bool EnableAd() const { return _enableAd; }
    const ZyEnabledAdFormats& EnabledAdFormats() const { return _enabledAdFormats; }
    // A missing or empty id reads as Idle.
    LoadAdStatus Status(const std::string& id) const;

    ~ZyAdHandler();

private:
    friend class BrioSingleton<ZyAdHandler>;
    ZyAdHandler() = default;

    void OnSdkInitialized();
    void FirstLoads();
    void LoadOtherAdsAfterBannerResult();
    void LoadAdByData(const AdData& unit, const Placement& placement = std::nullopt);
    void ReloadAd(const AdData& unit);
    void SetStatus(const std::string& id, LoadAdStatus status);
    bool FormatEnabled(AdFormat format) const;
    bool Refused() const;  // not started: logs the refusal

    void SubscribeToPlugin();
    void Unsubscribe();
    template <class List, class Fn>
    void On(List& list, Fn fn);

    bool _isInitSuccess = false;
    bool _enableAd = true;
    bool _shouldLoadOtherAdsAfterBannerResult = false;
    bool _subscribed = false;
    bool _initSubscribed = false;
    bool _consentSubscribed = false;
    RewardedCallBack _rvRewardedCallBack;
    bool _tempRvRewardedGotten = false;
    std::map<std::string, LoadAdStatus, std::less<>> _loadKeyValues;
    ZyEnabledAdFormats _enabledAdFormats;
    std::vector<std::function<void()>> _unsubscribe;
    const class ZySdkCallbacks* _receiver = nullptr;
};

}  // namespace flasko
