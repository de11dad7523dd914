#pragma once
// The layer that makes the Adjust, analytics SDK and Facebook calls. The SDKs are wired in by
// the app at start-up (stand-ins on the desktop, fakes in tests); a missing one is skipped.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AdjustSdk.h"
#include "analytics/AnalyticParams.h"
#include "analytics/AnalyticSdk.h"
#include "analytics/FacebookSdk.h"
#include "engine/BrioSingleton.h"
#include "engine/MulticastCallback.h"

namespace flasko {

// An attribution as ordered text pairs: only the fields Adjust sent, in the fixed field order.
using AttributionMap = std::vector<std::pair<std::string, std::string>>;

class AnalyticHelper : public BrioSingleton<AnalyticHelper> {
public:
    MulticastCallback<const std::string&> AdjustGetGoogleAdIdEvent;
    MulticastCallback<const AttributionMap&> AdjustAttributionChangedEvent;

    void SetAdjustSdk(std::unique_ptr<AdjustSdk> sdk) { _adjust = std::move(sdk); }
    void SetAnalyticSdk(std::unique_ptr<AnalyticSdk> sdk) { _analyticSdk = std::move(sdk); }
    void SetFacebookSdk(std::unique_ptr<FacebookSdk> sdk) { _facebook = std::move(sdk); }

    // Starts Adjust (Production environment and Info logging in production, Sandbox and Verbose
    // otherwise), asks for the advertising id, then starts the analytics SDK.
    void InitAdjust(const std::string& appToken, bool product);
    // An Adjust event with one callback parameter per entry, values as text.
    void AdjustLogEvent(const std::string& token, const AnalyticParams* params);
    // The revenue form: "value" is the amount, "currency" the currency, the rest callback
    // parameters; the revenue is set only for a non-zero amount with a currency.
    void AdjustTrackRevenue(const std::string& token, const AnalyticParams* params);
    void InitFacebook();

    // Adjust's callbacks.
    void OnAttributionChanged(const AdjustAttribution& attribution);
    void OnGoogleAdId(const std::string& id);
    void OnFacebookInitComplete();
    // The Facebook SDK has reported its start (a Facebook login waits for it).
    bool IsFacebookInitialized() const { return _facebookInitialized; }

    static AttributionMap ToAttributionMap(const AdjustAttribution& attribution);

private:
    friend class BrioSingleton<AnalyticHelper>;
    AnalyticHelper() = default;

    std::unique_ptr<AdjustSdk> _adjust;
    std::unique_ptr<AnalyticSdk> _analyticSdk;
    std::unique_ptr<FacebookSdk> _facebook;
    bool _facebookInitialized = false;
};

}  // namespace flasko
