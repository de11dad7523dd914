/*
 * Passes analytics calls down to AnalyticHelper and carries its two Adjust callbacks back up to
 * this layer's own listener lists.
 */
#include "analytics/AnalyticHandler.h"

namespace flasko {

void AnalyticHandler::InitAdjust(const std::string& appToken, bool product) {
    auto& helper = AnalyticHelper::Instance();
    // The relays are added before the helper starts Adjust, so an answer given during the start is
    // not lost. They look the handler up through Instance() on each call and hold no pointer to
    // it.
    if (!_relaying) {
        _relaying = true;
        helper.AdjustGetGoogleAdIdEvent.Add([](const std::string& id) {
            AnalyticHandler::Instance().AdjustGetGoogleAdIdCallback.Invoke(id);
        });
        helper.AdjustAttributionChangedEvent.Add([](const AttributionMap& attribution) {
            AnalyticHandler::Instance().AdjustAttributionChangedCallback.Invoke(attribution);
        });
    }
    helper.InitAdjust(appToken, product);
}

void AnalyticHandler::LogAdjustEvent(const std::string& token, const AnalyticParams* params) {
    AnalyticHelper::Instance().AdjustLogEvent(token, params);
}

void AnalyticHandler::AdjustTrackRevenue(const std::string& token, const AnalyticParams* params) {
    AnalyticHelper::Instance().AdjustTrackRevenue(token, params);
}

void AnalyticHandler::InitFacebook() {
    AnalyticHelper::Instance().InitFacebook();
}

}  // namespace flasko
