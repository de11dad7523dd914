#pragma once
// The cloud profile: the records that travel between the device and the account server, their
// JSON form (keys in declaration order), the default profile and the comparison summary.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/StatusConfig.h"

namespace flasko {

struct SyncDataLevel {
    int HighestLevel = 0;
    int NowLevel = 0;
    std::vector<int> AddTubeHistory;  // per level index: 1 = the extra tube was used
    bool operator==(const SyncDataLevel&) const = default;
};

struct SyncSpecialDataLevel {
    int SpecialHighestLevel = 0;
    int SpecialNowLevel = 0;
    std::vector<int> SpecialAddTubeHistory;
    bool operator==(const SyncSpecialDataLevel&) const = default;
};

struct SyncDataItemData {
    int CoinCnt = 0;
    bool operator==(const SyncDataItemData&) const = default;
};

struct SyncDataTube {
    int CurUseTube = 1;
    std::vector<bool> GotTubeHistory;
    bool operator==(const SyncDataTube&) const = default;
};

struct SyncDataBgTheme {
    int CurUseBgTheme = StatusConfig::CurrentBgIndex;
    std::vector<bool> GotBgTheme;
    bool operator==(const SyncDataBgTheme&) const = default;
};

struct SyncDataPlug {
    int CurUsePlug = StatusConfig::CurrentPlugIndex;
    std::vector<bool> GotPlugHistory;
    bool operator==(const SyncDataPlug&) const = default;
};

// The member names repeat the type names, as the JSON keys do.
struct SyncDataTheme {
    ::flasko::SyncDataTube SyncDataTube;
    ::flasko::SyncDataBgTheme SyncDataBgTheme;
    ::flasko::SyncDataPlug SyncDataPlug;
    bool operator==(const SyncDataTheme&) const = default;
};

struct SyncLastLevelData {
    int LastSpecialLevelRewardIndex = StatusConfig::LastSpeicalLevelRewardIndex;
    int LastLevel = StatusConfig::LastLevel;
    int LastLevelType = static_cast<int>(StatusConfig::LastLevelType);
    bool operator==(const SyncLastLevelData&) const = default;
};

// The comparison summary shown to the player.
struct MigratItemData {
    int CoinCnt = 0;
    int HighestLevel = 0;  // a level index; the dialogs show it + 1
    int TubeCnt = 0;
    int BGCnt = 0;
    bool operator==(const MigratItemData&) const = default;
};

struct SyncDataInfo {
    int VersionCode = 0;
    ::flasko::SyncDataLevel SyncDataLevelData;
    ::flasko::SyncDataItemData SyncDataItemData;
    ::flasko::SyncDataTheme SyncDataTheme;
    ::flasko::SyncLastLevelData SyncLastLevelData;
    ::flasko::SyncSpecialDataLevel SyncSpecialDataLevel;

    // The JSON text, keys in the order above.
    std::string ToJson() const;
    nlohmann::ordered_json ToJsonObject() const;

    // What a cloud text turned out to be.
    enum class ReadResult { Ok, Unusable, NewerVersion };
    // Reads a cloud copy. Keys the text lacks keep their defaults; a value of the wrong kind or
    // out of the game's range makes the copy Unusable (the reason in `problem`); a VersionCode
    // above this build's makes it NewerVersion before anything else is looked at.
    static ReadResult FromJson(std::string_view text, SyncDataInfo& into, std::string* problem = nullptr);

    bool operator==(const SyncDataInfo&) const = default;
};

// Upper bounds a cloud copy must keep to, whatever the level files say.
inline constexpr int kMaxSyncLevels = 100000;
inline constexpr int kMaxSyncSkins = 1000;

}  // namespace flasko
