#pragma once
// One key-value table in its own SQLite file, the common ground of the engine's stores.
// Every write is its own committed transaction (settings in StoreFile), so a process killed at
// any instant leaves the last committed value readable. Each entry carries a type
// tag chosen by the store that owns it. Thread-safe; failures throw StoreError.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/StoreError.h"
#include "engine/StoreFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace flasko {

class SqliteKeyValue {
public:
    struct Entry {
        std::string type;
        std::variant<int64_t, double, std::string> value;  // text and bytes both as std::string
    };

    // Whether an entry read back is one its store could have written (its value has the kind
    // its type tag says).
    using EntryCheck = std::function<bool(const Entry&)>;

    // Opens or creates the file through StoreFile: a file that is not a readable store, or holds
    // an entry that fails `check`, is kept aside and its last good copy (or an empty store)
    // takes its place.
    explicit SqliteKeyValue(std::filesystem::path file, EntryCheck check = {});
    ~SqliteKeyValue();
    SqliteKeyValue(const SqliteKeyValue&) = delete;
    SqliteKeyValue& operator=(const SqliteKeyValue&) = delete;

    const std::filesystem::path& File() const { return _file; }

    std::optional<Entry> Get(std::string_view key) const;
    void SetInteger(std::string_view key, std::string_view type, int64_t value);
    void SetReal(std::string_view key, std::string_view type, double value);
    void SetText(std::string_view key, std::string_view type, std::string_view value);
    void SetBlob(std::string_view key, std::string_view type, std::string_view bytes);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::vector<std::string> Keys() const;
    // Every write is committed and survives a crash of the process when it returns; Flush adds
    // nothing (the stores promise no more than that) and stays for the callers that ask for it.
    void Flush();
    // Writes the last good copy of the store (StoreFile::Backup).
    void Backup();
    // The store is damaged in a way only its owner can tell (a key holding the wrong kind of
    // value): recover it as if it could not be read.
    void Recover(const std::string& problem);

private:
    struct Statements;
    void Open(sqlite3* db);
    void Close();
    StoreChecks Checks() const;
    [[noreturn]] void Fail(std::string_view what) const;
    template <class Bind>
    void Write(std::string_view key, std::string_view type, Bind&& bindValue);

    std::filesystem::path _file;
    EntryCheck _check;
    sqlite3* _db = nullptr;
    std::unique_ptr<Statements> _st;
    mutable std::mutex _mutex;
};

}  // namespace flasko
