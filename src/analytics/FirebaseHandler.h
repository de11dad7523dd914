#pragma once
// The layer the Firebase facade calls. It relays the helper's start, fetch success and received
// messages on its own listener lists (raised on Firebase's threads, as the helper's are) and
// falls back to the packaged defaults when a remote value cannot be read.
#include <optional>
#include <string>
#include <string_view>

#include "analytics/AnalyticParams.h"
#include "analytics/FirebaseSdk.h"
#include "analytics/RemoteConfigValue.h"
#include "engine/BrioSingleton.h"
#include "engine/MulticastCallback.h"

namespace flasko {

class FirebaseHandler : public BrioSingleton<FirebaseHandler> {
public:
    MulticastCallback<> FirebaseInitSuccessCallBack;
    MulticastCallback<> RemoteConfigFetchSuccessCallBack;
    MulticastCallback<const std::string&, const FirebaseMessage&> MessageReceiveSuccessCallBack;

    void InitSDK();
    // The packaged defaults registered with Remote Config, then a fetch from the server.
    void InitRemoteConfig();
    void InitMessage(bool havePermission);
    void LogEvent(std::string_view name, const AnalyticParams* params);
    // The remote value, else the key's default (as `type`), logged; nothing when the key has
    // neither.
    std::optional<RemoteConfigValue> GetRemoteConfigValue(std::string_view key, RemoteConfigType type);
    std::optional<std::string> UserPseudoId() const;

    ~FirebaseHandler();

private:
    friend class BrioSingleton<FirebaseHandler>;
    FirebaseHandler() = default;

    // The relays are added once, however often Firebase is started.
    uint64_t _initRelay = 0, _fetchRelay = 0, _messageRelay = 0;
};

}  // namespace flasko
