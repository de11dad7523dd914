/*
 * Runs SQL on one libpq connection and turns failures into StoreError. Run prepares a statement
 * the first time it sees its text, then executes it with text-format parameters and copies the
 * rows out. Exec serves the fixed commands that take no parameters, such as those that open and
 * commit a transaction.
 */
#include "PostgresConnection.h"

#include <memory>

#include "Store.h"

namespace flasko::server {

namespace {

// PostgreSQL's built-in type OID for int8.
constexpr Oid kInt8 = 20;

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// libpq ends its messages with a newline, which is trimmed here. A null connection means
// PQconnectdb could not allocate one.
std::string Reason(PGconn* c) {
    std::string reason = c ? PQerrorMessage(c) : "out of memory";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    return reason;
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) : _connection(PQconnectdb(url.c_str())) {
    if (PQstatus(_connection) != CONNECTION_OK) {
        // libpq's message names host and port, never the password.
        const std::string reason = Reason(_connection);
        // The destructor does not run when a constructor throws, so the connection is released by
        // hand, after its message has been copied.
        PQfinish(_connection);
        _connection = nullptr;
        throw StoreError("cannot connect to PostgreSQL: " + reason);
    }
    Exec("SET client_min_messages TO WARNING");
}

PostgresConnection::~PostgresConnection() {
    PQfinish(_connection);
}

void PostgresConnection::Exec(const char* sql) {
    Result r(PQexec(_connection, sql));
    // A null result reads as a fatal error. Tuples are accepted too because LockSchema runs a
    // SELECT.
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError("PostgreSQL: " + Reason(_connection));
}

SqlResult PostgresConnection::Run(std::string_view sql, std::span<const SqlParam> params) {
    const std::string text(sql);
    auto found = _prepared.find(text);
    if (found == _prepared.end()) {
        std::string name = "s";
        // Names run s0, s1 and so on. An entry is added only after a successful prepare, so a
        // failed one leaves its name free.
        name += std::to_string(_prepared.size());
        std::vector<Oid> types;
        // Type 0 lets the server infer the type. Later runs of the same SQL keep the types chosen
        // here.
        for (const SqlParam& p : params)
            types.push_back(std::holds_alternative<int64_t>(p) ? kInt8 : 0);
        Result r(
            PQprepare(_connection, name.c_str(), text.c_str(), static_cast<int>(types.size()), types.data()));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            throw StoreError("PostgreSQL: " + Reason(_connection));
        found = _prepared.emplace(text, name).first;
    }
    // values points into texts and params. texts has its full size from the start, because growing
    // it could move the strings and leave dangling pointers. An entry left nullptr is sent as SQL
    // NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
        if (const auto* n = std::get_if<int64_t>(&params[i])) {
            texts[i] = std::to_string(*n);
            values[i] = texts[i].c_str();
        } else if (const auto* s = std::get_if<std::string>(&params[i])) {
            values[i] = s->c_str();
        }
    }
    Result r(PQexecPrepared(_connection, found->second.c_str(), static_cast<int>(values.size()),
                            values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError("PostgreSQL: " + Reason(_connection));
    SqlResult result;
    const int rows = PQntuples(r.get()), columns = PQnfields(r.get());
    result.rows.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        SqlRow row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(r.get(), i, c)) {
                row.emplace_back();
            } else {
                row.emplace_back(
                    std::string(PQgetvalue(r.get(), i, c), static_cast<size_t>(PQgetlength(r.get(), i, c))));
            }
        }
        result.rows.push_back(std::move(row));
    }
    const char* affected = PQcmdTuples(r.get());
    // PQcmdTuples gives an empty string for commands without a row count, such as CREATE TABLE;
    // that becomes 0.
    result.affected = affected && *affected ? std::stoll(affected) : 0;
    return result;
}

void PostgresConnection::BeginWrite() {
    Exec("BEGIN");
}

void PostgresConnection::Commit() {
    Exec("COMMIT");
}

void PostgresConnection::Rollback() {
    // The result is not checked, so a failed rollback throws nothing.
    Result r(PQexec(_connection, "ROLLBACK"));
}

void PostgresConnection::LockSchema() {
    // The lock lasts until the transaction ends, so call this after BeginWrite; outside a
    // transaction it would be released as soon as the statement finished.
    Exec("SELECT pg_advisory_xact_lock(7302114)");
}

}  // namespace flasko::server
