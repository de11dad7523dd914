/*
 * Stands between game code and FirebaseHandler. InitSDK subscribes to the handler's callbacks and
 * then starts it; initialization success leads to remote config and messaging, and fetch success
 * sets an atomic flag and posts the rest to the main thread, where the fetch event is sent and the
 * update check runs. The typed getters share one template over the handler's variant result.
 * GDPRCheck and UpdateCheck build on those getters and turn exceptions into a logged false or an
 * empty result.
 */
#include "analytics/FirebaseManager.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>
#include <stdexcept>

#include "analytics/FireBasePushManager.h"
#include "analytics/FirebaseConfig.h"
#include "analytics/FirebaseHandler.h"
#include "control/GameEvents.h"
#include "engine/BrioLog.h"
#include "engine/DeviceInfo.h"
#include "engine/EventBus.h"
#include "engine/JsonInput.h"
#include "engine/MainThreadQueue.h"
#include "profile/PlatformUtil.h"

namespace flasko {

namespace {

// T has to be the variant alternative the handler returns for `type`, because std::get throws
// std::bad_variant_access for any other. That is why Int is paired with int32_t.
template <class T>
T Read(std::string_view key, RemoteConfigType type) {
    const auto value = FirebaseHandler::Instance().GetRemoteConfigValue(key, type);
    if (!value) return T{};
    return std::get<T>(*value);
}

// A text entry of the update text, or an error naming it.
std::string TextEntry(const nlohmann::json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" is missing or not a text");
    return it->get<std::string>();
}

// "forced_updating": an integer in text form (a bare integer is taken too).
int64_t IntegerEntry(const nlohmann::json& json, const char* key) {
    const auto it = json.find(key);
    if (it != json.end() && it->is_number_integer()) return it->get<int64_t>();
    const std::string text = TextEntry(json, key);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "1x" yields 1 without an error but
    // leaves `end` at the x, so the end comparison is what rejects it.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw std::invalid_argument(std::string("\"") + key + "\" is not an integer: " + text);
    return value;
}

}  // namespace

FirebaseManager::~FirebaseManager() {
    // Without a live handler there is nothing to unsubscribe from. Otherwise the listeners must
    // go, since the first two capture `this` and would be left calling a destroyed object.
    if (!FirebaseHandler::HasInstance()) return;
    auto& handler = FirebaseHandler::Instance();
    handler.FirebaseInitSuccessCallBack.Remove(_initListener);
    handler.RemoteConfigFetchSuccessCallBack.Remove(_fetchListener);
    handler.MessageReceiveSuccessCallBack.Remove(_messageListener);
}

void FirebaseManager::InitSDK() {
    // The flag is set before any listener is added, so a second call cannot register them twice or
    // overwrite the ids the destructor needs.
    if (_initStarted) return;
    _initStarted = true;
    BrioLog::Log(*this, "", "ZyAdSdk --- InitSDK");
    auto& handler = FirebaseHandler::Instance();
    // All listeners are in place before handler.InitSDK() runs, so even an answer that arrives at
    // once finds them.
    _initListener = handler.FirebaseInitSuccessCallBack.Add([this] { OnFirebaseInitSuccess(); });
    _fetchListener = handler.RemoteConfigFetchSuccessCallBack.Add([this] { OnRemoteConfigFetchSuccess(); });
    _messageListener = handler.MessageReceiveSuccessCallBack.Add(
        [](const std::string& sender, const FirebaseMessage& message) {
            FireBasePushManager::Instance().DealMessage(sender, message);
        });
    handler.InitSDK();
}

void FirebaseManager::OnFirebaseInitSuccess() {
    // Remote config is started directly on the callback's thread; only messaging waits for the
    // main thread.
    FirebaseHandler::Instance().InitRemoteConfig();
    // The permission is the platform's, asked on the main thread.
    MainThreadQueue::Instance().Post(
        [] { FirebaseHandler::Instance().InitMessage(PlatformUtil::HaveNotificatoinPermission()); });
}

