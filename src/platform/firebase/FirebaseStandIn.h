#pragma once
// Firebase on the desktop: dependencies are always available, the analytics instance id is a
// generated id kept in the profile, events are appended to "firebase_events.jsonl" and remote
// values come from "remote_config.json" (a JSON object of key to value) in the profile folder.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "analytics/FirebaseSdk.h"
#include "platform/StandInFiles.h"

namespace flasko {

class FirebaseStandIn : public FirebaseSdk {
public:
    static constexpr const char* EventsFile = "firebase_events.jsonl";
    static constexpr const char* RemoteConfigFile = "remote_config.json";
    static constexpr const char* InstanceIdFile = "firebase_instance_id.txt";

    explicit FirebaseStandIn(std::filesystem::path profileFolder);

    void CheckAndFixDependencies(std::function<void(FirebaseDependencyStatus)> onStatus) override;
    void GetAnalyticsInstanceId(std::function<void(std::optional<std::string>)> onId) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) override;
    std::optional<std::string> RemoteConfigValue(std::string_view key) override;

    using RemoteValues = std::map<std::string, std::string, std::less<>>;
    // The values of a remote-config text (a JSON object); none for anything else.
    static std::optional<RemoteValues> ParseRemoteConfig(std::string_view text);

private:
    // Reads the remote-config file; a missing file means no remote values, a bad one is logged.
    void LoadRemoteConfig();

    std::filesystem::path _folder;
    JsonLinesFile _events;
    std::mutex _configMutex;
    RemoteValues _remoteValues;
};

}  // namespace flasko
