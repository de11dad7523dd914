#include "analytics/FirebaseHelper.h"

#include "engine/BrioLog.h"

namespace flasko {

void FirebaseHelper::InitSDK() {
    if (!_sdk) {
        OnDependencyStatus(FirebaseDependencyStatus::UnavailableMissing);
        return;
    }
    // Through the singleton, not `this`: the answer may come later, from another thread.
    _sdk->CheckAndFixDependencies(
        [](FirebaseDependencyStatus status) { FirebaseHelper::Instance().OnDependencyStatus(status); });
}

void FirebaseHelper::OnDependencyStatus(FirebaseDependencyStatus status) {
    if (status != FirebaseDependencyStatus::Available || !_sdk) {
        BrioLog::Log(*this, "FirebaseDebug", "Could not resolve all Firebase dependencies: {0}",
                     EnumName(status));
        return;
    }
    FirebaseInitSuccessEvent.Invoke();
    _isInit = true;
    _sdk->GetAnalyticsInstanceId(
        [](const std::optional<std::string>& id) { FirebaseHelper::Instance().OnInstanceId(id); });
    BrioLog::Log(*this, "FirebaseDebug", "SDK Init Succeed");
}

void FirebaseHelper::OnInstanceId(const std::optional<std::string>& id) {
    if (!id) {
        BrioLog::Log(*this, "FirebaseDebug", "UserPseudoId Get Faild");
        return;
    }
    {
        std::lock_guard lock(_idMutex);
        _userPseudoId = *id;
    }
    BrioLog::Log(*this, "FirebaseDebug", "UserPseudoId:{0}", *id);
}

std::optional<std::string> FirebaseHelper::UserPseudoId() const {
    std::lock_guard lock(_idMutex);
    return _userPseudoId;
}

void FirebaseHelper::LogEvent(std::string_view name, const AnalyticParams* params) {
    if (!_isInit || !_sdk) {
        BrioLog::Log(*this, "FirebaseDebug", "Log Event Failed, SDK is not Init. Event Name:{0}", name);
        return;
    }
    if (name.empty()) return;  // Firebase refuses unnamed events
    if (!params) {
        _sdk->LogEvent(name);
        return;
    }
    const auto parameters = ToParameters(*params);
    _sdk->LogEvent(name, parameters);
}

std::vector<FirebaseParameter> FirebaseHelper::ToParameters(const AnalyticParams& params) {
    std::vector<FirebaseParameter> list;
    list.reserve(params.size());
    for (const auto& [key, value] : params) {
        FirebaseParameter parameter{key, std::string()};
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

std::optional<RemoteConfigValue> FirebaseHelper::GetRemoteConfigValue(std::string_view key,
                                                                      RemoteConfigType type) {
    if (key.empty() || !_isInit || !_sdk) return std::nullopt;
    const auto text = _sdk->RemoteConfigValue(key);
    if (!text) return std::nullopt;
    return ParseRemoteText(*text, type);
}

}  // namespace flasko
