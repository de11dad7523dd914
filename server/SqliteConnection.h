#pragma once
// A connection to the server's SQLite file (WAL mode, so readers never wait for the writer).
// Connections of one process share a write lock, so writers queue in order instead of retrying
// on SQLITE_BUSY; other processes on the same file wait through the busy timeout.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "SqlConnection.h"

namespace flasko::server {

class SqliteConnection : public SqlConnection {
public:
    SqliteConnection(const std::filesystem::path& file, std::shared_ptr<std::mutex> writeLock);
    ~SqliteConnection() override;

    SqlResult Run(std::string_view sql, std::span<const SqlParam> params) override;
    void BeginWrite() override;
    void Commit() override;
    void Rollback() override;
    void LockSchema() override {}
    std::string_view AutoIdColumn() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
    bool Healthy() const override { return _db != nullptr; }

private:
    sqlite3_stmt* Prepare(std::string_view sql);
    void Exec(const char* sql);

    sqlite3* _db = nullptr;
    std::shared_ptr<std::mutex> _writeLock;
    std::unique_lock<std::mutex> _writing;
    std::unordered_map<std::string, sqlite3_stmt*> _statements;
};

}  // namespace flasko::server
