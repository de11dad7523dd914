/*
 * Holds the single set of analytics account settings for the process and checks a new set before
 * it replaces the old one. Readers get a reference to the stored set, so a later replacement shows
 * through references they already hold.
 */
#include "analytics/AnalyticConfig.h"

#include <cctype>
#include <stdexcept>
#include <string_view>

namespace flasko {

namespace {

AnalyticSettings& Slot() {
    // Built with the defaults on first use, so it is ready even for callers that run during static
    // initialisation.
    static AnalyticSettings settings;
    return settings;
}

bool AllOf(std::string_view text, bool (*accept)(char)) {
    for (char c : text)
        if (!accept(c)) return false;
    return true;
}

bool IsAlnum(char c) {
    // The cast matters because isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool IsHttpsAddress(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    return url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme &&
           url.find_first_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

const AnalyticSettings& AnalyticConfig::Settings() {
    return Slot();
}

void AnalyticConfig::ApplySettings(AnalyticSettings settings) {
    if (settings.AdjustId.size() != 12 || !AllOf(settings.AdjustId, IsAlnum))
        throw std::invalid_argument("Adjust app token must be 12 letters or digits");
    if (settings.AnalyticSdkAppId.size() != 32 || !AllOf(settings.AnalyticSdkAppId, IsLowerHex))
        throw std::invalid_argument("analytics SDK app id must be 32 lowercase hexadecimal digits");
    if (!IsHttpsAddress(settings.AnalyticSdkServerUrl))
        throw std::invalid_argument("analytics SDK server must be an https address");
    if (!IsHttpsAddress(settings.AdsHost)) throw std::invalid_argument("ads host must be an https address");
    // Reached only when every check above has passed, so a throw leaves the old settings whole.
    Slot() = std::move(settings);
}

std::string AnalyticConfig::AttributionUrl() {
    std::string url = Settings().AdsHost;
    // Trailing slashes go first, so a host ending in "/" does not produce "//" before the path.
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url + "/packageLog/Instanceallreferrer.php";
}

}  // namespace flasko
