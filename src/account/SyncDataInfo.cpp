/*
 * Writes a profile as JSON and reads one back with every value checked. FromJson settles the
 * version first, then goes through the sections with a Reader, which leaves absent values at their
 * defaults and notes the first problem. All of it lands in a local profile that is moved to the
 * caller only at the end, so a refused copy changes nothing there. The level limits are asked of
 * LevelManager and GameConfig at reading time and fall back to kMaxSyncLevels while the counts are
 * unknown.
 */
#include "account/SyncDataInfo.h"

#include <limits>

#include "core/LevelManager.h"
#include "engine/JsonInput.h"
#include "profile/GameConfig.h"

namespace flasko {

namespace {

using SyncDataJson = nlohmann::ordered_json;

// Reads the keys of one object into typed fields, remembering the first problem.
class Reader {
public:
    // Keeps a reference: the string must outlive the reader and start empty, since an empty string
    // is what Ok() takes for success.
    explicit Reader(std::string& problem) : _problem(problem) {}

    bool Ok() const { return _problem.empty(); }
    void Fail(std::string what) {
        // Later problems are dropped. Reading goes on after a failure, so callers can run through
        // all keys and ask Ok() once.
        if (_problem.empty()) _problem = std::move(what);
    }

    // The object under `key`, or null when the key is missing (or the value is no object).
    const nlohmann::json* Object(const nlohmann::json& parent, const char* key) {
        auto it = parent.find(key);
        if (it == parent.end() || it->is_null()) return nullptr;
        // A wrong kind is recorded and still gives null, so the reads of that section's keys are
        // skipped.
        if (!it->is_object()) {
            Fail(std::string("\"") + key + "\" is not an object");
            return nullptr;
        }
        // Points into the parsed tree and is valid only as long as that tree lives.
        return &*it;
    }

    // A null `parent` is a section that is absent or was already refused. In every case but
    // success `into` keeps its value.
    void Int(const nlohmann::json* parent, const char* key, int& into, int min, int max) {
        if (!parent) return;
        auto it = parent->find(key);
        if (it == parent->end() || it->is_null()) return;
        // The number must be written as an integer: 3 passes, 3.0 is parsed as a floating-point
        // value and refused.
        if (!it->is_number_integer()) return Fail(std::string("\"") + key + "\" is not a whole number");
        // Compared as 64 bits before narrowing: 4294967296 is refused as too large, while cast to
        // int first it would turn into 0 and pass.
        const auto value = it->get<int64_t>();
        if (value < min || value > max)
            return Fail(std::string("\"") + key + "\" = " + std::to_string(value) + " lies outside " +
                        std::to_string(min) + ".." + std::to_string(max));
        into = static_cast<int>(value);
    }

    void Ints(const nlohmann::json* parent, const char* key, std::vector<int>& into, size_t maxSize) {
        if (!parent) return;
        auto it = parent->find(key);
        if (it == parent->end() || it->is_null()) return;
        // The size is checked before anything is copied, which bounds the work an overlong list
        // can cause.
        if (!it->is_array() || it->size() > maxSize)
            return Fail(std::string("\"") + key + "\" is not a list of at most " + std::to_string(maxSize));
        // Collected aside, so a bad element halfway leaves `into` as it was and not half filled.
        std::vector<int> list;
        for (const auto& v : *it) {
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1)
                return Fail(std::string("\"") + key + "\" holds something other than 0 and 1");
            list.push_back(v.get<int>());
        }
        into = std::move(list);
    }

