/*
 * Records Adjust calls as JSON lines in the profile folder and plays in an attribution from a file
 * there. Start logs its own line first, then compares the attribution file with the copy saved at
 * the last report; a difference is logged and passed to the callback. Callbacks run on the
 * caller's thread, before the call returns.
 */
#include "platform/adjust/AdjustStandIn.h"

#include <fstream>
#include <iterator>

#include "engine/JsonInput.h"
#include "engine/Log.h"
#include "engine/ProfileFolder.h"
#include "platform/native/DesktopNativePlugin.h"

namespace flasko {

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives a string as it is and other values as their JSON, so the number 12 becomes "12". A missing
// key and a null both count as absent.
std::optional<std::string> TextField(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

// Individual fields are optional: {} gives an attribution with every field unset, not a failure.
std::optional<AdjustAttribution> AdjustStandIn::ParseAttribution(std::string_view text) {
    const auto json = ParseJsonInput(text);
    if (!json.is_object()) return std::nullopt;
    AdjustAttribution attribution;
    attribution.trackerName = TextField(json, "trackerName");
    attribution.trackerToken = TextField(json, "trackerToken");
    attribution.network = TextField(json, "network");
    attribution.campaign = TextField(json, "campaign");
    attribution.adgroup = TextField(json, "adgroup");
    attribution.creative = TextField(json, "creative");
    attribution.clickLabel = TextField(json, "clickLabel");
    attribution.adid = TextField(json, "adid");
    return attribution;
}

AdjustStandIn::AdjustStandIn(std::filesystem::path profileFolder)
    : _folder(std::move(profileFolder)), _events(_folder / EventsFile) {}

void AdjustStandIn::Start(const AdjustConfig& config) {
    nlohmann::ordered_json line;
    line["call"] = "start";
    line["app_token"] = config.appToken;
    line["environment"] = EnumName(config.environment);
    line["log_level"] = EnumName(config.logLevel);
    _events.Append(line);
    ReportChangedAttribution(config);
}

void AdjustStandIn::TrackEvent(const AdjustEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.callbackParameters)
        params[key] = value;
    nlohmann::ordered_json line;
    line["call"] = "trackEvent";
    line["token"] = event.token;
    line["params"] = std::move(params);
    // A braced list of pairs that start with strings becomes a JSON object, such as
    // {"amount":0.99,"currency":"USD"}.
    if (event.revenue)
        line["revenue"] = {{"amount", event.revenue->first}, {"currency", event.revenue->second}};
    _events.Append(line);
}

void AdjustStandIn::GetGoogleAdId(std::function<void(const std::string&)> onId) {
    // The first call makes and stores the id; later runs read it back as long as the file could be
    // written.
    const std::string id =
        StandInFiles::ReadOrCreateId(_folder / GoogleAdIdFile, &DesktopNativePlugin::NewUUID);
    if (onId) onId(id);
}

void AdjustStandIn::ReportChangedAttribution(const AdjustConfig& config) {
    const auto file = _folder / AttributionFile;
    const auto text = ReadFile(file);
    if (!text) return;
    const auto json = ParseJsonInput(*text);
    if (!json.is_object()) {
        Log::Warning(file.string() + " is not a JSON object; no attribution reported");
        return;
    }
    const auto reportedFile = _folder / ReportedAttributionFile;
    if (const auto reported = ReadFile(reportedFile)) {
        // Parsed values are compared, not text, so a file that differs just in spacing counts as
        // unchanged.
        if (ParseJsonInput(*reported) == json) return;  // nothing changed
    }
    // ParseAttribution returns nothing only for text that is no JSON object, which the check above
    // has ruled out.
    const AdjustAttribution attribution = *ParseAttribution(*text);

    {
        // Written before the callback runs, so the next start already finds this attribution as
        // reported.
        std::ofstream out(reportedFile, std::ios::binary | std::ios::trunc);
        ProfileFolder::MakePrivate(reportedFile);
        out << json.dump();
    }
    nlohmann::ordered_json line;
    line["call"] = "attributionChanged";
    line["attribution"] = json;
    _events.Append(line);
    if (config.attributionChanged) config.attributionChanged(attribution);
}

}  // namespace flasko
