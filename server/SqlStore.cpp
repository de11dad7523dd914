/*
 * Turns store operations into SQL on pooled connections. The constructor makes the schema, so
 * later operations can count on the tables. Each operation hands a lambda to Read or Write, which
 * borrows a connection for the length of the call; Write also wraps the lambda in a transaction.
 * Values go in as bound parameters and come back as text, which Int and Text convert. Columns are
 * read by position, so a SELECT list and the record built from it must change together.
 */
#include "SqlStore.h"

#include <ctime>
#include <initializer_list>

namespace flasko::server {

namespace {

// Unix time in whole seconds, the unit of the time columns filled here.
int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

// Lets callers write parameters as a braced list. The span points into that list, which lives
// until the call's full expression ends, so a connection must not keep it after Run returns.
SqlResult Run(SqlConnection& c, std::string_view sql, std::initializer_list<SqlParam> params = {}) {
    return c.Run(sql, std::span<const SqlParam>(params.begin(), params.size()));
}

// NULL reads as 0; text that does not start with a number makes stoll throw.
int64_t Int(const SqlValue& v) {
    return v ? std::stoll(*v) : 0;
}
// NULL and the empty string come out alike, so a caller that must tell them apart uses the
// SqlValue itself.
std::string Text(const SqlValue& v) {
    return v ? *v : std::string();
}

// Adds what is missing and leaves existing tables as they are: a column changed here does not
// reach a database that already has the table. Order matters, since sessions refers to accounts
// and the index refers to sessions.
void MakeSchema(SqlConnection& c) {
    const std::string id = std::string("id ") + std::string(c.AutoIdColumn());
    const std::string tables[] = {
        "CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS feedback (" + id +
            ", received_at BIGINT NOT NULL, body_time BIGINT NOT NULL, body_digest TEXT NOT NULL UNIQUE,"
            " body TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS attribution (" + id +
            ", received_at BIGINT NOT NULL, package_name TEXT NOT NULL, referrer TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS remote_config (name TEXT PRIMARY KEY, value TEXT NOT NULL,"
        " updated_at BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS messages (" + id +
            ", created_at BIGINT NOT NULL, kind TEXT NOT NULL, params TEXT NOT NULL, notification TEXT NOT "
            "NULL)",
        "CREATE TABLE IF NOT EXISTS accounts (" + id +
            ", provider TEXT NOT NULL, provider_uid TEXT NOT NULL, data TEXT, data_updated_at BIGINT,"
            " created_at BIGINT NOT NULL, UNIQUE (provider, provider_uid))",
        "CREATE TABLE IF NOT EXISTS sessions (" + id +
            ", token_digest TEXT NOT NULL UNIQUE, package_name TEXT NOT NULL, client TEXT NOT NULL,"
            " account_id BIGINT REFERENCES accounts(id) ON DELETE CASCADE, created_at BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS sessions_account ON sessions (account_id)",
        "CREATE TABLE IF NOT EXISTS identities (" + id +
            ", email_digest TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL, facebook_uid TEXT NOT NULL "
            "UNIQUE,"
            " apple_uid TEXT NOT NULL UNIQUE, created_at BIGINT NOT NULL)",
    };
    // One transaction covers the whole schema, so a failure halfway leaves none of the new tables.
    // The schema lock is taken inside it, before the first CREATE.
    c.BeginWrite();
    try {
        c.LockSchema();
        for (const std::string& sql : tables)
            c.Run(sql, {});
        c.Commit();
    } catch (...) {
        c.Rollback();
        throw;
    }
}

// Expects the columns id, package_name, client, account_id in this order. A NULL account leaves
// userId empty instead of turning it into account 0.
Session SessionOf(const SqlRow& row) {
    Session s;
    s.id = Int(row[0]);
    s.packageName = Text(row[1]);
    s.client = Text(row[2]);
    if (row[3]) s.userId = Int(row[3]);
    return s;
}

}  // namespace

// Runs the work in a write transaction and commits before handing back its result, so a caller
// that gets a value knows it is stored. An exception from the work or from Commit leads to
// Rollback and then travels on; a connection must therefore accept Rollback after a failed Commit.
// BeginWrite stands outside the try block because its failure leaves no transaction to undo. The
// deduced return type requires this definition to come before its users.
template <class F>
auto SqlStore::Write(F&& work) {
    ConnectionPool::Lease c = _pool.Acquire();
    c->BeginWrite();
    try {
        // A void result cannot be kept in a variable across Commit, so it needs its own branch.
        if constexpr (std::is_void_v<decltype(work(*c))>) {
            work(*c);
            c->Commit();
        } else {
            auto result = work(*c);
            c->Commit();
            return result;
        }
    } catch (...) {
        c->Rollback();
        throw;
    }
}

// Opens no transaction, so two statements in one piece of work could see different states of the
// database. The readers below each use a single statement.
template <class F>
auto SqlStore::Read(F&& work) {
    ConnectionPool::Lease c = _pool.Acquire();
    return work(*c);
}

// The lease ends with the constructor and gives the connection back to the pool. If the schema
// cannot be made, construction fails.
SqlStore::SqlStore(ConnectionPool::Factory factory, size_t connections)
    : _pool(std::move(factory), connections) {
    ConnectionPool::Lease c = _pool.Acquire();
    MakeSchema(*c);
}

// The first writer wins. If one process offers "a" and another then offers "b", the second INSERT
// does nothing and both get "a" from the SELECT. The row is certain to exist by then, so at(0)
// finds it.
std::string SqlStore::SettingOrInsert(const std::string& key, const std::string& value) {
    return Write([&](SqlConnection& c) {
        Run(c, "INSERT INTO settings (name, value) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING",
            {key, value});
        return Text(Run(c, "SELECT value FROM settings WHERE name = $1", {key}).rows.at(0).at(0));
    });
}

bool SqlStore::AddFeedback(FeedbackRecord& r) {
    // Zero means the caller gave no time; it is filled in on the caller's record too.
    if (r.receivedAt == 0) r.receivedAt = Now();
    return Write([&](SqlConnection& c) {
        SqlResult result =
            Run(c,
                "INSERT INTO feedback (received_at, body_time, body_digest, body) VALUES ($1, $2, $3, $4)"
                " ON CONFLICT (body_digest) DO NOTHING RETURNING id",
                {r.receivedAt, r.time, r.bodyDigest, r.body});
        // RETURNING gives no row when the conflict clause skipped the insert, so an empty result
        // means the digest was already there. The record's id then stays unchanged.
        if (result.rows.empty()) return false;
        r.id = Int(result.rows[0][0]);
        return true;
    });
}

// Newest first: with ids 1 to 5 and a limit of 2 it returns 5 and 4.
std::vector<FeedbackRecord> SqlStore::Feedback(int limit) {
    return Read([&](SqlConnection& c) {
        std::vector<FeedbackRecord> out;
        for (const SqlRow& row : Run(c,
                                     "SELECT id, received_at, body_time, body_digest, body FROM feedback"
                                     " ORDER BY id DESC LIMIT $1",
                                     {int64_t{limit}})
                                     .rows)
            out.push_back({Int(row[0]), Int(row[1]), Int(row[2]), Text(row[3]), Text(row[4])});
        return out;
    });
}

// Fills in a zero time and writes the new row's id back into the caller's record.
void SqlStore::AddAttribution(AttributionRecord& r) {
    if (r.receivedAt == 0) r.receivedAt = Now();
    Write([&](SqlConnection& c) {
        r.id = Int(Run(c,
                       "INSERT INTO attribution (received_at, package_name, referrer) VALUES ($1, $2, $3) "
                       "RETURNING id",
                       {r.receivedAt, r.packageName, r.referrer})
                       .rows.at(0)
                       .at(0));
    });
}

std::vector<AttributionRecord> SqlStore::Attributions(int limit) {
    return Read([&](SqlConnection& c) {
        std::vector<AttributionRecord> out;
        for (const SqlRow& row : Run(c,
                                     "SELECT id, received_at, package_name, referrer FROM attribution"
                                     " ORDER BY id DESC LIMIT $1",
                                     {int64_t{limit}})
                                     .rows)
            out.push_back({Int(row[0]), Int(row[1]), Text(row[2]), Text(row[3])});
        return out;
    });
}

// Inserts or overwrites in one statement; "excluded" is the row that the INSERT proposed. The
// update time moves even when the value stays the same.
void SqlStore::SetConfigValue(const std::string& key, const std::string& value) {
    Write([&](SqlConnection& c) {
        Run(c,
            "INSERT INTO remote_config (name, value, updated_at) VALUES ($1, $2, $3)"
            " ON CONFLICT (name) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
            {key, value, Now()});
    });
}

// True when a row was deleted, false when the key was not there.
bool SqlStore::RemoveConfigValue(const std::string& key) {
    return Write([&](SqlConnection& c) {
        return Run(c, "DELETE FROM remote_config WHERE name = $1", {key}).affected > 0;
    });
}

std::vector<std::pair<std::string, std::string>> SqlStore::ConfigValues() {
    return Read([&](SqlConnection& c) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const SqlRow& row : Run(c, "SELECT name, value FROM remote_config ORDER BY name").rows)
            out.emplace_back(Text(row[0]), Text(row[1]));
        return out;
    });
}

