/*
 * Keeps typed key-value entries in one SQLite table, using six statements that are prepared once
 * per connection. Construction and recovery get the connection from StoreFile, handing it the
 * checks that decide whether a file is usable and holds data; the table and statements are then
 * set up on it. The calls that read, write, back up or recover share one mutex, because they share
 * that connection and its statements. A statement is reset after use and its bound pointers
 * cleared, which leaves it ready for the next caller.
 */
#include "engine/SqliteKeyValue.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

namespace flasko {

namespace fs = std::filesystem;

// Owned by _st and tied to one connection. Members still null after a failed prepare need no
// special case, as sqlite3_finalize ignores null.
struct SqliteKeyValue::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* keys = nullptr;

    ~Statements() {
        for (sqlite3_stmt* s : {get, put, has, del, delAll, keys})
            sqlite3_finalize(s);
    }
};

namespace {

// A default string_view has a null data pointer, which SQLite would bind as NULL; the empty
// literal keeps it a zero-length text or blob.
const char* NonNull(std::string_view text) {
    return text.data() ? text.data() : "";
}

// Steps a statement that returns no rows, then readies it for the next use.
int StepOnce(sqlite3_stmt* st) {
    // The code is saved before the reset, so HasKey can use this too: it needs to know only that a
    // row came and reads no column.
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}

// SQLITE_STATIC makes SQLite keep the caller's pointer instead of copying, so the key must stay
// alive until the bindings are cleared. The length is passed because a string_view need not end in
// a zero byte.
void BindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_bind_text(st, 1, NonNull(key), static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

SqliteKeyValue::SqliteKeyValue(fs::path file, EntryCheck check)
    : _file(std::move(file)), _check(std::move(check)) {
    Open(StoreFile::Open(_file, Checks()));
}

StoreChecks SqliteKeyValue::Checks() const {
    StoreChecks checks;
    // Captures a copy of the check rather than this, so the function does not depend on the
    // object's lifetime.
    checks.problem = [check = _check](sqlite3* db) -> std::string {
        if (!check) return {};
        sqlite3_stmt* st = nullptr;
        // A file without the table yet is a new store, not a damaged one.
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM entries", -1, &st, nullptr) != SQLITE_OK)
            return {};
        std::string problem;
        // Stops at the first refused entry; the message names its key and leaves its value out.
        while (problem.empty() && sqlite3_step(st) == SQLITE_ROW) {
            Entry e;
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            e.type = type ? type : "";
            switch (sqlite3_column_type(st, 2)) {
                case SQLITE_INTEGER:
                    e.value = static_cast<int64_t>(sqlite3_column_int64(st, 2));
                    break;
                case SQLITE_FLOAT:
                    e.value = sqlite3_column_double(st, 2);
                    break;
                default: {
                    // Text and blobs both arrive here as raw bytes. A NULL gives a null pointer
                    // and zero bytes, so it is checked as an empty string.
                    const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 2));
                    e.value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
                    break;
                }
            }
            if (!check(e)) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                problem = std::string("the entry ") + (key ? key : "") + " holds a value of another kind";
            }
        }
        sqlite3_finalize(st);
        return problem;
    };
    // One row is enough to count as data. A false answer makes StoreFile::Open look for a backup
    // that has some.
    checks.holdsData = [](sqlite3* db) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM entries LIMIT 1", -1, &st, nullptr) != SQLITE_OK)
            return false;
        const bool any = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return any;
    };
    return checks;
}

SqliteKeyValue::~SqliteKeyValue() {
    Close();
}

// Takes ownership of db: a failing step closes it and throws.
void SqliteKeyValue::Open(sqlite3* db) {
    _db = db;
    auto check = [&](int code, std::string_view step) {
        if (code == SQLITE_OK) return;
        // Built before Close, since sqlite3_errmsg needs the open connection. Closing here matters
        // because the destructor does not run when the constructor throws.
        const std::string message = _file.string() + ": " + std::string(step) + ": " + sqlite3_errmsg(_db);
        Close();
        throw StoreError(message);
    };
    // The value column has no declared type, so SQLite keeps the kind that was bound: the integer
    // 5 and the text "5" read back as different kinds.
    check(sqlite3_exec(_db,
                       "CREATE TABLE IF NOT EXISTS entries("
                       "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                       nullptr, nullptr, nullptr),
          "create table");

    // Stored in _st before the first prepare, so a failure halfway lets Close finalize the
    // statements already made.
    _st = std::make_unique<Statements>();
    auto prepare = [&](const char* sql, sqlite3_stmt** out) {
        check(sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr), "prepare");
    };
    prepare("SELECT type, value FROM entries WHERE key = ?1", &_st->get);
    prepare("INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)", &_st->put);
    prepare("SELECT 1 FROM entries WHERE key = ?1", &_st->has);
    prepare("DELETE FROM entries WHERE key = ?1", &_st->del);
    prepare("DELETE FROM entries", &_st->delAll);
    prepare("SELECT key FROM entries ORDER BY key", &_st->keys);
}