    // As Ints, but strictly for booleans: a 1 is refused here, just as a true is refused there.
    void Flags(const nlohmann::json* parent, const char* key, std::vector<bool>& into, size_t maxSize) {
        if (!parent) return;
        auto it = parent->find(key);
        if (it == parent->end() || it->is_null()) return;
        if (!it->is_array() || it->size() > maxSize)
            return Fail(std::string("\"") + key + "\" is not a list of at most " + std::to_string(maxSize));
        std::vector<bool> list;
        for (const auto& v : *it) {
            if (!v.is_boolean())
                return Fail(std::string("\"") + key + "\" holds something other than true and false");
            list.push_back(v.get<bool>());
        }
        into = std::move(list);
    }

private:
    std::string& _problem;
};

// The levels a copy may name: those of this build's level files (when they are known).
int LastNormalLevel() {
    const int total = LevelManager::Instance().TotalLevelCount();
    // An index, not a count: 500 levels give 499.
    return total > 0 ? total - 1 : kMaxSyncLevels;
}
int LastSpecialLevel() {
    const int total = GameConfig::TotalSpecialCount();
    return total > 0 ? total - 1 : kMaxSyncLevels;
}

}  // namespace

nlohmann::ordered_json SyncDataInfo::ToJsonObject() const {
    const auto& level = SyncDataLevelData;
    const auto& special = SyncSpecialDataLevel;
    const auto& theme = SyncDataTheme;
    // The ordered type keeps the keys as inserted; plain nlohmann::json would sort them by name.
    SyncDataJson j;
    j["VersionCode"] = VersionCode;
    j["SyncDataLevelData"] = SyncDataJson{{"HighestLevel", level.HighestLevel},
                                          {"NowLevel", level.NowLevel},
                                          {"AddTubeHistory", level.AddTubeHistory}};
    // The outer braces matter: {{"CoinCnt", 5}} becomes the object {"CoinCnt":5}, while
    // {"CoinCnt", 5} would become a list of two elements.
    j["SyncDataItemData"] = SyncDataJson{{"CoinCnt", SyncDataItemData.CoinCnt}};
    j["SyncDataTheme"] =
        SyncDataJson{{"SyncDataTube", SyncDataJson{{"CurUseTube", theme.SyncDataTube.CurUseTube},
                                                   {"GotTubeHistory", theme.SyncDataTube.GotTubeHistory}}},
                     {"SyncDataBgTheme", SyncDataJson{{"CurUseBgTheme", theme.SyncDataBgTheme.CurUseBgTheme},
                                                      {"GotBgTheme", theme.SyncDataBgTheme.GotBgTheme}}},
                     {"SyncDataPlug", SyncDataJson{{"CurUsePlug", theme.SyncDataPlug.CurUsePlug},
                                                   {"GotPlugHistory", theme.SyncDataPlug.GotPlugHistory}}}};
    j["SyncLastLevelData"] =
        SyncDataJson{{"LastSpecialLevelRewardIndex", SyncLastLevelData.LastSpecialLevelRewardIndex},
                     {"LastLevel", SyncLastLevelData.LastLevel},
                     {"LastLevelType", SyncLastLevelData.LastLevelType}};
    j["SyncSpecialDataLevel"] = SyncDataJson{{"SpecialHighestLevel", special.SpecialHighestLevel},
                                             {"SpecialNowLevel", special.SpecialNowLevel},
                                             {"SpecialAddTubeHistory", special.SpecialAddTubeHistory}};
    return j;
}

std::string SyncDataInfo::ToJson() const {
    return ToJsonObject().dump();
}

