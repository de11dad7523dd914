#pragma once
// A connection to PostgreSQL through libpq. Statements are prepared once per connection and run
// with bound parameters; many server processes may share the database.
#include <libpq-fe.h>

#include <string>
#include <unordered_map>

#include "SqlConnection.h"

namespace flasko::server {

class PostgresConnection : public SqlConnection {
public:
    // `url`: postgresql://user@host:port/database (any libpq connection string).
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;

    SqlResult Run(std::string_view sql, std::span<const SqlParam> params) override;
    void BeginWrite() override;
    void Commit() override;
    void Rollback() override;
    void LockSchema() override;
    std::string_view AutoIdColumn() const override { return "BIGSERIAL PRIMARY KEY"; }
    bool Healthy() const override { return _connection && PQstatus(_connection) == CONNECTION_OK; }

private:
    void Exec(const char* sql);

    PGconn* _connection = nullptr;
    std::unordered_map<std::string, std::string> _prepared;  // SQL -> statement name
};

}  // namespace flasko::server
