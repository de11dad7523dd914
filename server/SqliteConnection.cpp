/*
 * Carries out the connection interface with SQLite's C calls. Run fetches a prepared statement
 * from a cache keyed by SQL text, binds the values and collects the rows as text. BeginWrite takes
 * the mutex shared between connections and holds it until Commit or Rollback, so each write
 * transaction must end in one of them.
 */
#include "SqliteConnection.h"

#include "Store.h"

namespace flasko::server {

namespace {

// "$1" -> "?1": SQLite's numbered parameters.
std::string NumberedParameters(std::string_view sql) {
    // Replaces every '$', even inside a quoted literal, so values with that character must be
    // bound.
    std::string out(sql);
    for (char& c : out)
        if (c == '$') c = '?';
    return out;
}

}  // namespace

// The lock object starts unlocked; BeginWrite locks it.
SqliteConnection::SqliteConnection(const std::filesystem::path& file, std::shared_ptr<std::mutex> writeLock)
    : _writeLock(std::move(writeLock)), _writing(*_writeLock, std::defer_lock) {
    if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message and must be closed after
        // the message is copied.
        const std::string reason = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw StoreError("cannot open " + file.string() + ": " + reason);
    }
    sqlite3_busy_timeout(_db, 10000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection; ON DELETE CASCADE depends on it.
    Exec("PRAGMA foreign_keys=ON");
}

SqliteConnection::~SqliteConnection() {
    // Statements must be finalized first, or sqlite3_close refuses to close.
    for (auto& [sql, statement] : _statements)
        sqlite3_finalize(statement);
    if (_writing.owns_lock()) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        _writing.unlock();
    }
    sqlite3_close(_db);
}

void SqliteConnection::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string reason = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError(std::string("SQLite: ") + reason);
    }
}

// Cached statements live as long as the connection, so SQL text should be fixed, with changing
// values bound.
sqlite3_stmt* SqliteConnection::Prepare(std::string_view sql) {
    auto found = _statements.find(std::string(sql));
    if (found != _statements.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    const std::string text = NumberedParameters(sql);
    if (sqlite3_prepare_v3(_db, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK)
        throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(_db));
    _statements.emplace(std::string(sql), statement);
    return statement;
}

SqlResult SqliteConnection::Run(std::string_view sql, std::span<const SqlParam> params) {
    sqlite3_stmt* statement = Prepare(sql);
    // A cached statement still carries its last run's position and values.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (size_t i = 0; i < params.size(); ++i) {
        // Parameters count from 1: params[0] binds to ?1.
        const int index = static_cast<int>(i) + 1;
        if (const auto* n = std::get_if<int64_t>(&params[i])) {
            sqlite3_bind_int64(statement, index, *n);
        } else if (const auto* s = std::get_if<std::string>(&params[i])) {
            sqlite3_bind_text(statement, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
    }
    SqlResult result;
    for (;;) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            const std::string reason = sqlite3_errmsg(_db);
            sqlite3_reset(statement);
            throw StoreError("SQLite: " + reason);
        }
        SqlRow row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                row.emplace_back();
            } else {
                // Numbers become text too: 42 arrives as "42". The byte count is read after the
                // conversion it measures.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c))));
            }
        }
        result.rows.push_back(std::move(row));
    }
    // Meaningful after INSERT, UPDATE or DELETE; a SELECT leaves the earlier count.
    result.affected = sqlite3_changes64(_db);
    sqlite3_reset(statement);
    return result;
}

// The mutex comes before SQLite's own write lock and is released if BEGIN fails.
void SqliteConnection::BeginWrite() {
    _writing.lock();
    try {
        Exec("BEGIN IMMEDIATE");
    } catch (...) {
        _writing.unlock();
        throw;
    }
}

void SqliteConnection::Commit() {
    try {
        Exec("COMMIT");
    } catch (...) {
        // Ends the transaction before another writer gets the mutex.
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        _writing.unlock();
        throw;
    }
    _writing.unlock();
}

// Ignores SQLite's error and checks ownership, because a failed Commit has already rolled back and
// unlocked.
void SqliteConnection::Rollback() {
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (_writing.owns_lock()) _writing.unlock();
}

}  // namespace flasko::server
