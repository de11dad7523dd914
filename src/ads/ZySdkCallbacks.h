#pragma once
// The receiver of the ad plugin's events: the plugin sends each event as one JSON text to the
// method "OnZyCallback" of the object "ZySdkCallbacks" (through the native message path, on the
// main thread). The text is parsed, its "type" read, and one of 32 listener lists raised with the
// event's arguments. Malformed events and unknown types are dropped with a debug line.
#include <string>
#include <string_view>

#include "engine/BrioSingleton.h"
#include "engine/MulticastCallback.h"

namespace flasko {

class ZySdkCallbacks : public BrioSingleton<ZySdkCallbacks> {
public:
    static constexpr std::string_view ObjectName = "ZySdkCallbacks";
    static constexpr std::string_view MethodName = "OnZyCallback";

    using AdEvent = MulticastCallback<const std::string& /*ad id*/>;
    using AdFailure = MulticastCallback<const std::string& /*ad id*/, const std::string& /*error*/>;

    // SDK.
    MulticastCallback<> OnSdkInitializedEvent;
    MulticastCallback<bool /*subject to GDPR*/> OnConsentCheckResultEvent;
    MulticastCallback<> OnConsentDialogDismissEvent;

    // Interstitial.
    AdEvent OnInterstitialLoadedEvent;
    AdFailure OnInterstitialLoadFailedEvent;
    AdEvent OnInterstitialDisplayedEvent;
    AdFailure OnInterstitialDisplayFailedEvent;
    AdEvent OnInterstitialClickedEvent;
    AdEvent OnInterstitialOpenedEvent;
    AdEvent OnInterstitialClosedEvent;

    // Rewarded video.
    AdEvent OnRvLoadedEvent;
    AdFailure OnRvLoadFailedEvent;
    AdEvent OnRvDisplayedEvent;
    AdFailure OnRvDisplayFailedEvent;
    AdEvent OnRvClickedEvent;
    AdEvent OnRvOpenedEvent;
    AdEvent OnRvClosedEvent;
    MulticastCallback<const std::string& /*ad id*/, const std::string& /*label*/, int /*amount*/>
        OnRvRewardedEvent;

    // Banner.
    AdEvent OnBannerLoadedEvent;
    AdFailure OnBannerLoadFailedEvent;
    AdEvent OnBannerClickedEvent;
    AdEvent OnBannerOpenedEvent;
    AdEvent OnBannerClosedEvent;
    AdEvent OnBannerExpandedEvent;
    AdEvent OnBannerCollapsedEvent;

    // MREC.
    AdEvent OnMRecLoadedEvent;
    AdFailure OnMRecLoadFailedEvent;
    AdEvent OnMRecClickedEvent;
    AdEvent OnMRecOpenedEvent;
    AdEvent OnMRecClosedEvent;
    AdEvent OnMRecExpandedEvent;
    AdEvent OnMRecCollapsedEvent;

    // One event text from the plugin.
    void OnZyCallback(const std::string& text);

    ~ZySdkCallbacks();

private:
    friend class BrioSingleton<ZySdkCallbacks>;
    ZySdkCallbacks();
};

}  // namespace flasko
