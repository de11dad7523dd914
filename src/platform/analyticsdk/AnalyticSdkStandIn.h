#pragma once
// The analytics SDK on the desktop: its start is appended to "analyticsdk_events.jsonl" in the
// profile folder.
#include <filesystem>

#include "analytics/AnalyticSdk.h"
#include "platform/StandInFiles.h"

namespace flasko {

class AnalyticSdkStandIn : public AnalyticSdk {
public:
    static constexpr const char* EventsFile = "analyticsdk_events.jsonl";

    explicit AnalyticSdkStandIn(const std::filesystem::path& profileFolder)
        : _events(profileFolder / EventsFile) {}

    void Init(const std::string& appId, const std::string& serverUrl) override;

private:
    JsonLinesFile _events;
};

}  // namespace flasko
