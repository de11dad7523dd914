#pragma once
// The attribution report to the game's attribution-collection endpoint: a form POST with the
// package name and "<device UUID>_<attribution as JSON>". The reply is only logged.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/AnalyticHelper.h"

namespace flasko {

// The reply record of the collection endpoint: the server's result code and message.
struct AttributionReply {
    int ret = 0;
    std::string msg;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Posts form fields to an address and answers once, from any thread, with the reply record or
// nothing when no reply arrived. The HTTP layer provides it.
using FormPostSender = std::function<void(const std::string& url, const FormFields& fields,
                                          std::function<void(std::optional<AttributionReply>)> onReply)>;

class AttributionReport {
public:
    // "packagename" = the package id, "referrer" = the UUID, "_" and the attribution as a JSON
    // object with its keys in order.
    static FormFields BuildForm(const AttributionMap& attribution, std::string_view packageName,
                                std::string_view deviceUuid);
    // Posts the form to the configured endpoint through `sender`; without a sender the request
    // counts as not sent.
    static void Send(const AttributionMap& attribution, std::string_view packageName,
                     std::string_view deviceUuid, const FormPostSender& sender);
    // "Attribution Request send Failed" / "... Succeed" (code 200) / "... Failed", tag "Adjust".
    static void LogReply(const std::optional<AttributionReply>& reply);
};

}  // namespace flasko
