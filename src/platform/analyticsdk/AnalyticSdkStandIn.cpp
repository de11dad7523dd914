/*
 * Appends one line with the app id and server address to the event log for each Init call.
 */
#include "platform/analyticsdk/AnalyticSdkStandIn.h"

namespace flasko {

void AnalyticSdkStandIn::Init(const std::string& appId, const std::string& serverUrl) {
    nlohmann::ordered_json line;
    line["call"] = "init";
    line["app_id"] = appId;
    line["server"] = serverUrl;
    _events.Append(line);
}

}  // namespace flasko
