#pragma once
// The game's single point of contact with advertising: when the ad SDK starts, when a banner may
// be on screen, when an interstitial is shown between levels, and every rewarded ad on behalf of
// the screens that offer one. It reaches the SDK only through ZyAdHandler (ad formats) and
// ZyAdSdk (SDK-wide settings), the open-app ad only through BrioManager. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdTypes.h"
#include "ads/ZyAdjustTokens.h"
#include "engine/BrioSingleton.h"
#include "engine/MulticastCallback.h"
#include "profile/TemplateTable.h"
#include "profile/Templates.h"

namespace flasko {

struct GEvent_Firebase_FetchSuccess;

class AdManager : public BrioSingleton<AdManager> {
public:
    // After a full-screen ad closes, this long (wall clock) passes before its close is announced
    // and AddShow drops.
    static constexpr float CloseResetSeconds = 0.3f;
    // A stored start delay of this or less starts the SDK after the default delay instead.
    static constexpr int ShortestStoredDelay = 4;
    static constexpr int DefaultDelaySeconds = 20;
    // The screens under which no banner shows.
    static constexpr std::string_view BannerBlockingScreens[] = {
        "PanelPopGameComplete", "PanelPreload", "PanelPopGDPR", "PanelPopPersonalize", "PanelPopPrivacy"};

    // Raised 0.3 s after an interstitial or a rewarded ad closes (with the ad unit id), and
    // when a rewarded ad reports the reward (always true).
    static inline MulticastCallback<const std::string&> InterstitialCloseCallBack;
    static inline MulticastCallback<const std::string&> RewardedCloseCallBack;
    static inline MulticastCallback<bool> RewardedGottenCallBack;

    // Start-up: registers the listeners, then schedules the SDK start (unless ads are off).
    void InitSDK();
    void InitZySDK();
    // The load sequence: the banner, 1 s later the rewarded video, 1 s later the interstitial,
    // each only when it is not loaded yet.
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

    // Interstitial: shown from the level gate on when one is loaded, else reported as not ready.
    void ShowInterstitial(InterstitialType type);
    void LoadInterstitial();
    bool InterstitialLoaded() const;

    // Rewarded video. `onReward` is called once, when the ad closes, with whether the reward was
    // earned; never when no video is loaded or the video fails to display.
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

    // The SDK's Adjust token set from the ad-analytics table; std::invalid_argument when a
    // required token is missing ("Lack of token for event:...").
    static ZyAdjustTokens GetAdjustTokens();
    static ZyAdjustTokens GetAdjustTokens(const TemplateTable<AdanalyticTemplate>& table);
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

    struct Unsubscribe {
        std::function<void()> action;
        bool fromHandler = false;
    };

private:
    friend class BrioSingleton<AdManager>;
    AdManager() = default;

    void RegisterListeners();
    // The start timer's end: the SDK, its token set and the user id.
    void StartSdk();
    void OnSdkInitSuccessCallBack();
    void OnFirebaseFetchSuccess(const GEvent_Firebase_FetchSuccess&);
    // The tracking-consent answer relayed by BrioManager: "[true]" or "[false]" ends the wait
    // of the preload screen.
    void OnIdfaTrackState(const std::string& state);
    // Hands the token set to the SDK; false when it could not be built.
    bool SendAdjustTokens();
    static bool BannerBlocked();
    // After `seconds` of wall-clock time, on the main thread, unless this manager has gone.
    void AfterWallClock(float seconds, std::function<void()> action);

    bool _addShow = false;
    bool _isSDKInited = false;
    bool _mrecShowing = false;
    bool _isConsentInitialized = false;
    RewardedVideoType _rewardedVideoType = RewardedVideoType::None;
    InterstitialType _interstitialType = InterstitialType::None;

    bool _listening = false;
    std::vector<Unsubscribe> _unsubscribe;
    const class ZyAdHandler* _handler = nullptr;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace flasko
