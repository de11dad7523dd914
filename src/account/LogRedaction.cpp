/*
 * Parses a body, masks the sensitive values in the tree and dumps it again, so a JSON body is
 * logged in compact form rather than byte for byte.
 */
#include "account/LogRedaction.h"
#include "engine/JsonInput.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>

namespace flasko {

namespace {

// Keys are compared whole after lower-casing, so kKeys must hold lower-case names.
bool Sensitive(std::string key) {
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::string_view, 9> kKeys{
        "token",    "identity_token", "identitytoken",       "accesstoken",  "authorizationcode",
        "password", "email",          "x-snb-session-token", "session_token"};
    return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

void Redact(nlohmann::ordered_json& node) {
    if (node.is_object()) {
        for (auto& [key, value] : node.items()) {
            // A match hides its whole value, even an object or array, while null stays visible.
            if (Sensitive(key) && !value.is_null()) {
                value = "***";
            } else {
                Redact(value);
            }
        }
    } else if (node.is_array()) {
        for (auto& item : node)
            Redact(item);
    }
}

}  // namespace

std::string RedactedForLog(std::string_view body) {
    nlohmann::ordered_json json = ParseJsonInput<nlohmann::ordered_json>(body);
    if (json.is_discarded() || !json.is_structured()) return std::string(body);
    Redact(json);
    // With the replace handler, invalid UTF-8 cannot make the dump throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace flasko
