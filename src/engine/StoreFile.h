#pragma once
// The one way every SQLite store of the profile (the key-value stores and the level-info
// database) is opened, copied and recovered:
// - the connection settings (journal mode, sync) are chosen here, in Configure, and nowhere else;
// - a file that cannot be read, or that has lost all its data while its last good copy has some,
//   is kept aside as "<name>.unreadable[N]" and replaced by that copy, or by an empty store when
//   there is none; each recovery is noted for the player (StoreRecovery);
// - Backup writes the last good copy "<name>.backup" with SQLite's backup API into a temporary
//   file that is then renamed over the old copy, so a kill during a backup keeps the previous one.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;

namespace flasko {

struct StoreChecks {
    // Empty when the open database is one this store can use; otherwise what is wrong with it.
    // Runs after SQLite's own integrity check.
    std::function<std::string(sqlite3*)> problem;
    // Whether the database holds any of the player's data.
    std::function<bool(sqlite3*)> holdsData;
};

class StoreFile {
public:
    // Opens (or creates) the store, recovering it as above. Throws StoreError when the disk
    // fails (no permission, no space), which no copy can mend.
    static sqlite3* Open(const std::filesystem::path& file, const StoreChecks& checks);
    // Keeps the file aside and puts its last good copy (or an empty store) in its place.
    static sqlite3* Recover(const std::filesystem::path& file, const StoreChecks& checks,
                            const std::string& problem);
    static void Backup(sqlite3* db, const std::filesystem::path& file);
    static std::filesystem::path BackupPath(const std::filesystem::path& file);
    static void Close(sqlite3* db);
};

// What the stores had to recover since the last Take: shown to the player once.
struct StoreRecoveryNote {
    std::string store;    // the file name, "Preferences.db"
    bool restored;        // from its last good copy; false: it starts empty
    std::string problem;  // for the log
};

class StoreRecovery {
public:
    static void Note(StoreRecoveryNote note);
    static std::vector<StoreRecoveryNote> Take();
    static bool Noted(const std::string& store);
};

}  // namespace flasko