// Works like AddAttribution: the caller's record receives the time, if it was zero, and the id
// that MessagesAfter later compares.
void SqlStore::AddMessage(DataMessage& m) {
    if (m.createdAt == 0) m.createdAt = Now();
    Write([&](SqlConnection& c) {
        m.id = Int(Run(c,
                       "INSERT INTO messages (created_at, kind, params, notification) VALUES ($1, $2, $3, $4)"
                       " RETURNING id",
                       {m.createdAt, m.type, m.params, m.notification})
                       .rows.at(0)
                       .at(0));
    });
}

// The comparison is strict, so a caller can pass the last id it got. With ids 5 to 8, a limit of 2
// and afterId 5 it returns 6 and 7; passing 7 next returns 8.
std::vector<DataMessage> SqlStore::MessagesAfter(int64_t afterId, int limit) {
    return Read([&](SqlConnection& c) {
        std::vector<DataMessage> out;
        for (const SqlRow& row :
             Run(c,
                 "SELECT id, created_at, kind, params, notification FROM messages WHERE id > $1"
                 " ORDER BY id LIMIT $2",
                 {afterId, int64_t{limit}})
                 .rows)
            out.push_back({Int(row[0]), Int(row[1]), Text(row[2]), Text(row[3]), Text(row[4])});
        return out;
    });
}

