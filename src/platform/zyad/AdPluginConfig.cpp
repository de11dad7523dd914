/*
 * Turns the text of the settings file into an AdPluginConfig, or into one error message. Parse
 * first refuses unknown keys, then passes the fields through a Reader in a fixed order that ends
 * at the first bad one, and reads the mediation and the remote values last. Nothing is applied in
 * part: on an error the half-filled config is dropped, and Load then returns a default one and
 * logs the reason.
 */
#include "platform/zyad/AdPluginConfig.h"

#include <fstream>
#include <iterator>

#include "engine/JsonInput.h"
#include "engine/Log.h"

namespace flasko {

namespace {

using Json = nlohmann::json;

// Drops the fraction, so a limit of 3600 reads "3600" in a message and not "3600.000000", as
// std::to_string prints a double. It suits whole limits only.
std::string Whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

// Reads the fields of one object; the first problem is kept.
struct Reader {
    // Held by reference, so the JSON must outlive the Reader.
    const Json& object;
    std::string error;

    // Returning false lets a caller fail with a single return statement, which also ends the &&
    // chain in Parse.
    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    // A number within [low, high]; absent keeps `out`.
    bool Number(const char* key, double& out, double low, double high) {
        const auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_number()) return Fail(std::string("\"") + key + "\" is not a number");
        const double v = it->get<double>();
        // Both ends are allowed. The test is written as "not inside", so a NaN, which compares
        // false with everything, would be refused as well.
        if (!(v >= low && v <= high))
            return Fail(std::string("\"") + key + "\" must lie between " + Whole(low) + " and " +
                        Whole(high));
        out = v;
        return true;
    }
    bool Count(const char* key, int& out) {
        const auto it = object.find(key);
        if (it == object.end()) return true;
        // 3.0 is refused too, since JSON reads it as a floating-point number. The upper limit
        // keeps the cast to int below from losing anything.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1000000)
            return Fail(std::string("\"") + key + "\" is not a count (a whole number from 0)");
        out = static_cast<int>(it->get<int64_t>());
        return true;
    }
    bool Bool(const char* key, bool& out) {
        const auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return Fail(std::string("\"") + key + "\" is not true or false");
        out = it->get<bool>();
        return true;
    }
};

// Parse refuses a file with a key that is not listed here, so a new setting needs an entry here as
// well as its read in Parse.
constexpr const char* kKeys[] = {"fill_rate",
                                 "load_seconds",
                                 "fail_next_loads",
                                 "display_failures",
                                 "subject_to_gdpr",
                                 "mediation",
                                 "interstitial_close_seconds",
                                 "rewarded_seconds",
                                 "seed",
                                 "remote_config"};

bool Known(const std::string& key) {
    for (const char* k : kKeys)
        if (key == k) return true;
    return false;
}

// A plain number sets all five formats, while an object changes just the formats it names:
// {"banner": 0.25} leaves the other four at their default of 1.
bool ReadFill(Reader& r, AdPluginFillRates& fill) {
    const auto it = r.object.find("fill_rate");
    if (it == r.object.end()) return true;
    if (it->is_number()) {
        double all = 1;
        if (!r.Number("fill_rate", all, 0, 1)) return false;
        fill = {all, all, all, all, all};
        return true;
    }
    if (!it->is_object()) return r.Fail("\"fill_rate\" is neither a number nor an object of formats");
    Reader formats{*it, {}};
    const std::pair<const char*, double*> fields[] = {{"banner", &fill.Banner},
                                                      {"mrec", &fill.MRec},
                                                      {"interstitial", &fill.Interstitial},
                                                      {"rewarded", &fill.Rewarded},
                                                      {"open_app", &fill.OpenApp}};
    // Names are checked before any rate is read; otherwise a misspelt format would be skipped and
    // quietly keep its default.
    for (const auto& [key, value] : it->items()) {
        bool known = false;
        for (const auto& [name, out] : fields)
            known = known || key == name;
        if (!known) return r.Fail("\"fill_rate\" has an unknown format \"" + key + "\"");
    }
    for (const auto& [name, out] : fields) {
        // The inner reader knows just the format's name, so its message gets the outer field in
        // front: "fill_rate": "banner" must lie between 0 and 1.
        if (!formats.Number(name, *out, 0, 1)) return r.Fail("\"fill_rate\": " + formats.error);
    }
    return true;
}

}  // namespace

AdPluginConfigParse AdPluginConfig::Parse(std::string_view text) {
    const Json json = ParseJsonInput(text);
    if (json.is_discarded()) return {std::nullopt, "not valid JSON (or nested too deep)"};
    if (!json.is_object()) return {std::nullopt, "not a JSON object"};
    for (const auto& [key, value] : json.items()) {
        if (!Known(key)) return {std::nullopt, "unknown field \"" + key + "\""};
    }
    AdPluginConfig config;
    Reader r{json, {}};
    // Read as a double because Number works on doubles, which hold every 32-bit whole number
    // exactly. The limit of 4294967295 keeps the later cast within uint32_t; a fraction is cut
    // off, so 7.9 gives 7.
    double seed = config.Seed;
    // The chain's own result is not needed: the first read that fails stops it and leaves its
    // message in r.error.
    ReadFill(r, config.FillRate) && r.Number("load_seconds", config.LoadSeconds, 0, 3600) &&
        r.Count("fail_next_loads", config.FailNextLoads) &&
        r.Count("display_failures", config.DisplayFailures) &&
        r.Bool("subject_to_gdpr", config.SubjectToGdpr) &&
        r.Number("interstitial_close_seconds", config.InterstitialCloseSeconds, 0, 3600) &&
        r.Number("rewarded_seconds", config.RewardedSeconds, 0, 3600) &&
        r.Number("seed", seed, 0, 4294967295.0);
    if (!r.error.empty()) return {std::nullopt, r.error};
    config.Seed = static_cast<uint32_t>(seed);
    if (const auto it = json.find("mediation"); it != json.end()) {
        if (*it == "max") {
            config.Mediation = flasko::Mediation::Max;
        } else if (*it == "admob") {
            config.Mediation = flasko::Mediation::Admob;
        } else {
            return {std::nullopt, "\"mediation\" is neither \"max\" nor \"admob\""};
        }
    }
    if (const auto it = json.find("remote_config"); it != json.end()) {
        if (!it->is_object()) return {std::nullopt, "\"remote_config\" is not an object"};
        // Taken as it is, whatever types it holds; the plugin's getRc methods check a value's type
        // when it is asked for.
        config.RemoteConfig = *it;
    }
    return {std::move(config), {}};
}

AdPluginConfig AdPluginConfig::Load(const std::filesystem::path& profileFolder) {
    const std::filesystem::path file = profileFolder / FileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Write("Desktop ad plugin: no " + file.string() + "; every ad request fills");
        return {};
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AdPluginConfigParse parsed = Parse(text);
    if (!parsed.config) {
        Log::Warning("Desktop ad plugin: " + file.string() + " cannot be used (" + parsed.error +
                     "); every ad request fills");
        return {};
    }
    Log::Write("Desktop ad plugin: settings from " + file.string());
    return std::move(*parsed.config);
}

}  // namespace flasko
