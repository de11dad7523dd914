#include "engine/StoreFile.h"

#include <sqlite3.h>

#include <mutex>
#include <system_error>

#include "engine/Log.h"
#include "engine/ProfileFolder.h"
#include "engine/StoreError.h"

namespace flasko {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

// Result codes that mean the file itself is not a usable store (rather than the disk failing).
bool IsUnreadableFile(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

std::string ErrorOf(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// The connection settings of every store. In WAL mode NORMAL never corrupts and keeps every
// commit across a process crash; a store's Flush adds the disk sync that a power cut needs.
int Configure(sqlite3* db, std::string& problem) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    std::string mode;
    int rc = sqlite3_exec(
        db, "PRAGMA journal_mode=WAL",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        },
        &mode, nullptr);
    if (rc != SQLITE_OK) return problem = "journal mode: " + ErrorOf(db, rc), rc;
    if (mode != "wal") return problem = "WAL mode refused (" + mode + ")", SQLITE_CANTOPEN;
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return problem = "synchronous: " + ErrorOf(db, rc), rc;
    return SQLITE_OK;
}

int QuickCheck(sqlite3* db, std::string& problem) {
    std::string verdict;
    const int rc = sqlite3_exec(
        db, "PRAGMA quick_check",
        [](void* out, int, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            if (text.empty()) text = values[0] ? values[0] : "";
            return 0;
        },
        &verdict, nullptr);
    if (rc != SQLITE_OK) return problem = "check: " + ErrorOf(db, rc), rc;
    if (verdict != "ok") return problem = "damaged (" + verdict + ")", SQLITE_CORRUPT;
    return SQLITE_OK;
}

// Opens and checks one file. Null with `problem` set when the file is not a usable store;
// throws StoreError when the disk refuses.
sqlite3* TryOpen(const fs::path& file, const StoreChecks& checks, std::string& problem, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_CREATE)) ProfileFolder::MakePrivate(file);
    if (rc != SQLITE_OK) {
        problem = "open: " + ErrorOf(db, rc);
    } else if ((flags & SQLITE_OPEN_READWRITE) && (rc = Configure(db, problem)) != SQLITE_OK) {
    } else if ((rc = QuickCheck(db, problem)) != SQLITE_OK) {
    } else if (checks.problem && !(problem = checks.problem(db)).empty()) {
        rc = SQLITE_CORRUPT;
    }
    if (rc == SQLITE_OK) return db;
    sqlite3_close_v2(db);
    if (!IsUnreadableFile(rc)) throw StoreError(file.string() + ": " + problem);
    return nullptr;
}

// The last good copy, when it exists and holds data; null otherwise.
sqlite3* OpenBackup(const fs::path& file, const StoreChecks& checks) {
    const fs::path backup = StoreFile::BackupPath(file);
    std::error_code ec;
    if (!fs::is_regular_file(backup, ec)) return nullptr;
    std::string problem;
    sqlite3* db = nullptr;
    try {
        db = TryOpen(backup, checks, problem, SQLITE_OPEN_READONLY);
    } catch (const StoreError& e) {
        Log::Error(std::string("Store backup cannot be read: ") + e.what());
        return nullptr;
    }
    if (!db) {
        Log::Error("Store backup " + backup.filename().string() + " is unreadable too (" + problem + ")");
        return nullptr;
    }
    if (checks.holdsData && !checks.holdsData(db)) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

void MoveAside(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    std::string suffix = ".unreadable";
    for (int n = 1; fs::exists(WithSuffix(file, suffix), ec); ++n)
        suffix = ".unreadable" + std::to_string(n);
    fs::rename(file, WithSuffix(file, suffix), ec);
    if (ec) throw StoreError(file.string() + ": unreadable and cannot be moved aside: " + ec.message());
    for (const char* side : {"-wal", "-shm"})
        if (fs::exists(WithSuffix(file, side), ec))
            fs::rename(WithSuffix(file, side), WithSuffix(file, suffix + side), ec);
    Log::Error("Store " + file.filename().string() + " kept aside as " + file.filename().string() + suffix);
}

bool CopyDatabase(sqlite3* from, sqlite3* to) {
    sqlite3_backup* copy = sqlite3_backup_init(to, "main", from, "main");
    if (!copy) return false;
    const int rc = sqlite3_backup_step(copy, -1);
    sqlite3_backup_finish(copy);
    return rc == SQLITE_DONE;
}

std::mutex& NotesMutex() {
    static std::mutex m;
    return m;
}
std::vector<StoreRecoveryNote>& Notes() {
    static std::vector<StoreRecoveryNote> notes;
    return notes;
}

}  // namespace