// MAX over an empty table is NULL, which COALESCE turns into 0, a starting point below the
// generated ids.
int64_t SqlStore::LatestMessageId() {
    return Read([&](SqlConnection& c) {
        return Int(Run(c, "SELECT COALESCE(MAX(id), 0) FROM messages").rows.at(0).at(0));
    });
}

// The account column is left out and so starts as NULL, matching the empty userId returned. A
// token digest already in use breaks the UNIQUE rule and throws.
Session SqlStore::CreateSession(const std::string& tokenDigest, const std::string& packageName,
                                const std::string& client) {
    return Write([&](SqlConnection& c) {
        Session s;
        s.id = Int(Run(c,
                       "INSERT INTO sessions (token_digest, package_name, client, created_at) VALUES ($1, "
                       "$2, $3, $4)"
                       " RETURNING id",
                       {tokenDigest, packageName, client, Now()})
                       .rows.at(0)
                       .at(0));
        s.packageName = packageName;
        s.client = client;
        return s;
    });
}

std::optional<Session> SqlStore::FindSession(const std::string& tokenDigest) {
    return Read([&](SqlConnection& c) -> std::optional<Session> {
        SqlResult r =
            Run(c, "SELECT id, package_name, client, account_id FROM sessions WHERE token_digest = $1",
                {tokenDigest});
        if (r.rows.empty()) return std::nullopt;
        return SessionOf(r.rows[0]);
    });
}

