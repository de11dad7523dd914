#pragma once
// The binding to the ad-mediation plugin: one static call of the plugin's entry class (a
// setting, AdConfigSettings::PluginClassName) per operation, by the plugin's method name. The
// class is looked up once, at the first call, which also creates the receiver of the plugin's
// events (ZySdkCallbacks). Without the class every call does nothing and every query answers a
// neutral value (false, 0, the empty text, the given default). Main thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ZyAdConstants.h"
#include "analytics/AnalyticParams.h"
#include "engine/BrioSingleton.h"
#include "profile/NativePlugin.h"

namespace flasko {

class ZyAdjustTokens;

using Placement = std::optional<std::string>;

class ZySdkAndroid : public BrioSingleton<ZySdkAndroid> {
public:
    bool HasPlugin();

    // --- SDK ---
    void InitializeSdk();
    void InitializeSdk(Mediation mediation);
    bool IsSdkInitialized();
    std::string GetSdkVersion();
    Mediation GetMediation();
    void SetDefaultMediation(Mediation mediation);
    void SwitchMediation(Mediation mediation);
    void EnableDebug(bool enable);
    void ShowMediationDebugger();
    void OnRemoteConfigFetchCompleted();

    // --- consent ---
    void InitConsentManager(GdprTool tool, const std::string& privacyLink);
    bool IsSubjectToGdpr();
    bool ShowConsentDialog(bool force);
    void SetHasUserConsent(bool consent);

    // --- the plugin's own remote configuration ---
    int GetRcInt(std::string_view key, int defaultValue);
    bool GetRcBool(std::string_view key, bool defaultValue);
    std::string GetRcString(std::string_view key, const std::string& defaultValue);
    double GetRcDouble(std::string_view key, double defaultValue);

    // --- banner ---
    void LoadBanner(const std::string& id, AdPosition position, const Placement& placement);
    bool IsBannerReady(const std::string& id);
    void ShowBanner(const std::string& id, const Placement& placement);
    void HideBanner(const std::string& id);
    void DestroyBanner(const std::string& id);
    void EnableBannerAutoRefresh(const std::string& id, bool enable);
    void SetBannerExtraParametersForMax(const std::string& id, const std::string& key,
                                        const std::string& value);

    // --- MREC ---
    void LoadMRec(const std::string& id, AdPosition position, const Placement& placement);
    bool IsMRecReady(const std::string& id);
    void ShowMRec(const std::string& id, const Placement& placement);
    void HideMRec(const std::string& id);
    void DestroyMRec(const std::string& id);
    void EnableMRecAutoRefresh(const std::string& id, bool enable);
    void SetMRecExtraParametersForMax(const std::string& id, const std::string& key,
                                      const std::string& value);

    // --- interstitial ---
    void LoadInterstitial(const std::string& id, const Placement& placement);
    bool IsInterstitialReady(const std::string& id);
    void ShowInterstitial(const std::string& id, const Placement& placement);
    void DestroyInterstitial(const std::string& id);
    void SetInterstitialReloadAfterFailed(const std::string& id, bool reload);
    void SetInterstitialExtraParametersForMax(const std::string& id, const std::string& key,
                                              const std::string& value);

    // --- rewarded video ---
    void LoadRv(const std::string& id, const Placement& placement);
    bool IsRvReady(const std::string& id);
    void ShowRv(const std::string& id, const Placement& placement);
    void DestroyRv(const std::string& id);
    void SetRVReloadAfterFailed(const std::string& id, bool reload);
    void SetRewardedExtraParametersForMax(const std::string& id, const std::string& key,
                                          const std::string& value);

    // --- reporting ---
    void ReportShowAdLimitedByClient(const std::string& id, const std::string& limitation,
                                     const Placement& placement);
    void SetGameLevel(int level);
    void SetUserId(const std::string& userId);
    void SetExtraParameter(const std::string& key, const std::string& value);
    void SetDayCountSinceInstall(int days);
    int GetFrequencyOfEvent(CountedEvent event);
    double GetLtAdValue();
    void SetIsLogTaEvent(bool log);
    bool IsLogTaEvent();

    // The token set through the plugin's token builder object, then "setAdjustTokens".
    void SetAdjustTokens(const ZyAdjustTokens& tokens);
    // One bundle entry per parameter by its type; std::invalid_argument for a value of any other
    // type than text, int, long, float, double and bool.
    void TrackEvent(const std::string& name, const AnalyticParams& parameters);

private:
    friend class BrioSingleton<ZySdkAndroid>;
    ZySdkAndroid() = default;

    NativePluginClass* Class();

    bool _lookedUp = false;
    std::shared_ptr<NativePluginClass> _class;
};

}  // namespace flasko
