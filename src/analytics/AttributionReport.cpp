/*
 * Builds the attribution form, hands it to the caller's sender and turns the outcome into one log
 * line. A missing sender and a missing reply both end in LogReply with nothing, so they log the
 * same text.
 */
#include "analytics/AttributionReport.h"

#include <nlohmann/json.hpp>

#include "analytics/AnalyticConfig.h"
#include "engine/BrioLog.h"

namespace flasko {

FormFields AttributionReport::BuildForm(const AttributionMap& attribution, std::string_view packageName,
                                        std::string_view deviceUuid) {
    // Created as an object, so an empty attribution is written as "{}" and not "null": UUID ab12
    // then gives "ab12_{}".
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : attribution)
        object[key] = value;
    std::string referrer(deviceUuid);
    referrer += '_';
    // Attribution texts come from outside; replace bad UTF-8 instead of throwing.
    referrer += object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return {{"packagename", std::string(packageName)}, {"referrer", std::move(referrer)}};
}

void AttributionReport::Send(const AttributionMap& attribution, std::string_view packageName,
                             std::string_view deviceUuid, const FormPostSender& sender) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (!sender) {
        LogReply(std::nullopt);
        return;
    }
    // The reply callback captures nothing, so it may run on another thread after Send has returned
    // and its arguments are gone.
    sender(AnalyticConfig::AttributionUrl(), BuildForm(attribution, packageName, deviceUuid),
           [](std::optional<AttributionReply> reply) { LogReply(reply); });
}

void AttributionReport::LogReply(const std::optional<AttributionReply>& reply) {
    if (!reply)
        BrioLog::StaticLog("Adjust", "Attribution Request send Failed");
    else if (reply->ret == 200)
        BrioLog::StaticLog("Adjust", "Attribution Request Succeed");
    else
        BrioLog::StaticLog("Adjust", "Attribution Request Failed");
}

}  // namespace flasko
