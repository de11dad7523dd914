#pragma once
// The layer that makes the Firebase calls: the start-up check, the analytics instance id,
// analytics events, Remote Config (defaults, fetch, activation, reads) and Cloud Messaging. The
// SDK is wired in by the app at start-up, before InitSDK; without one Firebase counts as missing
// and never starts. Firebase answers on its own threads, so the lists below are raised there.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/AnalyticParams.h"
#include "analytics/FirebaseSdk.h"
#include "analytics/RemoteConfigValue.h"
#include "engine/BrioSingleton.h"
#include "engine/MulticastCallback.h"

namespace flasko {

class FirebaseHelper : public BrioSingleton<FirebaseHelper> {
public:
    MulticastCallback<> FirebaseInitSuccessEvent;
    MulticastCallback<> RemoteConfigFetchSuccessEvent;
    // The sender and the message.
    MulticastCallback<const std::string&, const FirebaseMessage&> MessageReceivedSuccessEvent;

    // Before InitSDK (or while Firebase is idle): the old SDK's pending answers are dropped.
    void SetSdk(std::unique_ptr<FirebaseSdk> sdk);

    // Asks Firebase to check its dependencies; when they are available, announces the start,
    // marks Firebase started and asks for the instance id.
    void InitSDK();
    bool IsInit() const { return _isInit.load(); }
    // The analytics instance id, or nothing before it is known.
    std::optional<std::string> UserPseudoId() const;

    // Dropped with a log line before Firebase has started. Without parameters the bare event is
    // logged; otherwise one parameter per entry, in order (see ToParameters).
    void LogEvent(std::string_view name, const AnalyticParams* params);
    // 32-bit integers become 64-bit integers, floats and doubles doubles, everything else text.
    static std::vector<FirebaseParameter> ToParameters(const AnalyticParams& params);

    // Registers the defaults, then fetches with a cache age of zero (always from the server).
    void InitRemoteConfig(const FirebaseSdk::TextPairs& defaults);
    // Subscribes to the token and to received messages when the device lets the game notify.
    void InitMessage(bool havePermission);

    // The active remote value read as `type`; nothing for an empty key, before Firebase has
    // started, or when the stored value does not read as that type.
    std::optional<RemoteConfigValue> GetRemoteConfigValue(std::string_view key, RemoteConfigType type);

    // Firebase's answers.
    void OnDependencyStatus(FirebaseDependencyStatus status);
    void OnInstanceId(const std::optional<std::string>& id);
    // A successful fetch is activated, its values logged and the success announced.
    void FetchComplete(const RemoteConfigFetchResult& result);
    void OnMessageReceived(const FirebaseMessage& message);

private:
    friend class BrioSingleton<FirebaseHelper>;
    FirebaseHelper() = default;
    ~FirebaseHelper();

    // The SDK of the moment. Answers run inside their SDK's delivery, which its destructor waits
    // for, so the pointer an answer reads stays valid while it runs.
    FirebaseSdk* Sdk() const;
    void OnActivated();

    mutable std::mutex _sdkMutex;
    std::unique_ptr<FirebaseSdk> _sdk;
    std::atomic<bool> _isInit{false};
    mutable std::mutex _idMutex;
    std::optional<std::string> _userPseudoId;
};

}  // namespace flasko
