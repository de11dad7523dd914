#pragma once
// The store over SQL: one schema and one set of statements for SQLite and PostgreSQL, run on
// connections borrowed from a pool. Writes run in transactions that take the write lock first.
#include <memory>

#include "ConnectionPool.h"
#include "Store.h"

namespace flasko::server {

class SqlStore : public Store {
public:
    // Makes the tables that are missing.
    SqlStore(ConnectionPool::Factory factory, size_t connections);

    std::string SettingOrInsert(const std::string& key, const std::string& value) override;

    bool AddFeedback(FeedbackRecord& record) override;
    std::vector<FeedbackRecord> Feedback(int limit) override;
    void AddAttribution(AttributionRecord& record) override;
    std::vector<AttributionRecord> Attributions(int limit) override;

    void SetConfigValue(const std::string& key, const std::string& value) override;
    bool RemoveConfigValue(const std::string& key) override;
    std::vector<std::pair<std::string, std::string>> ConfigValues() override;

    void AddMessage(DataMessage& message) override;
    std::vector<DataMessage> MessagesAfter(int64_t afterId, int limit) override;
    int64_t LatestMessageId() override;

    Session CreateSession(const std::string& tokenDigest, const std::string& packageName,
                          const std::string& client) override;
    std::optional<Session> FindSession(const std::string& tokenDigest) override;
    std::optional<int64_t> BindSession(int64_t sessionId, const std::string& provider,
                                       const std::string& providerUserId) override;
    void UnbindSession(int64_t sessionId) override;
    std::optional<Account> FindAccount(int64_t accountId) override;
    bool SetCloudData(int64_t accountId, const std::string& data) override;
    void DeleteAccount(int64_t accountId) override;
    void DeleteSession(int64_t sessionId) override;

    bool AddIdentity(IdentityRecord& record) override;
    std::optional<IdentityRecord> FindIdentity(const std::string& emailDigest) override;

private:
    template <class F>
    auto Write(F&& work);
    template <class F>
    auto Read(F&& work);

    ConnectionPool _pool;
};

}  // namespace flasko::server
