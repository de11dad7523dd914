#pragma once
// One connection to a database, as the store uses it: statements with "$1", "$2" ... placeholders
// and bound values (never text pasted into SQL), write transactions, and the one piece of schema
// that differs between the databases. A connection is used by one thread at a time.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace flasko::server {

using SqlParam = std::variant<std::monostate, int64_t, std::string>;  // monostate: NULL
using SqlValue = std::optional<std::string>;                          // nothing: NULL
using SqlRow = std::vector<SqlValue>;

struct SqlResult {
    std::vector<SqlRow> rows;
    int64_t affected = 0;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlResult Run(std::string_view sql, std::span<const SqlParam> params) = 0;
    // A transaction that will write: it takes the write lock at once (no upgrade deadlock later).
    virtual void BeginWrite() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // While the schema is made: keeps other processes from making it at the same time.
    virtual void LockSchema() = 0;
    // The column type of an increasing 64-bit row id.
    virtual std::string_view AutoIdColumn() const = 0;
    // False after the link to the database broke; the pool then drops the connection.
    virtual bool Healthy() const = 0;
};

}  // namespace flasko::server
