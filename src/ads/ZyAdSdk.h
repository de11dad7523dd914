#pragma once
// The SDK-wide operations of the ad plugin, each forwarded to the binding of the same name.
#include <string>

#include "ads/ZyAdConstants.h"
#include "analytics/AnalyticParams.h"

namespace flasko {

class ZyAdjustTokens;

class ZyAdSdk {
public:
    static bool IsSdkInitialized();
    static std::string GetSdkVersion();
    static Mediation GetMediation();
    static void SetDefaultMediation(Mediation mediation);
    static void SwitchMediation(Mediation mediation);
    // Switches the bridge's own log too.
    static void EnableDebug(bool enable);
    static void ShowMediationDebugger();
    static void SetAdjustTokens(const ZyAdjustTokens& tokens);
    static int GetFrequencyOfEvent(CountedEvent event);
    static double GetLtAdValue();
    static void SetGameLevel(int level);
    static void SetUserId(const std::string& userId);
    static void SetExtraParameter(const std::string& key, const std::string& value);
    static void SetDayCountSinceInstall(int days);
    static bool IsSubjectToGdpr();
    static bool ShowConsentDialog(bool force);
    static void SetHasUserConsent(bool consent);
    static void SetIsLogTaEvent(bool log);
    static bool IsLogTaEvent();
    static void TrackEvent(const std::string& name, const AnalyticParams& parameters);
    static void OnRemoteConfigFetchCompleted();
};

}  // namespace flasko