// The connection is closed first because StoreFile::Recover renames the file and opens another in
// its place. The lock covers the whole exchange.
void SqliteKeyValue::Recover(const std::string& problem) {
    std::lock_guard lock(_mutex);
    Close();
    Open(StoreFile::Recover(_file, Checks(), problem));
}

// The lock keeps Recover from replacing the connection during the copy.
void SqliteKeyValue::Backup() {
    std::lock_guard lock(_mutex);
    StoreFile::Backup(_db, _file);
}

// Statements go first: sqlite3_close_v2 keeps a connection alive until its last statement is
// finalized.
void SqliteKeyValue::Close() {
    _st.reset();
    StoreFile::Close(_db);
    _db = nullptr;
}

// Call it with the lock held, before another call on this connection replaces the error text.
void SqliteKeyValue::Fail(std::string_view what) const {
    // Only the file and the operation: values (which may be secrets) never reach the message.
    throw StoreError(_file.filename().string() + ": " + std::string(what) + ": " + sqlite3_errmsg(_db));
}

std::optional<SqliteKeyValue::Entry> SqliteKeyValue::Get(std::string_view key) const {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* st = _st->get;
    BindKey(st, key);
    const int rc = sqlite3_step(st);
    std::optional<Entry> out;
    if (rc == SQLITE_ROW) {
        Entry e;
        e.type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER:
                e.value = static_cast<int64_t>(sqlite3_column_int64(st, 1));
                break;
            case SQLITE_FLOAT:
                e.value = sqlite3_column_double(st, 1);
                break;
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, 1));
                e.value = std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)));
                break;
            }
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                e.value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)));
                break;
            }
        }
        out = std::move(e);
    }
    // Reset comes after the entry is copied out, because it invalidates the column pointers, and
    // before Fail throws, so the statement is ready for the next call.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read");
    return out;
}

// The setters differ only in how they bind parameter 3. An existing key has its type and value
// replaced together. bindValue runs under the lock, so it must not call back into this object.
template <class Bind>
void SqliteKeyValue::Write(std::string_view key, std::string_view type, Bind&& bindValue) {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* st = _st->put;
    BindKey(st, key);
    sqlite3_bind_text(st, 2, NonNull(type), static_cast<int>(type.size()), SQLITE_STATIC);
    bindValue(st);
    if (StepOnce(st) != SQLITE_DONE) Fail("write");
}

void SqliteKeyValue::SetInteger(std::string_view key, std::string_view type, int64_t value) {
    Write(key, type, [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 3, value); });
}

void SqliteKeyValue::SetReal(std::string_view key, std::string_view type, double value) {
    Write(key, type, [&](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, value); });
}

void SqliteKeyValue::SetText(std::string_view key, std::string_view type, std::string_view value) {
    Write(key, type, [&](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 3, NonNull(value), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

// Stored as a blob where SetText stores text; Get returns both as std::string, so a caller can
// tell them apart only by the type tag.
void SqliteKeyValue::SetBlob(std::string_view key, std::string_view type, std::string_view bytes) {
    Write(key, type, [&](sqlite3_stmt* st) {
        sqlite3_bind_blob(st, 3, NonNull(bytes), static_cast<int>(bytes.size()), SQLITE_STATIC);
    });
}

bool SqliteKeyValue::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    BindKey(_st->has, key);
    const int rc = StepOnce(_st->has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read");
    return rc == SQLITE_ROW;
}

// Deleting an absent key changes no row and still ends in SQLITE_DONE, so it is not an error.
void SqliteKeyValue::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    BindKey(_st->del, key);
    if (StepOnce(_st->del) != SQLITE_DONE) Fail("delete");
}

void SqliteKeyValue::DeleteAll() {
    std::lock_guard lock(_mutex);
    if (StepOnce(_st->delAll) != SQLITE_DONE) Fail("delete all");
    // Emptied on purpose: the old copy must not come back as a "restore" on the next start.
    std::error_code ec;
    fs::remove(StoreFile::BackupPath(_file), ec);
}

std::vector<std::string> SqliteKeyValue::Keys() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> keys;
    int rc;
    // rc keeps the code that ended the loop: SQLITE_DONE means the list is whole, and any other
    // code discards the partial list by throwing.
    while ((rc = sqlite3_step(_st->keys)) == SQLITE_ROW) {
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(_st->keys, 0)));
    }
    sqlite3_reset(_st->keys);
    if (rc != SQLITE_DONE) Fail("list keys");
    return keys;
}

void SqliteKeyValue::Flush() {
    // Every set is in the log when it returns, and a crash of the game cannot undo it (WAL with
    // synchronous=NORMAL): that is what the profile promises, so nothing waits for the disk here.
    // SQLite moves the log into the file by itself as it grows.
}

}  // namespace flasko
