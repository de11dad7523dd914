// SyncDataManager: the local side of a transfer. Packing the profile into a cloud copy, and
// applying a cloud copy to the profile in its fixed order, journalled so that a process dying
// half-way leaves nothing half-replaced once the game starts again.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

#include "account/SyncDataManager.h"
#include "account/UserInfoManager.h"
#include "control/GameEvents.h"
#include "engine/BrioLog.h"
#include "engine/EventBus.h"
#include "engine/JsonInput.h"
#include "engine/PreferenceStore.h"
#include "profile/CoinManager.h"
#include "profile/ExtraTubeManager.h"
#include "profile/GameConfig.h"
#include "profile/ProfileStores.h"
#include "profile/SqliteManager.h"
#include "profile/StatusManager.h"

namespace flasko {

namespace {

constexpr std::string_view kTag = "SyncDataManager";

std::vector<int> AsInts(const std::vector<bool>& flags) {
    std::vector<int> list;
    list.reserve(flags.size());
    for (bool f : flags)
        list.push_back(f ? 1 : 0);
    return list;
}

// Rows 0..count-1: a level the history names takes its mark, every later one counts as won with
// the extra tube.
template <class Row>
std::vector<Row> HistoryRows(const std::vector<int>& history, int count, std::vector<bool>& flags) {
    std::vector<Row> rows;
    flags.clear();
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        const bool used = at < history.size() ? history[at] == 1 : true;
        rows.push_back(Row{i, used});
        flags.push_back(used);
    }
    return rows;
}

// The journal: the copy being applied and the row count worked out before anything changed.
struct PendingDownload {
    SyncDataInfo remote;
    int highestRows = 0;
};

std::string JournalText(const PendingDownload& pending) {
    nlohmann::ordered_json j;
    j["highestRows"] = pending.highestRows;
    j["remote"] = pending.remote.ToJsonObject();
    return j.dump();
}

std::optional<PendingDownload> ReadJournal(const std::string& text) {
    const nlohmann::json j = ParseJsonInput(text);
    if (!j.is_object()) return std::nullopt;
    auto rows = j.find("highestRows");
    auto remote = j.find("remote");
    if (rows == j.end() || !rows->is_number_integer() || remote == j.end() || !remote->is_object())
        return std::nullopt;
    PendingDownload pending;
    pending.highestRows = std::clamp(rows->get<int>(), 0, kMaxSyncLevels);
    if (SyncDataInfo::FromJson(remote->dump(), pending.remote) != SyncDataInfo::ReadResult::Ok)
        return std::nullopt;
    return pending;
}

PreferenceStore& Prefs() {
    return PreferenceStore::Default();
}

}  // namespace

SyncDataInfo SyncDataManager::GetLocalSyncData() {
    SyncDataInfo info;
    info.VersionCode = GameConfig::SyncDataVersion;
    const ExtraTubeManager& extra = ExtraTubeManager::Instance();
    info.SyncDataLevelData.HighestLevel = StatusManager::HighestLevelIndex();
    info.SyncDataLevelData.NowLevel = StatusManager::NowLevelIndex();
    info.SyncDataLevelData.AddTubeHistory = AsInts(extra.AddTubeLevel());
    info.SyncSpecialDataLevel.SpecialHighestLevel = StatusManager::HighestSpecialLevelIndex();
    info.SyncSpecialDataLevel.SpecialNowLevel = StatusManager::NowSpecialLevelIndex();
    info.SyncSpecialDataLevel.SpecialAddTubeHistory = AsInts(extra.SpecialLevelExtraTubeHistory());
    info.SyncDataItemData.CoinCnt = StatusManager::Coin();
    auto& theme = info.SyncDataTheme;
    theme.SyncDataTube.CurUseTube = 1;
    theme.SyncDataTube.GotTubeHistory = StatusManager::UnlockTubeList();
    theme.SyncDataBgTheme.CurUseBgTheme = StatusManager::CurrentBgIndex();
    theme.SyncDataBgTheme.GotBgTheme = StatusManager::UnlockBgList();
    theme.SyncDataPlug.CurUsePlug = StatusManager::CurrentPlugIndex();
    theme.SyncDataPlug.GotPlugHistory = StatusManager::UnlockPlugList();
    auto& last = info.SyncLastLevelData;
    last.LastSpecialLevelRewardIndex = StatusManager::LastSpeicalLevelRewardIndex();
    last.LastLevel = StatusManager::LastLevel();
    last.LastLevelType = static_cast<int>(StatusManager::LastLevelType());
    return info;
}

