/*
 * Backs up the player's stores, checks and repairs the progress in them, and tells the player when
 * something was recovered. Recovery notes are moved into a list that lives until the game starts;
 * the start event then shows one toast and empties it.
 */
#include "profile/ProfileStores.h"

#include <string_view>
#include <vector>

#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/ProtectedStore.h"
#include "engine/SaveFile.h"
#include "engine/StoreFile.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/SqliteManager.h"
#include "profile/StatusManager.h"
#include "view/ToastManager.h"

namespace flasko {

namespace {

// The integer keys the player's progress rests on.
constexpr std::string_view kProgressInts[] = {
    "HighestLevelIndex",    "NowLevelIndex", "LastLevel", "HighestSpecialLevelIndex",
    "NowSpecialLevelIndex", "Coin",          "UndoCount", "CompletePanelShowCount",
    "TutorialTotalState",
};

std::vector<StoreRecoveryNote>& Pending() {
    static std::vector<StoreRecoveryNote> notes;
    return notes;
}

// Only the address matters, as the key for registering and unregistering; the value is not used.
int ToastOwner;  // the bus handler's identity

}  // namespace

void ProfileStores::Backup() {
    PreferenceStore::Default().Backup();
    SaveFile::Default().Backup();
    ProtectedStore::Default().Backup();
    SqliteManager::Instance().Backup();
}

void ProfileStores::CheckProgress() {
    PreferenceStore& prefs = PreferenceStore::Default();
    for (std::string_view key : kProgressInts) {
        const auto kind = prefs.KindOf(key);
        // A key that is not stored at all is fine; only a value of the wrong kind counts as
        // damage.
        if (kind && *kind != PreferenceStore::Kind::Int) {
            prefs.Recover(std::string(key) + " holds a value of another kind");
            // Recover is asked of the store as a whole, so the first bad key is enough.
            return;
        }
    }
}

void ProfileStores::RebuildLevelRows() {
    // Rows are rebuilt only if a recovery of the database was noted.
    if (!StoreRecovery::Noted(std::string(GameConfig::SqliteDataName))) return;
    SqliteManager& db = SqliteManager::Instance();
    std::vector<LevelDataInfo> missing;
    const int highest = StatusManager::HighestLevelIndex();
    // Levels below the highest are checked: with a highest of 12, rows 0 to 11 are filled in where
    // absent, and 12 is left alone.
    for (int level = 0; level < highest; ++level)
        if (!db.GetLevelInfoDataById(level)) missing.push_back({level, false});
    if (missing.empty()) return;
    if (db.InsertDataAll(missing))
        Log::Write("Level-info rows rebuilt from the progress: " + std::to_string(missing.size()) +
                   " levels");
}

std::string ProfileStores::RecoveryText() {
    if (Pending().empty()) return {};
    // Lost progress outranks any restored store, so one such note decides the text.
    for (const StoreRecoveryNote& note : Pending())
        if (note.store == PreferenceStore::FileName && !note.restored)
            return LanguageManager::Instance().GetText("toast_progress_lost");
    // The level index counts from 0, so index 11 is shown as level 12.
    return LanguageManager::Instance().FormatText(
        "toast_progress_restored", StatusManager::HighestLevelIndex() + 1, StatusManager::Coin());
}

void ProfileStores::TellPlayerWhenTheGameStarts() {
    for (StoreRecoveryNote& note : StoreRecovery::Take())
        Pending().push_back(std::move(note));
    if (Pending().empty()) return;
    EventBus::Register<GEvent_Start_Game>(&ToastOwner, 0, [](const GEvent_Start_Game&) {
        // Unregisters itself first, so the toast comes once and not at each later start.
        EventBus::UnRegister<GEvent_Start_Game>(&ToastOwner, 0);
        ToastManager::Instance().ShowToastText(RecoveryText());
        // Cleared last, because RecoveryText reads these notes.
        Pending().clear();
    });
}

}  // namespace flasko
