#pragma once
// The analytics services' account settings. Every value has a working default; a deployment
// replaces them as a whole with ApplySettings.
#include <string>

namespace flasko {

struct AnalyticSettings {
    // Adjust app token: 12 characters.
    std::string AdjustId = "q7k2m9x4w1zt";
    // The analytics SDK's app id (32 lowercase hexadecimal characters) and its event server.
    std::string AnalyticSdkAppId = "5f2c8e1a9b7d4036a1e8c2f4b6d09e37";
    std::string AnalyticSdkServerUrl = "https://events.flasko.example";
    // The ads host behind the attribution-collection path (HTTPS, no path).
    std::string AdsHost = "https://ads.flasko.example";
    // The Facebook app id the Facebook SDK is started with.
    std::string FacebookAppId = "318405962241753";
};

class AnalyticConfig {
public:
    static const AnalyticSettings& Settings();
    // Throws std::invalid_argument naming the first bad value and changes nothing: an Adjust token
    // that is not 12 letters or digits, an app id that is not 32 lowercase hexadecimal digits, a
    // server or ads host that is not an https address.
    static void ApplySettings(AnalyticSettings settings);

    static const std::string& AdjustId() { return Settings().AdjustId; }
    // The ads host with the attribution-collection path.
    static std::string AttributionUrl();
};

}  // namespace flasko
