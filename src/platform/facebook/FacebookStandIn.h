#pragma once
// The Facebook SDK on the desktop: ready at once; its calls are appended to
// "facebook_events.jsonl" in the profile folder.
#include <filesystem>

#include "analytics/FacebookSdk.h"
#include "platform/StandInFiles.h"

namespace flasko {

class FacebookStandIn : public FacebookSdk {
public:
    static constexpr const char* EventsFile = "facebook_events.jsonl";

    explicit FacebookStandIn(const std::filesystem::path& profileFolder)
        : _events(profileFolder / EventsFile) {}

    void Init(const std::string& appId, std::function<void()> onInitComplete) override;
    void ActivateApp() override;

private:
    JsonLinesFile _events;
};

}  // namespace flasko
