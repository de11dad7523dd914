#include "analytics/FirebaseHandler.h"

#include "analytics/FirebaseConfig.h"
#include "analytics/FirebaseHelper.h"
#include "engine/BrioLog.h"

namespace flasko {

void FirebaseHandler::InitSDK() {
    auto& helper = FirebaseHelper::Instance();
    if (!_relaying) {
        _relaying = true;
        helper.FirebaseInitSuccessEvent.Add(
            [] { FirebaseHandler::Instance().FirebaseInitSuccessCallBack.Invoke(); });
    }
    helper.InitSDK();
}

void FirebaseHandler::LogEvent(std::string_view name, const AnalyticParams* params) {
    FirebaseHelper::Instance().LogEvent(name, params);
}

std::optional<RemoteConfigValue> FirebaseHandler::GetRemoteConfigValue(std::string_view key,
                                                                       RemoteConfigType type) {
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
