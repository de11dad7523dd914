#pragma once
// The layer the Firebase facade calls. It relays the helper's start on its own listener list
// and falls back to the packaged defaults when a remote value cannot be read.
#include <optional>
#include <string>
#include <string_view>

#include "analytics/AnalyticParams.h"
#include "analytics/RemoteConfigValue.h"
#include "engine/BrioSingleton.h"
#include "engine/MulticastCallback.h"

namespace flasko {

class FirebaseHandler : public BrioSingleton<FirebaseHandler> {
public:
    MulticastCallback<> FirebaseInitSuccessCallBack;

    void InitSDK();
    void LogEvent(std::string_view name, const AnalyticParams* params);
    // The remote value, else the key's default (as `type`), logged; nothing when the key has
    // neither.
    std::optional<RemoteConfigValue> GetRemoteConfigValue(std::string_view key, RemoteConfigType type);
    std::optional<std::string> UserPseudoId() const;

private:
    friend class BrioSingleton<FirebaseHandler>;
    FirebaseHandler() = default;

    bool _relaying = false;  // the relay is added once, however often Firebase is started
};

}  // namespace flasko
