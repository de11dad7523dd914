#include "analytics/FirebaseManager.h"

#include "analytics/FirebaseHandler.h"
#include "engine/BrioLog.h"

namespace flasko {

namespace {

template <class T>
T Read(std::string_view key, RemoteConfigType type) {
    const auto value = FirebaseHandler::Instance().GetRemoteConfigValue(key, type);
    if (!value) return T{};
    return std::get<T>(*value);
}

}  // namespace

void FirebaseManager::InitSDK() {
    if (_initStarted) return;
    _initStarted = true;
    BrioLog::Log(*this, "", "ZyAdSdk --- InitSDK");
    FirebaseHandler::Instance().InitSDK();
}

void FirebaseManager::LogEvent(std::string_view name, const AnalyticParams* params) {
    FirebaseHandler::Instance().LogEvent(name, params);
}

int FirebaseManager::GetIntRemoteConfig(std::string_view key) {
    return Read<int32_t>(key, RemoteConfigType::Int);
}
bool FirebaseManager::GetBoolRemoteConfig(std::string_view key) {
    return Read<bool>(key, RemoteConfigType::Bool);
}
std::string FirebaseManager::GetStringRemoteConfig(std::string_view key) {
    return Read<std::string>(key, RemoteConfigType::String);
}
float FirebaseManager::GetFloatRemoteConfig(std::string_view key) {
    return Read<float>(key, RemoteConfigType::Float);
}
double FirebaseManager::GetDoubleRemoteConfig(std::string_view key) {
    return Read<double>(key, RemoteConfigType::Double);
}

std::optional<std::string> FirebaseManager::UserPseudoId() const {
    return FirebaseHandler::Instance().UserPseudoId();
}

}  // namespace flasko
