#pragma once
// Facebook sign-in on the desktop: the sign-in card against the studio's identity service stands
// in for Facebook's own screens. Calls are recorded in "facebook_events.jsonl" (no credentials).
#include <filesystem>

#include "account/FacebookLoginSdk.h"
#include "platform/StandInFiles.h"

namespace flasko {

class FacebookLoginStandIn : public FacebookLoginSdk {
public:
    static constexpr const char* EventsFile = "facebook_events.jsonl";

    explicit FacebookLoginStandIn(const std::filesystem::path& profileFolder)
        : _events(profileFolder / EventsFile) {}

    // Facebook counts as started once the analytics side has started it.
    bool IsInitialized() const override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(FacebookLoginResult)> onResult) override;
    void LogOut() override;

private:
    JsonLinesFile _events;
};

}  // namespace flasko
