#pragma once
// The game's single point of contact with advertising. The ad-mediation SDK is not part of
// this build: no banner, MREC, interstitial or rewarded ad is ever loaded, so every show
// degrades to no ad (a rewarded request is refused with onReward(false)). The open-app ad
// goes to BrioManager, whose tracking answer and show and dismiss reports are handled here.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "ads/AdTypes.h"
#include "engine/BrioSingleton.h"
#include "engine/MulticastCallback.h"
#include "profile/TemplateTable.h"
#include "profile/Templates.h"

namespace flasko {

class AdManager : public BrioSingleton<AdManager> {
public:
    // Raised 0.3 s after an interstitial or a rewarded ad closes (with the ad unit id), and
    // when a rewarded ad reports the reward (always true).
    static inline MulticastCallback<const std::string&> InterstitialCloseCallBack;
    static inline MulticastCallback<const std::string&> RewardedCloseCallBack;
    static inline MulticastCallback<bool> RewardedGottenCallBack;

    // Start-up: registers the listeners, then schedules the SDK start.
    void InitSDK();
    void InitZySDK();
    // The load sequence: the banner, 1 s later the rewarded video, 1 s later the interstitial,
    // each only when it is not loaded yet (also run again at each level start of the game screen).
    void LoadAllAds();

    // Banner.
    void RequestBanner();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    bool BannerLoaded() const;

    // Medium rectangle.
    void RequestMrec();
    void LoadMrec();
    void ShowMrec();
    void HideMrec();
    bool MrecLoaded() const;

    // Interstitial.
    void ShowInterstitial(InterstitialType type);
    void LoadInterstitial();
    bool InterstitialLoaded() const;

    // Rewarded video. `onReward` is called once, on the main thread, with whether the reward
    // was earned.
    void ShowRewardVideo(RewardedVideoType type, std::function<void(bool)> onReward);
    void LoadRewardVideo();
    bool RewardedVideoLoaded() const;

    // Consent.
    void SetHasUserConsent(bool consent);
    bool IsSubjectToGdpr() const;
    bool ShouldShowConsentDialog(bool force);
    void ShowMediationDebugger();

    // Open-app ad, through BrioManager.
    void openAdRequest();
    void openAdShow();
    bool openAdIsReady();

    // The Adjust token of an ad-analytics row; empty when there is no such row.
    static std::string GetAdAdjustToken(const TemplateTable<AdanalyticTemplate>& table,
                                        std::string_view eventName);

    // A full-screen ad (interstitial, rewarded, open-app) is on screen.
    bool AddShow() const { return _addShow; }
    void SetAddShow(bool value) { _addShow = value; }
    bool MrecShowing() const { return _mrecShowing; }
    bool IsSDKInited() const { return _isSDKInited; }
    bool IsConsentInitialized() const { return _isConsentInitialized; }
    RewardedVideoType RewardedVideoTypeRequested() const { return _rewardedVideoType; }
    InterstitialType InterstitialTypeRequested() const { return _interstitialType; }

    ~AdManager();

private:
    friend class BrioSingleton<AdManager>;
    AdManager() = default;

    // The tracking-consent answer relayed by BrioManager: "[true]" or "[false]" ends the wait
    // of the preload screen.
    void OnIdfaTrackState(const std::string& state);

    bool _addShow = false;
    bool _isSDKInited = false;
    bool _mrecShowing = false;
    bool _isConsentInitialized = false;
    RewardedVideoType _rewardedVideoType = RewardedVideoType::None;
    InterstitialType _interstitialType = InterstitialType::None;

    bool _listening = false;
    uint64_t _trackStateId = 0;
    uint64_t _openAdDismissId = 0;
    uint64_t _openAdShowId = 0;
};

}  // namespace flasko
