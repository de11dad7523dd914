// The store on both databases: the same cases, SQLite in a temporary folder and PostgreSQL in a
// fresh database of the test cluster.
#include <atomic>
#include <thread>

#include "OpenStore.h"
#include "support/PostgresCluster.h"
#include "support/TestFolders.h"

namespace flasko::server {
namespace {

class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            _database = std::make_unique<test::TestDatabase>();
            FLASKO_REQUIRE_POSTGRES(_database->Url());
        }
        store = Open();
    }

    std::unique_ptr<Store> Open() {
        StoreLocation where;
        where.dataFolder = _folder.Path();
        if (_database) where.databaseUrl = _database->Url();
        where.connections = 4;
        return OpenStore(where);
    }

    test::TempFolder _folder;
    std::unique_ptr<test::TestDatabase> _database;
    std::unique_ptr<Store> store;
};

TEST_P(StoreTest, FeedbackIsStoredOnceAndListedNewestFirst) {
    FeedbackRecord first{0, 0, 100, "digest-a", R"({"a":1})"};
    FeedbackRecord replay{0, 0, 100, "digest-a", R"({"a":1})"};
    FeedbackRecord second{0, 0, 101, "digest-b", R"({"b":"it's \"quoted\"; DROP TABLE feedback;--"})"};
    EXPECT_TRUE(store->AddFeedback(first));
    EXPECT_FALSE(store->AddFeedback(replay));
    EXPECT_TRUE(store->AddFeedback(second));
    const auto all = store->Feedback(10);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].body, second.body);  // stored verbatim: values are bound, never pasted into SQL
    EXPECT_EQ(all[1].id, first.id);
    EXPECT_EQ(all[1].time, 100);
    EXPECT_EQ(store->Feedback(1).size(), 1u);
}

TEST_P(StoreTest, AttributionsAreKept) {
    AttributionRecord r{0, 0, "com.briovelmo.flasko", "uuid_{\"network\":\"x\"}"};
    store->AddAttribution(r);
    const auto all = store->Attributions(10);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].referrer, r.referrer);
    EXPECT_GT(all[0].receivedAt, 0);
}

TEST_P(StoreTest, ConfigValuesAreSetReplacedAndRemoved) {
    store->SetConfigValue("interstitial_ad_scene", "3");
    store->SetConfigValue("adsdk_delay_init_time", "5");
    store->SetConfigValue("interstitial_ad_scene", "4");
    using Values = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(store->ConfigValues(),
              (Values{{"adsdk_delay_init_time", "5"}, {"interstitial_ad_scene", "4"}}));
    EXPECT_TRUE(store->RemoveConfigValue("adsdk_delay_init_time"));
    EXPECT_FALSE(store->RemoveConfigValue("adsdk_delay_init_time"));
    EXPECT_EQ(store->ConfigValues(), (Values{{"interstitial_ad_scene", "4"}}));
}

TEST_P(StoreTest, MessagesComeAfterAnIdInOrder) {
    EXPECT_EQ(store->LatestMessageId(), 0);
    DataMessage a{0, 0, "Upgrade", "https://example.com/a", ""};
    DataMessage b{0, 0, "Daily", "", "Come back"};
    store->AddMessage(a);
    store->AddMessage(b);
    EXPECT_LT(a.id, b.id);
    EXPECT_EQ(store->LatestMessageId(), b.id);
    const auto all = store->MessagesAfter(0, 10);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].params, "https://example.com/a");
    EXPECT_EQ(all[1].notification, "Come back");
    const auto later = store->MessagesAfter(a.id, 10);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].type, "Daily");
}

TEST_P(StoreTest, SessionsShareTheAccountOfOneIdentity) {
    const Session a = store->CreateSession("digest-a", "com.briovelmo.flasko", "android/1.0.0");
    const Session b = store->CreateSession("digest-b", "com.briovelmo.flasko", "android/1.0.0");
    EXPECT_FALSE(store->FindSession("digest-a")->userId);
    EXPECT_FALSE(store->FindSession("unknown"));

    const auto accountA = store->BindSession(a.id, "facebook", "1234");
    const auto accountB = store->BindSession(b.id, "facebook", "1234");
    ASSERT_TRUE(accountA && accountB);
    EXPECT_EQ(*accountA, *accountB);
    const auto apple = store->BindSession(b.id, "apple", "1234");  // same id, another provider
    EXPECT_NE(*apple, *accountA);
    store->BindSession(b.id, "facebook", "1234");

    EXPECT_FALSE(store->FindAccount(*accountA)->data);
    EXPECT_TRUE(store->SetCloudData(*accountA, R"({"VersionCode":0})"));
    EXPECT_EQ(*store->FindAccount(*accountA)->data, R"({"VersionCode":0})");

    store->UnbindSession(a.id);
    EXPECT_FALSE(store->FindSession("digest-a")->userId);
    EXPECT_EQ(*store->FindSession("digest-b")->userId, *accountA);
    EXPECT_FALSE(store->BindSession(999999, "facebook", "1234"));
}