SyncDataInfo::ReadResult SyncDataInfo::FromJson(std::string_view text, SyncDataInfo& into,
                                                std::string* problem) {
    std::string why;
    // Every exit goes through here, so `problem` is also overwritten on success, with an empty
    // text.
    auto result = [&](ReadResult r) {
        if (problem) *problem = why;
        return r;
    };
    const nlohmann::json root = ParseJsonInput(text);
    // Text that does not parse and valid JSON of another kind, such as a list or a number, are
    // refused alike.
    if (root.is_discarded() || !root.is_object()) {
        why = "the cloud copy is not a JSON object";
        return result(ReadResult::Unusable);
    }
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kIntMin = std::numeric_limits<int>::min();
    Reader r(why);
    SyncDataInfo info;
    r.Int(&root, "VersionCode", info.VersionCode, kIntMin, kIntMax);
    // Asked at once: after a VersionCode of the wrong kind, the comparison below would work with
    // the default 0 and hide the failure. An absent one is no failure and counts as 0.
    if (!r.Ok()) return result(ReadResult::Unusable);
    // A later build may have changed anything else: nothing more is read.
    if (info.VersionCode > GameConfig::SyncDataVersion) {
        why = "the cloud copy has version " + std::to_string(info.VersionCode) + ", this game reads up to " +
              std::to_string(GameConfig::SyncDataVersion);
        return result(ReadResult::NewerVersion);
    }

    // Back from last index to count: with 499 as the last level, a history may hold up to 500
    // entries.
    const size_t levels = static_cast<size_t>(LastNormalLevel()) + 1;
    const size_t specials = static_cast<size_t>(LastSpecialLevel()) + 1;
    const nlohmann::json* level = r.Object(root, "SyncDataLevelData");
    r.Int(level, "HighestLevel", info.SyncDataLevelData.HighestLevel, 0, LastNormalLevel());
    r.Int(level, "NowLevel", info.SyncDataLevelData.NowLevel, 0, LastNormalLevel());
    r.Ints(level, "AddTubeHistory", info.SyncDataLevelData.AddTubeHistory, levels);

    const nlohmann::json* items = r.Object(root, "SyncDataItemData");
    r.Int(items, "CoinCnt", info.SyncDataItemData.CoinCnt, 0, kIntMax);

    // The sections inside are looked up through *theme, so a missing theme has to be skipped here;
    // the other sections pass their null on to the reader.
    if (const nlohmann::json* theme = r.Object(root, "SyncDataTheme")) {
        auto& t = info.SyncDataTheme;
        const nlohmann::json* tube = r.Object(*theme, "SyncDataTube");
        r.Int(tube, "CurUseTube", t.SyncDataTube.CurUseTube, kIntMin, kIntMax);  // never applied
        r.Flags(tube, "GotTubeHistory", t.SyncDataTube.GotTubeHistory, kMaxSyncSkins);
        const nlohmann::json* bg = r.Object(*theme, "SyncDataBgTheme");
        r.Int(bg, "CurUseBgTheme", t.SyncDataBgTheme.CurUseBgTheme, 0, GameConfig::BgThemeCount - 1);
        r.Flags(bg, "GotBgTheme", t.SyncDataBgTheme.GotBgTheme, kMaxSyncSkins);
        const nlohmann::json* plug = r.Object(*theme, "SyncDataPlug");
        r.Int(plug, "CurUsePlug", t.SyncDataPlug.CurUsePlug, 0, GameConfig::PlugThemeCount);
        r.Flags(plug, "GotPlugHistory", t.SyncDataPlug.GotPlugHistory, kMaxSyncSkins);
    }

    const nlohmann::json* last = r.Object(root, "SyncLastLevelData");
    auto& l = info.SyncLastLevelData;
    r.Int(last, "LastSpecialLevelRewardIndex", l.LastSpecialLevelRewardIndex, 0, LastNormalLevel());
    // The index may belong to either list of levels, so the larger limit holds: with 499 and 79 as
    // last indices, anything up to 499 passes.
    r.Int(last, "LastLevel", l.LastLevel, 0, std::max(LastNormalLevel(), LastSpecialLevel()));
    r.Int(last, "LastLevelType", l.LastLevelType, 0, 1);

    const nlohmann::json* special = r.Object(root, "SyncSpecialDataLevel");
    auto& s = info.SyncSpecialDataLevel;
    // Unlike the normal levels, the special ones may also be -1.
    r.Int(special, "SpecialHighestLevel", s.SpecialHighestLevel, -1, LastSpecialLevel());
    r.Int(special, "SpecialNowLevel", s.SpecialNowLevel, -1, LastSpecialLevel());
    r.Ints(special, "SpecialAddTubeHistory", s.SpecialAddTubeHistory, specials);

    // One check for all sections; `why` then holds the first problem in reading order.
    if (!r.Ok()) return result(ReadResult::Unusable);
    into = std::move(info);
    return result(ReadResult::Ok);
}

}  // namespace flasko
