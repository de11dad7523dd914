#pragma once
// Adjust on the desktop: every call is appended to "adjust_events.jsonl" in the profile folder.
// The advertising id is a generated UUID kept in the profile. An attribution can be played in by
// writing "adjust_attribution.json" (an object of the attribution's text fields): Adjust reports
// it at the next start when it differs from the one reported last.
#include <filesystem>
#include <optional>
#include <string_view>

#include "analytics/AdjustSdk.h"
#include "platform/StandInFiles.h"

namespace flasko {

class AdjustStandIn : public AdjustSdk {
public:
    static constexpr const char* EventsFile = "adjust_events.jsonl";
    static constexpr const char* GoogleAdIdFile = "adjust_google_ad_id.txt";
    static constexpr const char* AttributionFile = "adjust_attribution.json";
    static constexpr const char* ReportedAttributionFile = "adjust_attribution_reported.json";

    explicit AdjustStandIn(std::filesystem::path profileFolder);

    void Start(const AdjustConfig& config) override;
    void TrackEvent(const AdjustEvent& event) override;
    void GetGoogleAdId(std::function<void(const std::string&)> onId) override;

    // The attribution of an attribution file's text (a JSON object); none for anything else.
    static std::optional<AdjustAttribution> ParseAttribution(std::string_view text);

private:
    void ReportChangedAttribution(const AdjustConfig& config);

    std::filesystem::path _folder;
    JsonLinesFile _events;
};

}  // namespace flasko