void SyncDataManager::SetLoaclData(const SyncDataInfo& remote) {
    // 1. Rows for every level up to the higher of the two profiles.
    PendingDownload pending{
        remote, std::max(remote.SyncDataLevelData.HighestLevel, StatusManager::HighestLevelIndex())};
    // Nothing is changed before the journal is on disk; from then on the next start finishes it.
    Prefs().SetString(PendingDownloadKey, JournalText(pending));
    Prefs().Flush();
    ApplyLocalData(pending.remote, pending.highestRows);
    Prefs().DeleteKey(PendingDownloadKey);
    Prefs().Flush();
    // The stores' last good copies follow the new profile, so a later recovery cannot bring back
    // one store of the old profile beside the others of the new.
    ProfileStores::Backup();
}

bool SyncDataManager::FinishInterruptedDownload() {
    if (!Prefs().HasKey(PendingDownloadKey)) return false;
    const std::optional<PendingDownload> pending = ReadJournal(Prefs().GetString(PendingDownloadKey));
    if (!pending) {
        BrioLog::StaticLog(kTag, "an unfinished download cannot be read; the profile is kept as it is");
    } else {
        BrioLog::StaticLog(kTag, "finishing a download that was interrupted");
        try {
            ApplyLocalData(pending->remote, pending->highestRows);
        } catch (const std::exception& e) {
            // Tried once at each start until it goes through: a half profile is worse than a retry.
            BrioLog::StaticLog(kTag, "the download could not be finished: {0}", std::string(e.what()));
            return true;
        }
    }
    Prefs().DeleteKey(PendingDownloadKey);
    Prefs().Flush();
    if (pending) ProfileStores::Backup();
    return true;
}

// Steps 2 to 10 of a download; repeating them gives the same profile.
void SyncDataManager::ApplyLocalData(const SyncDataInfo& remote, int highestRows) {
    const auto& level = remote.SyncDataLevelData;
    const auto& special = remote.SyncSpecialDataLevel;
    const auto& theme = remote.SyncDataTheme;
    ExtraTubeManager& extra = ExtraTubeManager::Instance();
    SqliteManager& db = SqliteManager::Instance();

    // 2, 3. Normal levels and their rows, all rows in one transaction.
    StatusManager::SetHighestLevelIndex(level.HighestLevel);
    StatusManager::SetNowLevelIndex(level.NowLevel);
    std::vector<bool> flags;
    const auto rows = HistoryRows<LevelDataInfo>(level.AddTubeHistory, highestRows, flags);
    extra.SetAddTubeLevel(flags);
    if (!db.ReplaceDataAll(rows)) BrioLog::StaticLog(kTag, "the level rows could not be rebuilt");

    // 4, 5. Special levels and their rows.
    StatusManager::SetHighestSpecialLevelIndex(special.SpecialHighestLevel);
    StatusManager::SetNowSpecialLevelIndex(special.SpecialNowLevel);
    const auto specialRows = HistoryRows<SpecialLevelDataInfo>(
        special.SpecialAddTubeHistory, std::max(special.SpecialHighestLevel, 0), flags);
    extra.SetSpecialLevelExtraTubeHistory(flags);
    if (!db.ReplaceDataAll(specialRows))
        BrioLog::StaticLog(kTag, "the special level rows could not be rebuilt");

    // 6. Coins, shown at once.
    StatusManager::SetCoin(remote.SyncDataItemData.CoinCnt);
    CoinManager::Instance().RefreshCoin(false);

    // 7. Skins; the tube in use is not stored.
    StatusManager::SetUnlockTubeList(theme.SyncDataTube.GotTubeHistory);
    StatusManager::SetCurrentBgIndex(theme.SyncDataBgTheme.CurUseBgTheme);
    StatusManager::SetUnlockBgList(theme.SyncDataBgTheme.GotBgTheme);
    StatusManager::SetCurrentPlugIndex(theme.SyncDataPlug.CurUsePlug);
    StatusManager::SetUnlockPlugList(theme.SyncDataPlug.GotPlugHistory);

    // 8. Where the game goes on.
    const auto& last = remote.SyncLastLevelData;
    StatusManager::SetLastSpeicalLevelRewardIndex(last.LastSpecialLevelRewardIndex);
    StatusManager::SetLastLevel(last.LastLevel);
    StatusManager::SetLastLevelType(static_cast<LevelType>(last.LastLevelType));

    // 9. The complete screen has opened once per level passed.
    StatusManager::SetCompletePanelShowCount(level.HighestLevel);

    // 10. The player's properties, the board's look, no saved game of the old profile.
    UserInfoManager& info = UserInfoManager::Instance();
    info.Reload();
    info.SetMax_lv(level.HighestLevel);
    info.SetMax_sepcial_lv(special.SpecialHighestLevel);
    info.SetCurrency_count(remote.SyncDataItemData.CoinCnt);
    info.SaveData();
    EventBus::Send(GEvent_Game_Theme_Changed{});
    StatusManager::CleanGameProcData();
}

}  // namespace flasko
