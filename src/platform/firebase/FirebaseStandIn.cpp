#include "platform/firebase/FirebaseStandIn.h"

#include <fstream>
#include <iterator>
#include <string>

#include "engine/JsonInput.h"
#include "engine/Log.h"

namespace flasko {

FirebaseStandIn::FirebaseStandIn(std::filesystem::path profileFolder)
    : _folder(std::move(profileFolder)), _events(_folder / EventsFile) {}

void FirebaseStandIn::CheckAndFixDependencies(std::function<void(FirebaseDependencyStatus)> onStatus) {
    LoadRemoteConfig();
    if (onStatus) onStatus(FirebaseDependencyStatus::Available);
}

void FirebaseStandIn::GetAnalyticsInstanceId(std::function<void(std::optional<std::string>)> onId) {
    const std::string id =
        StandInFiles::ReadOrCreateId(_folder / InstanceIdFile, [] { return StandInFiles::RandomHex(32); });
    if (onId) onId(id);
}

void FirebaseStandIn::LogEvent(std::string_view name) {
    nlohmann::ordered_json line;
    line["call"] = "logEvent";
    line["event"] = name;
    _events.Append(line);
}

void FirebaseStandIn::LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters)
        std::visit([&](const auto& v) { params[parameter.name] = v; }, parameter.value);
    nlohmann::ordered_json line;
    line["call"] = "logEvent";
    line["event"] = name;
    line["params"] = std::move(params);
    _events.Append(line);
}

std::optional<std::string> FirebaseStandIn::RemoteConfigValue(std::string_view key) {
    std::lock_guard lock(_configMutex);
    const auto it = _remoteValues.find(key);
    if (it == _remoteValues.end()) return std::nullopt;
    return it->second;
}

std::optional<FirebaseStandIn::RemoteValues> FirebaseStandIn::ParseRemoteConfig(std::string_view text) {
    const auto json = ParseJsonInput(text);
    if (!json.is_object()) return std::nullopt;
    RemoteValues values;
    // Firebase keeps every value as text; texts stay as they are, anything else is its JSON.
    for (const auto& [key, value] : json.items()) {
        if (value.is_null()) continue;
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return values;
}

void FirebaseStandIn::LoadRemoteConfig() {
    const auto file = _folder / RemoteConfigFile;
    RemoteValues values;
    std::ifstream in(file, std::ios::binary);
    if (in) {
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (auto parsed = ParseRemoteConfig(text)) {
            values = std::move(*parsed);
        } else {
            Log::Warning(file.string() + " is not a JSON object; remote config keeps its defaults");
        }
    }
    std::lock_guard lock(_configMutex);
    _remoteValues = std::move(values);
}

}  // namespace flasko
