#pragma once
// The game's Firebase facade: start-up, the Firebase leg of analytics events, typed
// remote-config reads and the analytics instance id.
#include <optional>
#include <string>
#include <string_view>

#include "analytics/AnalyticParams.h"
#include "engine/BrioSingleton.h"

namespace flasko {

class FirebaseManager : public BrioSingleton<FirebaseManager> {
public:
    // Once; called by the analytics start-up. Later calls do nothing.
    void InitSDK();

    // Dropped (with a log line) before Firebase has started.
    void LogEvent(std::string_view name, const AnalyticParams* params = nullptr);

    // The remote value of `key`, else its default. A key with neither reads as zero, false or
    // the empty text (and is logged).
    int GetIntRemoteConfig(std::string_view key);
    bool GetBoolRemoteConfig(std::string_view key);
    std::string GetStringRemoteConfig(std::string_view key);
    float GetFloatRemoteConfig(std::string_view key);
    double GetDoubleRemoteConfig(std::string_view key);

    // The analytics instance id, or nothing before it is known.
    std::optional<std::string> UserPseudoId() const;

private:
    friend class BrioSingleton<FirebaseManager>;
    FirebaseManager() = default;

    bool _initStarted = false;
};

}  // namespace flasko
