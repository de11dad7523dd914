/*
 * Opens one SQLite file and runs statements on it whose parameters and results are all 64-bit
 * integers. The constructor needs the folder path computed by GameConfig::Init, creates that
 * folder and then has StoreFile open the file. Execute is a Query whose rows are dropped. A failed
 * statement leaves its message in _lastError, which a later success does not clear. After Close,
 * Query fails and Backup does nothing.
 */
#include "profile/DataService.h"

#include <sqlite3.h>

#include <system_error>
#include <vector>

#include "engine/BrioLog.h"
#include "engine/ProfileFolder.h"
#include "engine/StoreError.h"
#include "engine/StoreFile.h"
#include "profile/GameConfig.h"

namespace flasko {

namespace fs = std::filesystem;

namespace {

struct StatementCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

}  // namespace

void DataService::Closer::operator()(sqlite3* db) const {
    StoreFile::Close(db);
}

DataService::DataService(std::string_view databaseName) {
    const fs::path& folder = GameConfig::DBPath();
    if (folder.empty()) throw std::logic_error("DataService needs GameConfig::Init to have computed DBPath");
    ProfileFolder::CreatePrivate(folder);
    std::error_code ec;
    // The error_code overload keeps this test from throwing a filesystem error, so a folder that
    // cannot be made surfaces as DatabaseError.
    if (!fs::is_directory(folder, ec)) throw DatabaseError("cannot create " + folder.string());
    _path = folder / fs::path(databaseName);

    StoreChecks checks;
    // Tells StoreFile whether a database has at least one level row. A missing table makes the
    // prepare fail and is skipped, so a file with just one of the two tables can still answer
    // true.
    checks.holdsData = [](sqlite3* db) {
        bool any = false;
        for (const char* sql :
             {"SELECT 1 FROM LevelDataInfo LIMIT 1", "SELECT 1 FROM SpecialLevelDataInfo LIMIT 1"}) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) continue;
            Statement statement(raw);
            any = any || sqlite3_step(raw) == SQLITE_ROW;
        }
        return any;
    };
    try {
        _db.reset(StoreFile::Open(_path, checks));
    } catch (const StoreError& e) {
        throw DatabaseError(std::string("cannot open ") + e.what());
    }
    BrioLog::Log(*this, "", "Final PATH: {0}", _path.string());
}

void DataService::Backup() {
    if (_db) StoreFile::Backup(_db.get(), _path);
}

DataService::~DataService() = default;

void DataService::Close() {
    _db.reset();
}

int DataService::Execute(std::string_view sql, std::initializer_list<int64_t> params) {
    int changed = -1;
    const bool ok = Query(sql, params, [](std::span<const int64_t>) {});
    // SQLite keeps this count from the last INSERT, UPDATE or DELETE, so the result means nothing
    // after other kinds of statement.
    if (ok) changed = sqlite3_changes(_db.get());
    return changed;
}

bool DataService::Query(std::string_view sql, std::initializer_list<int64_t> params,
                        const std::function<void(std::span<const int64_t>)>& onRow) {
    if (!_db) {
        _lastError = "the database is closed";
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    // Passing the length means the text need not end in a null character.
    if (sqlite3_prepare_v2(_db.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        _lastError = sqlite3_errmsg(_db.get());
        return false;
    }
    Statement statement(raw);
    // SQLite numbers parameters from 1, and one left without a value reads as NULL.
    int index = 1;
    for (int64_t value : params)
        sqlite3_bind_int64(statement.get(), index++, value);

    std::vector<int64_t> row;
    while (true) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_ROW) {
            _lastError = sqlite3_errmsg(_db.get());
            return false;
        }
        const int columns = sqlite3_column_count(statement.get());
        // The buffer is reused for the next row, so onRow must copy what it wants to keep. A NULL
        // column arrives as 0. Rows delivered before a failing step are not taken back.
        row.assign(static_cast<size_t>(columns), 0);
        for (int c = 0; c < columns; ++c)
            row[static_cast<size_t>(c)] = sqlite3_column_int64(statement.get(), c);
        onRow(row);
    }
}

}  // namespace flasko
