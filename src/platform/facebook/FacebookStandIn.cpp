/*
 * Appends one JSON line for each call; Init then runs its callback on the caller's thread, before
 * it returns.
 */
#include "platform/facebook/FacebookStandIn.h"

namespace flasko {

void FacebookStandIn::Init(const std::string& appId, std::function<void()> onInitComplete) {
    nlohmann::ordered_json line;
    line["call"] = "init";
    line["app_id"] = appId;
    _events.Append(line);
    if (onInitComplete) onInitComplete();
}

void FacebookStandIn::ActivateApp() {
    nlohmann::ordered_json line;
    line["call"] = "activateApp";
    _events.Append(line);
}

}  // namespace flasko
