#include "profile/DataService.h"

#include <sqlite3.h>

#include <system_error>
#include <vector>

#include "engine/BrioLog.h"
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
    sqlite3_close(db);
}

DataService::DataService(std::string_view databaseName) {
    const fs::path& folder = GameConfig::DBPath();
    if (folder.empty()) throw std::logic_error("DataService needs GameConfig::Init to have computed DBPath");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw DatabaseError("cannot create " + folder.string() + ": " + ec.message());
    _path = folder / fs::path(databaseName);

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(_path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    _db.reset(raw);  // closed even when opening failed
    if (rc != SQLITE_OK) {
        const std::string why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        _db.reset();
        throw DatabaseError("cannot open " + _path.string() + ": " + why);
    }
    sqlite3_busy_timeout(_db.get(), 2000);
    // Like the other profile stores: a commit survives a crash of the game without a disk sync.
    sqlite3_exec(_db.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(_db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    BrioLog::Log(*this, "", "Final PATH: {0}", _path.string());
}

DataService::~DataService() = default;

void DataService::Close() {
    _db.reset();
}

int DataService::Execute(std::string_view sql, std::initializer_list<int64_t> params) {
    int changed = -1;
    const bool ok = Query(sql, params, [](std::span<const int64_t>) {});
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
    if (sqlite3_prepare_v2(_db.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        _lastError = sqlite3_errmsg(_db.get());
        return false;
    }
    Statement statement(raw);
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
        row.assign(static_cast<size_t>(columns), 0);
        for (int c = 0; c < columns; ++c)
            row[static_cast<size_t>(c)] = sqlite3_column_int64(statement.get(), c);
        onRow(row);
    }
}

}  // namespace flasko
