#pragma once
// What the Firebase layer needs from Firebase: the dependency check, the analytics instance id,
// analytics events and the active remote-config values. Answers may come from any thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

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

class FirebaseSdk {
public:
    virtual ~FirebaseSdk() = default;
    virtual void CheckAndFixDependencies(std::function<void(FirebaseDependencyStatus)> onStatus) = 0;
    // Nothing when the request did not complete.
    virtual void GetAnalyticsInstanceId(std::function<void(std::optional<std::string>)> onId) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) = 0;
    // The active remote value of a key as Firebase stores it (text), or nothing when none is set.
    virtual std::optional<std::string> RemoteConfigValue(std::string_view key) = 0;
};

}  // namespace flasko
