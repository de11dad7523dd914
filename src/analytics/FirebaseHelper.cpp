/*
 * Drives Firebase through chains of asynchronous answers. InitSDK leads to OnDependencyStatus and
 * then OnInstanceId; InitRemoteConfig leads to FetchComplete and then OnActivated, which announces
 * the new values. Each step fetches the SDK pointer again, because the SDK may have been replaced
 * since the request was made. Two separate locks guard that pointer and the instance id, and an
 * atomic flag marks the start, since answers arrive on other threads.
 */
#include "analytics/FirebaseHelper.h"

#include "engine/BrioLog.h"

namespace flasko {

namespace {

constexpr std::string_view kHelperTag = "FirebaseDebug";

}  // namespace

FirebaseHelper::~FirebaseHelper() {
    SetSdk(nullptr);  // first, so no answer arrives into a half-destroyed helper
}

void FirebaseHelper::SetSdk(std::unique_ptr<FirebaseSdk> sdk) {
    std::unique_ptr<FirebaseSdk> old;
    {
        std::lock_guard lock(_sdkMutex);
        // Leaves the member null while the old SDK shuts down, so an answer still running sees no
        // SDK from Sdk() and stops or skips its SDK calls.
        old = std::move(_sdk);
    }
    old.reset();  // waits for an answer being delivered, outside the lock that answer may take
    std::lock_guard lock(_sdkMutex);
    _sdk = std::move(sdk);
}

// The lock covers reading the pointer, not its later use. The caller gets no ownership, so outside
// an answer it relies on SetSdk not running meanwhile.
FirebaseSdk* FirebaseHelper::Sdk() const {
    std::lock_guard lock(_sdkMutex);
    return _sdk.get();
}

void FirebaseHelper::InitSDK() {
    FirebaseSdk* sdk = Sdk();
    if (!sdk) {
        // Reported through the normal answer path, so a missing SDK is logged like a failed
        // dependency check.
        OnDependencyStatus(FirebaseDependencyStatus::UnavailableMissing);
        return;
    }
    sdk->CheckAndFixDependencies([this](FirebaseDependencyStatus status) { OnDependencyStatus(status); });
}

void FirebaseHelper::OnDependencyStatus(FirebaseDependencyStatus status) {
    FirebaseSdk* sdk = Sdk();
    if (status != FirebaseDependencyStatus::Available || !sdk) {
        BrioLog::Log(*this, kHelperTag, "Could not resolve all Firebase dependencies: {0}", EnumName(status));
        return;
    }
    // Listeners run before the started flag is set. Inside them LogEvent still drops events and
    // GetRemoteConfigValue returns nothing, while InitRemoteConfig and InitMessage work because
    // they need only the SDK.
    FirebaseInitSuccessEvent.Invoke();
    _isInit = true;
    sdk->GetAnalyticsInstanceId([this](const std::optional<std::string>& id) { OnInstanceId(id); });
    BrioLog::Log(*this, kHelperTag, "SDK Init Succeed");
}

void FirebaseHelper::OnInstanceId(const std::optional<std::string>& id) {
    // A failed request leaves an id that was stored earlier in place.
    if (!id) {
        BrioLog::Log(*this, kHelperTag, "UserPseudoId Get Faild");
        return;
    }
    {
        std::lock_guard lock(_idMutex);
        _userPseudoId = *id;
    }
    BrioLog::Log(*this, kHelperTag, "UserPseudoId:{0}", *id);
}

std::optional<std::string> FirebaseHelper::UserPseudoId() const {
    // Returns a copy made under the lock, so the caller's text is unaffected when an answer stores
    // a new id.
    std::lock_guard lock(_idMutex);
    return _userPseudoId;
}

void FirebaseHelper::LogEvent(std::string_view name, const AnalyticParams* params) {
    FirebaseSdk* sdk = Sdk();
    // Checked before the name, so an unnamed event sent too early is logged as well.
    if (!_isInit || !sdk) {
        BrioLog::Log(*this, kHelperTag, "Log Event Failed, SDK is not Init. Event Name:{0}", name);
        return;
    }
    if (name.empty()) return;  // Firebase refuses unnamed events
    // Only a null pointer means a bare event; an empty parameter set still takes the call with a
    // list.
    if (!params) {
        sdk->LogEvent(name);
        return;
    }
    const auto parameters = ToParameters(*params);
    sdk->LogEvent(name, parameters);
}

std::vector<FirebaseParameter> FirebaseHelper::ToParameters(const AnalyticParams& params) {
    std::vector<FirebaseParameter> list;
    list.reserve(params.size());
    for (const auto& [key, value] : params) {
        FirebaseParameter parameter{key, std::string()};
        // A 64-bit integer or a bool matches none of these three and goes out as text: 5000000000
        // becomes "5000000000" and true becomes "True".
        if (const auto* i = std::get_if<int32_t>(&value.value()))
            parameter.value = int64_t{*i};
        else if (const auto* f = std::get_if<float>(&value.value()))
            parameter.value = static_cast<double>(*f);
        else if (const auto* d = std::get_if<double>(&value.value()))
            parameter.value = *d;
        else
            parameter.value = value.ToText();
        list.push_back(std::move(parameter));
    }
    return list;
}

void FirebaseHelper::InitRemoteConfig(const FirebaseSdk::TextPairs& defaults) {
    FirebaseSdk* sdk = Sdk();
    if (!sdk) return;
    sdk->SetRemoteConfigDefaults(defaults);
    sdk->FetchRemoteConfig(0, [this](const RemoteConfigFetchResult& result) { FetchComplete(result); });
    BrioLog::Log(*this, kHelperTag, "Remote Config Set");
}

void FirebaseHelper::FetchComplete(const RemoteConfigFetchResult& result) {
    // The outcome only chooses the log line; the fetch status checked afterwards decides whether
    // the values are activated.
    switch (result.outcome) {
        case FirebaseTaskOutcome::Cancelled:
            BrioLog::Log(*this, kHelperTag, "Remote Cofig Fetch Cancel");
            break;
        case FirebaseTaskOutcome::Faulted:
            BrioLog::Log(*this, kHelperTag, "Remote Cofig Fetch Fe");
            break;
        case FirebaseTaskOutcome::Completed:
            BrioLog::Log(*this, kHelperTag, "Remote Cofig Fetch Succeed");
            break;
    }
    if (result.lastFetchStatus != RemoteConfigFetchStatus::Success) return;
    FirebaseSdk* sdk = Sdk();
    if (!sdk) return;
    // The activation's bool is ignored, so the success is announced whichever value it has.
    sdk->ActivateRemoteConfig([this](bool) { OnActivated(); });
}

void FirebaseHelper::OnActivated() {
    BrioLog::Log(*this, kHelperTag, "Remote Cofig Fetch Saved in Local");
    if (FirebaseSdk* sdk = Sdk()) {
        for (const auto& [key, value] : sdk->RemoteConfigValues())
            BrioLog::Log(*this, kHelperTag, "Remote Cofig Key:{0}  Value:{1}", key, value);
    }
    // Raised after activation, so listeners that read values now get the fetched ones. It is
    // raised even if the SDK has gone and no values could be logged.
    RemoteConfigFetchSuccessEvent.Invoke();
}

void FirebaseHelper::InitMessage(bool havePermission) {
    FirebaseSdk* sdk = Sdk();
    if (!sdk) return;
    // Without permission messaging is never started, so no message event follows from this call.
    if (!havePermission) {
        BrioLog::Log(*this, kHelperTag, "Don't have the Message Limit");
        return;
    }
    // The token is Firebase's business: the game sends nothing to it.
    sdk->StartMessaging([](const std::string&) {},
                        [this](const FirebaseMessage& message) { OnMessageReceived(message); });
    BrioLog::Log(*this, kHelperTag, "Message Set");
}

void FirebaseHelper::OnMessageReceived(const FirebaseMessage& message) {
    BrioLog::Log(*this, kHelperTag, "Revice the Message:{0}", message.From);
    // The message is passed on by reference, so a listener that defers its work must copy it.
    MessageReceivedSuccessEvent.Invoke(message.From, message);
}

std::optional<RemoteConfigValue> FirebaseHelper::GetRemoteConfigValue(std::string_view key,
                                                                      RemoteConfigType type) {
    FirebaseSdk* sdk = Sdk();
    // Before the start this gives nothing even for a key with a registered default; the fallback
    // is left to the caller.
    if (key.empty() || !_isInit || !sdk) return std::nullopt;
    const auto text = sdk->RemoteConfigValue(key);
    if (!text) return std::nullopt;
    return ParseRemoteText(*text, type);
}

}  // namespace flasko
