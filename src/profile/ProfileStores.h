#pragma once
// The player's stores as a whole: a last good copy of each at the save points that matter (a won
// level, a purchase), the start-up check that recovers damaged ones (StoreFile), the level-info
// rows rebuilt from the progress when the database was lost, and one toast that tells the
// player what was restored. Progress is never reset without a word.
#include <string>

namespace flasko {

class ProfileStores {
public:
    // Copies every store (preferences, save file, protected store, level-info database).
    static void Backup();

    // At start-up, before the level-info database is opened: a progress key holding a value of
    // another kind (HighestLevelIndex = "abc") counts as a damaged preference store.
    static void CheckProgress();
    // After the level-info database is open: when it had to be recovered, every level below the
    // highest reached gets its row back (without the extra-tube mark, which is not known).
    static void RebuildLevelRows();
    // Shows the toast when the first level starts, if a store was recovered in this run.
    static void TellPlayerWhenTheGameStarts();
    // The toast's text for what was recovered; empty when nothing was.
    static std::string RecoveryText();
};

}  // namespace flasko
