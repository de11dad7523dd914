#pragma once
// What the Firebase layer needs from Firebase: the dependency check, the analytics instance id,
// analytics events, Remote Config (defaults, fetch, activation, the active values) and Cloud
// Messaging. Answers may come from any thread. An SDK never calls back after it is destroyed:
// its destructor waits for an answer being delivered and drops the rest.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace flasko {

enum class FirebaseDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string_view EnumName(FirebaseDependencyStatus value);

// One analytics parameter as Firebase types it.
struct FirebaseParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
    bool operator==(const FirebaseParameter&) const = default;
};

// How a fetch task ended, and what Remote Config says about its last fetch.
enum class FirebaseTaskOutcome { Completed, Cancelled, Faulted };
enum class RemoteConfigFetchStatus { Success, Failure, Pending };
std::string_view EnumName(RemoteConfigFetchStatus value);

struct RemoteConfigFetchResult {
    FirebaseTaskOutcome outcome = FirebaseTaskOutcome::Completed;
    RemoteConfigFetchStatus lastFetchStatus = RemoteConfigFetchStatus::Success;
    std::string error;  // why a faulted fetch failed
};

// A received push message: its sender, its data entries in arrival order and, for a notification
// message, the notification's text.
struct FirebaseMessage {
    std::string From;
    std::string MessageId;
    std::vector<std::pair<std::string, std::string>> Data;
    std::optional<std::string> Notification;

    // The data entry `key`, or the empty text.
    std::string DataValue(std::string_view key) const;
};

class FirebaseSdk {
public:
    using TextPairs = std::vector<std::pair<std::string, std::string>>;

    virtual ~FirebaseSdk() = default;
    virtual void CheckAndFixDependencies(std::function<void(FirebaseDependencyStatus)> onStatus) = 0;
    // Nothing when the request did not complete.
    virtual void GetAnalyticsInstanceId(std::function<void(std::optional<std::string>)> onId) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) = 0;

    // Remote Config. Defaults are texts, as Firebase keeps every value. A fetch older than
    // `cacheExpirationSeconds` is not reused (0: always from the server); fetched values count
    // only once activated.
    virtual void SetRemoteConfigDefaults(const TextPairs& defaults) = 0;
    virtual void FetchRemoteConfig(double cacheExpirationSeconds,
                                   std::function<void(RemoteConfigFetchResult)> onDone) = 0;
    virtual void ActivateRemoteConfig(std::function<void(bool activated)> onDone) = 0;
    // The value of a key as Firebase stores it (text): the active value, else its default, else
    // nothing.
    virtual std::optional<std::string> RemoteConfigValue(std::string_view key) = 0;
    // Every key with a value or a default, with that text, in key order.
    virtual TextPairs RemoteConfigValues() = 0;

    // Cloud Messaging: from now on the device's token and the messages it receives.
    virtual void StartMessaging(std::function<void(const std::string& token)> onToken,
                                std::function<void(const FirebaseMessage&)> onMessage) = 0;
};

}  // namespace flasko
