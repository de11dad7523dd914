#pragma once
// Firebase on the desktop. Dependencies are always available; the analytics instance id is a
// generated id kept in the profile; events are appended to "firebase_events.jsonl". Remote values
// and data messages come from the game's server when one is configured (GET api/v1/remoteconfig
// and api/v1/messages), from the profile folder otherwise: "remote_config.json" (a JSON object of
// key to value) and "push_messages.json" (a list of messages as the server sends them:
// {"id", "data": {"type", "params"}, "notification": {"body"}?}). Every answer comes from a
// thread of the stand-in's own, as Firebase's do.
//
// Messages are polled. A device hears a server's messages sent after its first start on that
// server, as a phone hears pushes sent after it registered; a profile's inbox is read whole. The
// last message heard is kept in "firebase_messages_seen.json", so none arrives twice.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analytics/FirebaseSdk.h"
#include "platform/StandInFiles.h"

namespace flasko {

struct FirebaseStandInOptions {
    std::string serverRoot;  // "https://host:port/"; empty: the profile's files
    double messagePollSeconds = 15;
};

class FirebaseStandIn : public FirebaseSdk {
public:
    static constexpr const char* EventsFile = "firebase_events.jsonl";
    static constexpr const char* RemoteConfigFile = "remote_config.json";
    static constexpr const char* PushMessagesFile = "push_messages.json";
    static constexpr const char* MessagesSeenFile = "firebase_messages_seen.json";
    static constexpr const char* InstanceIdFile = "firebase_instance_id.txt";
    static constexpr const char* TokenFile = "firebase_messaging_token.txt";

    explicit FirebaseStandIn(std::filesystem::path profileFolder, FirebaseStandInOptions options = {});
    ~FirebaseStandIn() override;

    void CheckAndFixDependencies(std::function<void(FirebaseDependencyStatus)> onStatus) override;
    void GetAnalyticsInstanceId(std::function<void(std::optional<std::string>)> onId) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) override;

    void SetRemoteConfigDefaults(const TextPairs& defaults) override;
    void FetchRemoteConfig(double cacheExpirationSeconds,
                           std::function<void(RemoteConfigFetchResult)> onDone) override;
    void ActivateRemoteConfig(std::function<void(bool activated)> onDone) override;
    std::optional<std::string> RemoteConfigValue(std::string_view key) override;
    TextPairs RemoteConfigValues() override;

    void StartMessaging(std::function<void(const std::string& token)> onToken,
                        std::function<void(const FirebaseMessage&)> onMessage) override;

    using RemoteValues = std::map<std::string, std::string, std::less<>>;
    // The values of a remote-config text (a JSON object of key to value); none for anything else.
    static std::optional<RemoteValues> ParseRemoteConfig(std::string_view text);

    // A page of messages: the server's reply ({"latest": ID, "messages": [...]}) or a profile's
    // inbox (a list, or {"messages": [...]}), each message with its id (0 when it has no positive
    // one; an inbox's message without an id takes its place in the list, from 1) and nothing for a
    // message that cannot be read. Nothing for a text that is neither.
    struct PushEntry {
        int64_t id = 0;
        std::optional<FirebaseMessage> message;
    };
    struct MessagePage {
        std::optional<int64_t> latest;
        std::vector<PushEntry> messages;
    };
    static std::optional<MessagePage> ParseMessages(std::string_view text, const std::string& from);

private:
    struct Shared;
    std::shared_ptr<Shared> _shared;
    JsonLinesFile _events;
};

}  // namespace flasko