// Inserting first and selecting afterwards yields the id for both a new and a known identity, so
// two sessions with the same provider and user id share one account. A session bound elsewhere
// moves to this account.
std::optional<int64_t> SqlStore::BindSession(int64_t sessionId, const std::string& provider,
                                             const std::string& providerUserId) {
    return Write([&](SqlConnection& c) -> std::optional<int64_t> {
        Run(c,
            "INSERT INTO accounts (provider, provider_uid, created_at) VALUES ($1, $2, $3)"
            " ON CONFLICT (provider, provider_uid) DO NOTHING",
            {provider, providerUserId, Now()});
        const int64_t account =
            Int(Run(c, "SELECT id FROM accounts WHERE provider = $1 AND provider_uid = $2",
                    {provider, providerUserId})
                    .rows.at(0)
                    .at(0));
        // No row changed means the session does not exist. Returning nothing is not an exception,
        // so Write still commits the account row made above.
        if (Run(c, "UPDATE sessions SET account_id = $1 WHERE id = $2", {account, sessionId}).affected == 0)
            return std::nullopt;
        return account;
    });
}

// Clears the link alone; the account and its cloud data stay.
void SqlStore::UnbindSession(int64_t sessionId) {
    Write([&](SqlConnection& c) {
        Run(c, "UPDATE sessions SET account_id = NULL WHERE id = $1", {sessionId});
    });
}

std::optional<Account> SqlStore::FindAccount(int64_t accountId) {
    return Read([&](SqlConnection& c) -> std::optional<Account> {
        SqlResult r =
            Run(c, "SELECT id, provider, provider_uid, data FROM accounts WHERE id = $1", {accountId});
        if (r.rows.empty()) return std::nullopt;
        const SqlRow& row = r.rows[0];
        // The data goes in as the raw SqlValue, so an account that has no copy yet differs from
        // one holding an empty copy.
        return Account{Int(row[0]), Text(row[1]), Text(row[2]), row[3]};
    });
}

// Replaces the whole copy; the last writer wins.
bool SqlStore::SetCloudData(int64_t accountId, const std::string& data) {
    return Write([&](SqlConnection& c) {
        return Run(c, "UPDATE accounts SET data = $1, data_updated_at = $2 WHERE id = $3",
                   {data, Now(), accountId})
                   .affected > 0;
    });
}

// Sessions go first, so no row refers to the account when it is deleted; both deletes commit
// together.
void SqlStore::DeleteAccount(int64_t accountId) {
    Write([&](SqlConnection& c) {
        Run(c, "DELETE FROM sessions WHERE account_id = $1", {accountId});
        Run(c, "DELETE FROM accounts WHERE id = $1", {accountId});
    });
}

void SqlStore::DeleteSession(int64_t sessionId) {
    Write([&](SqlConnection& c) { Run(c, "DELETE FROM sessions WHERE id = $1", {sessionId}); });
}

// The conflict clause covers the e-mail digest alone. A Facebook or Apple id that is already taken
// breaks its own UNIQUE rule and throws instead of returning false.
bool SqlStore::AddIdentity(IdentityRecord& r) {
    return Write([&](SqlConnection& c) {
        SqlResult result =
            Run(c,
                "INSERT INTO identities (email_digest, password_hash, facebook_uid, apple_uid, created_at)"
                " VALUES ($1, $2, $3, $4, $5) ON CONFLICT (email_digest) DO NOTHING RETURNING id",
                {r.emailDigest, r.passwordHash, r.facebookUserId, r.appleUserId, Now()});
        if (result.rows.empty()) return false;
        r.id = Int(result.rows[0][0]);
        return true;
    });
}

std::optional<IdentityRecord> SqlStore::FindIdentity(const std::string& emailDigest) {
    return Read([&](SqlConnection& c) -> std::optional<IdentityRecord> {
        SqlResult r = Run(c,
                          "SELECT id, email_digest, password_hash, facebook_uid, apple_uid FROM identities"
                          " WHERE email_digest = $1",
                          {emailDigest});
        if (r.rows.empty()) return std::nullopt;
        const SqlRow& row = r.rows[0];
        return IdentityRecord{Int(row[0]), Text(row[1]), Text(row[2]), Text(row[3]), Text(row[4])};
    });
}

}  // namespace flasko::server
