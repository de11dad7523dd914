#pragma once
// One open SQLite database file under the configuration's DBPath. Statements are fixed texts
// written in code; every value goes in as a bound parameter.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;

namespace flasko {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataService {
public:
    // Creates DBPath when needed and opens (creating) DBPath/<databaseName> for reading and
    // writing through StoreFile (a damaged file is kept aside and its last good copy restored);
    // logs "Final PATH: " with the full path. Throws DatabaseError when the disk refuses, and
    // std::logic_error before GameConfig::Init.
    explicit DataService(std::string_view databaseName);
    ~DataService();
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    const std::filesystem::path& DatabasePath() const { return _path; }
    bool IsOpen() const { return _db != nullptr; }
    void Close();
    // Writes the database's last good copy.
    void Backup();

    // Runs one statement with integer parameters bound in order. Returns the rows it changed,
    // or -1 on failure (see LastError).
    int Execute(std::string_view sql, std::initializer_list<int64_t> params = {});
    // Runs one query with integer parameters; onRow receives each row's columns as integers.
    bool Query(std::string_view sql, std::initializer_list<int64_t> params,
               const std::function<void(std::span<const int64_t>)>& onRow);
    const std::string& LastError() const { return _lastError; }

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::filesystem::path _path;
    std::unique_ptr<sqlite3, Closer> _db;
    std::string _lastError;
};

}  // namespace flasko