void FirebaseManager::OnRemoteConfigFetchSuccess() {
    // Set before the post, so code reacting to the fetch event on the main thread already sees
    // IsFetchRemoteSuccess() as true.
    _isFetchRemoteSuccess = true;
    BrioLog::Log(*this, "", "ZyAdSdk --- Firebase --- RemoteConfigFetchSuccessCallBack");
    // The task looks the singleton up when it runs instead of holding a pointer to this object.
    MainThreadQueue::Instance().Post([] { FirebaseManager::Instance().OnFetchSuccessOnMainThread(); });
}

void FirebaseManager::OnFetchSuccessOnMainThread() {
    EventBus::Send(GEvent_Firebase_FetchSuccess{});
    const auto info = UpdateCheck();
    // Calling an empty std::function would throw std::bad_function_call, hence the second test.
    // The check itself runs and logs even when no opener is set.
    if (info && OpenUpdateDialog) OpenUpdateDialog(*info);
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

bool FirebaseManager::GDPRCheck() {
    try {
        // A key without a value also reads as false, so the result does not tell "switched off"
        // from "not configured" or "failed"; only a failure writes the error line.
        const bool inUse = GetBoolRemoteConfig(GFirebaseKey::boolean_gdpr_show);
        BrioLog::Log(*this, "GDPR", "GDPR Remote Config InUse:{0}", inUse);
        return inUse;
    } catch (const std::exception& e) {
        BrioLog::Log(*this, "GDPR", "GDPR Remote Config Error:{0}", e.what());
        return false;
    }
}

int FirebaseManager::VersionNumber(std::string_view version) {
    std::string digits;
    for (char c : version)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty())
        throw std::invalid_argument("the version '" + std::string(version) + "' has no digits");
    int value = 0;
    // Only digits get this far, so the one possible failure is overflow: 2147483647 is accepted,
    // 2147483648 is not. Leading zeros carry no weight: "0.9.1" becomes "091" and then 91.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument("the version '" + std::string(version) + "' has too many digits");
    return value;
}

std::optional<FirebaseManager::FirebaseUpdateInfo> FirebaseManager::UpdateCheck() {
    try {
        const std::string text = GetStringRemoteConfig(GFirebaseKey::update_popup);
        if (text.empty()) {
            BrioLog::Log(*this, "", "No Update Json Str");
            return std::nullopt;
        }
        BrioLog::Log(*this, "", "Update Json Str:{0}", text);
        // From here on, broken JSON, a missing entry or an unusable version throws and ends in the
        // catch below, which logs it and reports no update.
        const nlohmann::json json = ParseJsonInputOrThrow(text);
        if (!json.is_object()) throw std::invalid_argument("the update text is not a JSON object");
        FirebaseUpdateInfo info;
        // All three entries are read before the versions are compared, so an incomplete text is
        // logged as an error even if the installed version is current.
        info.UpgdateVersion = TextEntry(json, "upgdate_to_version");
        const int64_t forced = IntegerEntry(json, "forced_updating");
        info.UpdateText = TextEntry(json, "update_text");
        // Only 0 leaves the notice closable; any other integer, negative ones included, forces the
        // update.
        info.CanClose = forced == 0;

        const int online = VersionNumber(info.UpgdateVersion);
        const int local = VersionNumber(DeviceInfo::AppVersion());
        BrioLog::Log(*this, "", "onlineVersion:{0},\nlocalVersion:{1}", online, local);
        // Strictly older: local 124 against online 125 returns the info, while 125 against 125
        // falls through to the empty result.
        if (local < online) {
            BrioLog::Log(*this, "", "Need Upadte");
            return info;
        }
        BrioLog::Log(*this, "", "No need Upadte");
    } catch (const std::exception& e) {
        BrioLog::Log(*this, "", "Error:{0}", e.what());
    }
    return std::nullopt;
}

std::optional<std::string> FirebaseManager::UserPseudoId() const {
    return FirebaseHandler::Instance().UserPseudoId();
}

}  // namespace flasko
