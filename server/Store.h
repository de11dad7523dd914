#pragma once
// What the server keeps, whatever holds it: feedback, attribution reports, remote-config values,
// data messages, account sessions with their cloud copies, and the identity service's accounts.
// Every operation is safe to call from many threads at once, and from several server processes
// on one database. Failures of the database throw StoreError.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace flasko::server {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FeedbackRecord {
    int64_t id = 0;
    int64_t receivedAt = 0;  // Unix seconds
    int64_t time = 0;        // the body's own "time"
    std::string bodyDigest;  // SHA-256 of the body: a replay carries the same one
    std::string body;        // the JSON text as received
};

struct AttributionRecord {
    int64_t id = 0;
    int64_t receivedAt = 0;
    std::string packageName;
    std::string referrer;
};

struct DataMessage {
    int64_t id = 0;
    int64_t createdAt = 0;
    std::string type;
    std::string params;
    std::string notification;  // empty: a data-only message
};

// One installation's anonymous token. Only the token's SHA-256 is stored.
struct Session {
    int64_t id = 0;
    std::string packageName;
    std::string client;             // the X-CLIENT header at registration
    std::optional<int64_t> userId;  // the bound account, if any
};

// A bound account: one per provider identity, holding the one cloud copy.
struct Account {
    int64_t id = 0;
    std::string provider;  // "facebook" or "apple"
    std::string providerUserId;
    std::optional<std::string> data;
};

// An account of the identity service. The e-mail is kept only as its digest.
struct IdentityRecord {
    int64_t id = 0;
    std::string emailDigest;
    std::string passwordHash;  // "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
    std::string facebookUserId;
    std::string appleUserId;
};

class Store {
public:
    virtual ~Store() = default;

    // Settings shared by every process on this database (the identity-token key): the stored value,
    // or `value` stored now when there was none.
    virtual std::string SettingOrInsert(const std::string& key, const std::string& value) = 0;

    // False when a feedback with the same body digest is already stored (a replay).
    virtual bool AddFeedback(FeedbackRecord& record) = 0;
    virtual std::vector<FeedbackRecord> Feedback(int limit) = 0;
    virtual void AddAttribution(AttributionRecord& record) = 0;
    virtual std::vector<AttributionRecord> Attributions(int limit) = 0;

    virtual void SetConfigValue(const std::string& key, const std::string& value) = 0;
    virtual bool RemoveConfigValue(const std::string& key) = 0;
    // Sorted by key.
    virtual std::vector<std::pair<std::string, std::string>> ConfigValues() = 0;

    virtual void AddMessage(DataMessage& message) = 0;
    // The messages with an id above `afterId`, oldest first, at most `limit`.
    virtual std::vector<DataMessage> MessagesAfter(int64_t afterId, int limit) = 0;
    virtual int64_t LatestMessageId() = 0;

    virtual Session CreateSession(const std::string& tokenDigest, const std::string& packageName,
                                  const std::string& client) = 0;
    virtual std::optional<Session> FindSession(const std::string& tokenDigest) = 0;
    // Binds the session to the account of that identity, making the account on first use; returns
    // the account id, or nothing when the session is gone.
    virtual std::optional<int64_t> BindSession(int64_t sessionId, const std::string& provider,
                                               const std::string& providerUserId) = 0;
    virtual void UnbindSession(int64_t sessionId) = 0;
    virtual std::optional<Account> FindAccount(int64_t accountId) = 0;
    // False when the account is gone.
    virtual bool SetCloudData(int64_t accountId, const std::string& data) = 0;
    // Removes the account, its cloud copy and every session bound to it.
    virtual void DeleteAccount(int64_t accountId) = 0;
    virtual void DeleteSession(int64_t sessionId) = 0;

    // False when the e-mail digest is taken.
    virtual bool AddIdentity(IdentityRecord& record) = 0;
    virtual std::optional<IdentityRecord> FindIdentity(const std::string& emailDigest) = 0;
};

}  // namespace flasko::server
