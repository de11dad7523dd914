/*
 * Sits between callers and FirebaseHelper: calls go down to the helper, while the helper's three
 * events come back up through relays onto this class's own lists. The relays are attached by
 * InitSDK, so nothing is relayed before its first call. Reads of remote values try the helper
 * first and then the packaged table.
 */
#include "analytics/FirebaseHandler.h"

#include "analytics/FirebaseConfig.h"
#include "analytics/FirebaseHelper.h"
#include "engine/BrioLog.h"

namespace flasko {

FirebaseHandler::~FirebaseHandler() {
    // The helper may already be gone at shutdown. While it exists, the relays must be removed,
    // since they capture this handler.
    if (!FirebaseHelper::HasInstance()) return;
    auto& helper = FirebaseHelper::Instance();
    helper.FirebaseInitSuccessEvent.Remove(_initRelay);
    helper.RemoteConfigFetchSuccessEvent.Remove(_fetchRelay);
    helper.MessageReceivedSuccessEvent.Remove(_messageRelay);
}

void FirebaseHandler::InitSDK() {
    auto& helper = FirebaseHelper::Instance();
    // Zero means the relays are not attached yet; attaching them again would deliver each event
    // twice.
    if (!_initRelay) {
        _initRelay = helper.FirebaseInitSuccessEvent.Add([this] { FirebaseInitSuccessCallBack.Invoke(); });
        _fetchRelay =
            helper.RemoteConfigFetchSuccessEvent.Add([this] { RemoteConfigFetchSuccessCallBack.Invoke(); });
        _messageRelay = helper.MessageReceivedSuccessEvent.Add(
            [this](const std::string& sender, const FirebaseMessage& message) {
                MessageReceiveSuccessCallBack.Invoke(sender, message);
            });
    }
    // Comes after the relays are attached, so an answer that arrives at once still reaches the
    // listeners.
    helper.InitSDK();
}

void FirebaseHandler::InitRemoteConfig() {
    FirebaseSdk::TextPairs defaults;
    for (const auto& [key, value] : FirebaseConfig::RemoteConfigDefaultDic()) {
        // Firebase holds a float default as the double it widens to.
        const auto* f = std::get_if<float>(&value);
        // For example 0.1f widens to about 0.10000000149, and the text registered is made from
        // that double.
        defaults.emplace_back(std::string(key), f ? ToText(static_cast<double>(*f)) : ToText(value));
    }
    FirebaseHelper::Instance().InitRemoteConfig(defaults);
}

void FirebaseHandler::InitMessage(bool havePermission) {
    FirebaseHelper::Instance().InitMessage(havePermission);
}

void FirebaseHandler::LogEvent(std::string_view name, const AnalyticParams* params) {
    FirebaseHelper::Instance().LogEvent(name, params);
}

std::optional<RemoteConfigValue> FirebaseHandler::GetRemoteConfigValue(std::string_view key,
                                                                       RemoteConfigType type) {
    // Empty both when Firebase has not started and when the stored text does not read as the type,
    // so either case leads to the default. Reading "adsdk_delay_init_time" before the start
    // therefore uses the packaged 20.
    auto value = FirebaseHelper::Instance().GetRemoteConfigValue(key, type);
    if (!value) {
        if (const auto* fallback = FirebaseConfig::FindDefault(key)) value = ConvertTo(*fallback, type);
    }
    if (!value) {
        BrioLog::Log(*this, "RemoteConfig", "Key:{0} Type:{1} has no value and no default", key,
                     EnumName(type));
        return std::nullopt;
    }
    BrioLog::Log(*this, "RemoteConfig", "Key:{0} Type:{1} Value:{2}", key, EnumName(type), ToText(*value));
    return value;
}

std::optional<std::string> FirebaseHandler::UserPseudoId() const {
    return FirebaseHelper::Instance().UserPseudoId();
}

}  // namespace flasko
