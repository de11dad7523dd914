#pragma once
// The layer the analytics facade calls for Adjust, the analytics SDK and Facebook. It relays the
// helper's Adjust callbacks on its own listener lists once Adjust starts.
#include <string>

#include "analytics/AnalyticHelper.h"
#include "analytics/AnalyticParams.h"
#include "engine/BrioSingleton.h"
#include "engine/MulticastCallback.h"

namespace flasko {

class AnalyticHandler : public BrioSingleton<AnalyticHandler> {
public:
    MulticastCallback<const std::string&> AdjustGetGoogleAdIdCallback;
    MulticastCallback<const AttributionMap&> AdjustAttributionChangedCallback;

    void InitAdjust(const std::string& appToken, bool product);
    void LogAdjustEvent(const std::string& token, const AnalyticParams* params);
    void AdjustTrackRevenue(const std::string& token, const AnalyticParams* params);
    void InitFacebook();

private:
    friend class BrioSingleton<AnalyticHandler>;
    AnalyticHandler() = default;

    bool _relaying = false;  // the relays are added once, however often Adjust is started
};

}  // namespace flasko