fs::path StoreFile::BackupPath(const fs::path& file) {
    return WithSuffix(file, ".backup");
}

sqlite3* StoreFile::Open(const fs::path& file, const StoreChecks& checks) {
    if (file.has_parent_path()) ProfileFolder::CreatePrivate(file.parent_path());
    std::string problem;
    sqlite3* db = TryOpen(file, checks, problem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) return Recover(file, checks, problem);
    if (checks.holdsData && !checks.holdsData(db)) {
        // Empty (new, truncated or deleted): a copy with data means the data was lost.
        if (sqlite3* backup = OpenBackup(file, checks)) {
            sqlite3_close_v2(backup);
            sqlite3_close_v2(db);
            return Recover(file, checks, "it holds no data, its last good copy does");
        }
    }
    return db;
}

sqlite3* StoreFile::Recover(const fs::path& file, const StoreChecks& checks, const std::string& problem) {
    Log::Error("Store " + file.filename().string() + " is unreadable: " + problem);
    MoveAside(file);
    std::error_code ec;
    std::string reopenProblem;
    sqlite3* db = TryOpen(file, checks, reopenProblem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) throw StoreError(file.string() + ": a new store cannot be made: " + reopenProblem);
    bool restored = false;
    if (sqlite3* backup = OpenBackup(file, checks)) {
        restored = CopyDatabase(backup, db);
        sqlite3_close_v2(backup);
        std::string stillWrong;
        if (restored && QuickCheck(db, stillWrong) != SQLITE_OK) restored = false;
        if (!restored) {
            // A copy that did not complete must not stay half in place: start empty instead.
            sqlite3_close_v2(db);
            for (const char* side : {"", "-wal", "-shm"})
                fs::remove(WithSuffix(file, side), ec);
            db = TryOpen(file, checks, reopenProblem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            if (!db) throw StoreError(file.string() + ": a new store cannot be made: " + reopenProblem);
        }
    }
    Log::Error("Store " + file.filename().string() +
               (restored ? " restored from its last good copy" : " starts empty: no good copy to restore"));
    StoreRecovery::Note({file.filename().string(), restored, problem});
    return db;
}

void StoreFile::Backup(sqlite3* db, const fs::path& file) {
    const fs::path temp = WithSuffix(file, ".backup-new");
    std::error_code ec;
    fs::remove(temp, ec);
    sqlite3* copy = nullptr;
    // A fresh file renamed into place when complete: a kill mid-copy keeps the previous copy. It
    // is written without journal or disk sync, so the win frame does not wait for the disk; a
    // power cut can cost the copy (then unreadable, and passed over), never the store itself.
    int rc = sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        ProfileFolder::MakePrivate(temp);
        sqlite3_exec(copy, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    }
    const bool copied = rc == SQLITE_OK && CopyDatabase(db, copy);
    sqlite3_close_v2(copy);
    if (!copied) {
        fs::remove(temp, ec);
        Log::Error("Store " + file.filename().string() + ": its backup could not be written");
        return;
    }
    fs::rename(temp, BackupPath(file), ec);
    if (ec) Log::Error("Store " + file.filename().string() + ": backup not kept: " + ec.message());
}

void StoreFile::Close(sqlite3* db) {
    if (db) sqlite3_close_v2(db);
}

void StoreRecovery::Note(StoreRecoveryNote note) {
    std::lock_guard lock(NotesMutex());
    Notes().push_back(std::move(note));
}

std::vector<StoreRecoveryNote> StoreRecovery::Take() {
    std::lock_guard lock(NotesMutex());
    return std::exchange(Notes(), {});
}

bool StoreRecovery::Noted(const std::string& store) {
    std::lock_guard lock(NotesMutex());
    for (const auto& n : Notes())
        if (n.store == store) return true;
    return false;
}

}  // namespace flasko
