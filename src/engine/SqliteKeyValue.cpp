#include "engine/SqliteKeyValue.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

#include "engine/Log.h"

namespace flasko {

namespace fs = std::filesystem;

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

// Result codes that mean the file itself is not a usable store (rather than the disk failing).
bool IsUnreadableFile(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

class OpenError : public StoreError {
public:
    OpenError(const std::string& what, int rc) : StoreError(what), code(rc) {}
    int code;
};

const char* NonNull(std::string_view text) {
    return text.data() ? text.data() : "";
}

// Steps a statement that returns no rows, then readies it for the next use.
int StepOnce(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}

void BindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_bind_text(st, 1, NonNull(key), static_cast<int>(key.size()), SQLITE_STATIC);
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

}  // namespace

SqliteKeyValue::SqliteKeyValue(fs::path file) : _file(std::move(file)) {
    try {
        Open();
        return;
    } catch (const OpenError& e) {
        Close();
        if (!IsUnreadableFile(e.code)) throw;
        MoveAside(e.what());
    }
    try {
        Open();
    } catch (...) {
        Close();
        throw;
    }
}

void SqliteKeyValue::MoveAside(const std::string& reason) {
    // Keep the damaged bytes for a look later; start over with an empty store.
    std::string suffix = ".unreadable";
    for (int n = 1; fs::exists(WithSuffix(_file, suffix)); ++n)
        suffix = ".unreadable" + std::to_string(n);
    std::error_code ec;
    fs::rename(_file, WithSuffix(_file, suffix), ec);
    if (ec) throw StoreError(_file.string() + ": unreadable and cannot be moved aside: " + ec.message());
    for (const char* side : {"-wal", "-shm"}) {
        if (fs::exists(WithSuffix(_file, side))) {
            fs::rename(WithSuffix(_file, side), WithSuffix(_file, suffix + side), ec);
        }
    }
    Log::Error("Store " + _file.filename().string() + " was unreadable (" + reason + "); kept as " +
               _file.filename().string() + suffix + ", starting empty");
}

SqliteKeyValue::~SqliteKeyValue() {
    Close();
}

void SqliteKeyValue::Open() {
    std::error_code ec;
    if (_file.has_parent_path()) fs::create_directories(_file.parent_path(), ec);
    int rc = sqlite3_open_v2(_file.string().c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    auto check = [&](int code, std::string_view step) {
        if (code == SQLITE_OK) return;
        const std::string message = _file.string() + ": " + std::string(step) + ": " +
                                    (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(code));
        throw OpenError(message, code);
    };
    check(rc, "open");
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 5000);

    std::string mode;
    rc = sqlite3_exec(
        _db, "PRAGMA journal_mode=WAL",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        },
        &mode, nullptr);
    check(rc, "journal mode");
    if (mode != "wal") throw OpenError(_file.string() + ": WAL mode refused (" + mode + ")", SQLITE_CANTOPEN);
    // In WAL mode NORMAL never corrupts and keeps every commit across a crash of the process;
    // only a power cut can take the last commits back.
    check(sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), "synchronous");

    std::string verdict;
    rc = sqlite3_exec(
        _db, "PRAGMA quick_check",
        [](void* out, int, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            if (text.empty()) text = values[0] ? values[0] : "";
            return 0;
        },
        &verdict, nullptr);
    check(rc, "check");
    if (verdict != "ok") throw OpenError(_file.string() + ": damaged (" + verdict + ")", SQLITE_CORRUPT);

    check(sqlite3_exec(_db,
                       "CREATE TABLE IF NOT EXISTS entries("
                       "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                       nullptr, nullptr, nullptr),
          "create table");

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

void SqliteKeyValue::Close() {
    _st.reset();
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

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
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read");
    return out;
}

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

void SqliteKeyValue::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    BindKey(_st->del, key);
    if (StepOnce(_st->del) != SQLITE_DONE) Fail("delete");
}

void SqliteKeyValue::DeleteAll() {
    std::lock_guard lock(_mutex);
    if (StepOnce(_st->delAll) != SQLITE_DONE) Fail("delete all");
}

std::vector<std::string> SqliteKeyValue::Keys() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> keys;
    int rc;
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