TEST_P(StoreTest, DeletingAnAccountRemovesItsCloudCopyAndEverySessionBoundToIt) {
    const Session a = store->CreateSession("digest-a", "p", "android/1");
    const Session b = store->CreateSession("digest-b", "p", "android/1");
    const Session other = store->CreateSession("digest-c", "p", "android/1");
    const int64_t account = *store->BindSession(a.id, "apple", "000111.abc.2222");
    store->BindSession(b.id, "apple", "000111.abc.2222");
    store->BindSession(other.id, "apple", "someone-else");
    store->SetCloudData(account, "{}");

    store->DeleteAccount(account);
    EXPECT_FALSE(store->FindAccount(account));
    EXPECT_FALSE(store->FindSession("digest-a"));
    EXPECT_FALSE(store->FindSession("digest-b"));
    EXPECT_TRUE(store->FindSession("digest-c"));
    EXPECT_FALSE(store->SetCloudData(account, "{}"));

    // Binding the same identity again makes a new, empty account.
    const Session again = store->CreateSession("digest-d", "p", "android/1");
    const int64_t fresh = *store->BindSession(again.id, "apple", "000111.abc.2222");
    EXPECT_NE(fresh, account);
    EXPECT_FALSE(store->FindAccount(fresh)->data);

    store->DeleteSession(other.id);
    EXPECT_FALSE(store->FindSession("digest-c"));
}

TEST_P(StoreTest, IdentitiesAreUniqueByEmailDigest) {
    IdentityRecord first{0, "email-digest", "pbkdf2-sha256$1$00$00", "1000000000000001", "000123.aa.1234"};
    IdentityRecord same{0, "email-digest", "other", "1000000000000002", "000123.bb.1234"};
    EXPECT_TRUE(store->AddIdentity(first));
    EXPECT_FALSE(store->AddIdentity(same));
    const auto found = store->FindIdentity("email-digest");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->passwordHash, first.passwordHash);
    EXPECT_EQ(found->facebookUserId, "1000000000000001");
    EXPECT_FALSE(store->FindIdentity("nobody"));
}

TEST_P(StoreTest, ASettingKeepsItsFirstValueAcrossStores) {
    EXPECT_EQ(store->SettingOrInsert("identity_key", "first"), "first");
    std::unique_ptr<Store> second = Open();  // another process on the same database
    EXPECT_EQ(second->SettingOrInsert("identity_key", "second"), "first");
}

// Many threads over two stores on one database (two server processes): every write lands once.
TEST_P(StoreTest, ConcurrentWritersFromTwoStoresLoseNothing) {
    std::unique_ptr<Store> second = Open();
    const Session s = store->CreateSession("shared", "p", "android/1");
    constexpr int kThreads = 8, kEach = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Store& use = t % 2 ? *store : *second;
            for (int i = 0; i < kEach; ++i) {
                try {
                    FeedbackRecord f{0, 0, i, "d-" + std::to_string(t) + "-" + std::to_string(i), "{}"};
                    if (!use.AddFeedback(f)) ++failures;
                    const auto account = use.BindSession(s.id, "facebook", "u" + std::to_string(i % 3));
                    if (!account || !use.SetCloudData(*account, "{\"n\":" + std::to_string(i) + "}"))
                        ++failures;
                } catch (const StoreError&) {
                    ++failures;
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(store->Feedback(1000).size(), static_cast<size_t>(kThreads * kEach));
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& tested) { return tested.param; });

TEST(OpenStoreTest, RefusesAnAddressThatIsNotPostgresAndHidesPasswords) {
    StoreLocation where;
    where.databaseUrl = "mysql://user:secret@host/db";
    try {
        OpenStore(where);
        FAIL() << "opened";
    } catch (const StoreError& e) {
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos);
    }
    EXPECT_EQ(RedactedUrl("postgresql://flasko:pw@127.0.0.1:5432/db"),
              "postgresql://flasko:***@127.0.0.1:5432/db");
    EXPECT_EQ(RedactedUrl("postgresql://flasko@127.0.0.1:5432/db"), "postgresql://flasko@127.0.0.1:5432/db");
}

}  // namespace
}  // namespace flasko::server
