#pragma once
// What the analytics layer needs from Adjust. On a phone the Adjust SDK serves it; on the
// desktop a stand-in in src/platform does, and tests use a recording fake.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace flasko {

enum class AdjustEnvironment { Sandbox, Production };

// Adjust's own log levels.
enum class AdjustLogLevel { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };

std::string_view EnumName(AdjustEnvironment value);
std::string_view EnumName(AdjustLogLevel value);

// The attribution Adjust reports; a field it did not send is absent.
struct AdjustAttribution {
    std::optional<std::string> trackerName, trackerToken, network, campaign, adgroup, creative, clickLabel,
        adid;
};

struct AdjustConfig {
    std::string appToken;
    AdjustEnvironment environment = AdjustEnvironment::Sandbox;
    AdjustLogLevel logLevel = AdjustLogLevel::Info;
    std::function<void(const AdjustAttribution&)> attributionChanged;
};

struct AdjustEvent {
    std::string token;
    std::vector<std::pair<std::string, std::string>> callbackParameters;  // in the order added
    std::optional<std::pair<double, std::string>> revenue;                // amount, currency
};

class AdjustSdk {
public:
    virtual ~AdjustSdk() = default;
    virtual void Start(const AdjustConfig& config) = 0;
    virtual void TrackEvent(const AdjustEvent& event) = 0;
    // Answers with the device's advertising id once it is known.
    virtual void GetGoogleAdId(std::function<void(const std::string&)> onId) = 0;
};

}  // namespace flasko
