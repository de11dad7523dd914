// The account protocol as the server sees it and as the game hears it: each operation's verb,
// address, headers and form fields (kept by the server's recording root), and the plain results
// of the replies the server can give, all delivered on the main thread.
#include <nlohmann/json.hpp>

#include <thread>

#include "account/SyncDataNetWorkTool.h"
#include "support/AccountFixture.h"

namespace flasko {
namespace {

class SyncDataNetWorkToolTest : public test::AccountFixture {
protected:
    // Runs what the replies posted until `done` (the operations deliver on the main thread).
    template <class Pred>
    bool Pump(Pred done, double seconds = 15) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            MainThreadQueue::Instance().Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static std::map<std::string, std::string> Fields(const std::string& body) {
        std::map<std::string, std::string> fields;
        for (size_t start = 0; start < body.size();) {
            const size_t amp = std::min(body.find('&', start), body.size());
            const std::string pair = body.substr(start, amp - start);
            const size_t eq = pair.find('=');
            fields[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
            start = amp + 1;
        }
        return fields;
    }
};

TEST_F(SyncDataNetWorkToolTest, EachOperationSendsItsVerbAddressHeadersAndFields) {
    UseRoot(RecordRoot());
    StatusManager::SetAccountToken(Secret("tok"));
    StatusManager::SetAppleIdToken(Secret("apple-id-token"));
    StatusManager::SetAppleAuthorizationCode(Secret("apple-code"));
    StatusManager::SetFacebookIdentityToken(Secret("fb-id-token"));
    int answered = 0;
    auto count = [&answered](auto&&...) { ++answered; };
    SyncDataNetWorkTool::RequestToken(count);
    ASSERT_TRUE(Pump([&] { return answered == 1; }));
    SyncDataNetWorkTool::BindingToken("apple-user", "Apple", count);
    ASSERT_TRUE(Pump([&] { return answered == 2; }));
    SyncDataNetWorkTool::BindingToken("fb-user", "Facebook", count);
    ASSERT_TRUE(Pump([&] { return answered == 3; }));
    SyncDataNetWorkTool::UnbindAccount(count);
    ASSERT_TRUE(Pump([&] { return answered == 4; }));
    SyncDataNetWorkTool::RequestRemoteData(count);
    ASSERT_TRUE(Pump([&] { return answered == 5; }));
    SyncDataNetWorkTool::SendLocalDataToRemote("fb-user", R"({"VersionCode":0})", count);
    ASSERT_TRUE(Pump([&] { return answered == 6; }));
    SyncDataNetWorkTool::DeleteUser(count);
    ASSERT_TRUE(Pump([&] { return answered == 7; }));

    const auto seen = RecordedRequests();
    ASSERT_EQ(seen.size(), 7u);
    struct Expected {
        const char* method;
        const char* path;
        bool token;
        std::map<std::string, std::string> fields;
    };
    const Expected expected[] = {
        {"POST", "api/user/register", false, {{"package_name", "com.briovelmo.flasko"}}},
        {"POST",
         "api/user/bindApple",
         true,
         {{"uid", "apple-user"},
          {"name", "test"},
          {"identityToken", "apple-id-token"},
          {"authorizationCode", "apple-code"}}},
        {"POST",
         "api/user/bindFacebook",
         true,
         {{"uid", "fb-user"},
          {"name", "test"},
          {"avatar", "test"},
          {"accessToken", "tok"},
          {"identityToken", "fb-id-token"}}},
        {"GET", "api/user/unbind", true, {}},
        {"GET", "api/accountData", true, {}},
        {"POST", "api/accountData/force", true, {{"data", "%7B%22VersionCode%22%3A0%7D"}}},
        {"DELETE", "api/user", true, {}},
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        const nlohmann::json& r = seen[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.path);
        EXPECT_EQ(r["method"], e.method);
        EXPECT_EQ(r["path"], std::string("/test/record/") + e.path);
        EXPECT_EQ(r["headers"].value("X-CLIENT", ""), "android/1.0.0");
        EXPECT_EQ(r["headers"].contains("X-SNB-SESSION-TOKEN"), e.token);
        if (e.token) {
            EXPECT_EQ(r["headers"]["X-SNB-SESSION-TOKEN"], "tok");
        }
        if (e.method == std::string("POST")) {
            EXPECT_EQ(r["headers"].value("Content-Type", ""),
                      "application/x-www-form-urlencoded; charset=utf-8");
            EXPECT_EQ(Fields(r["body"]), e.fields);
        }
    }
}

TEST_F(SyncDataNetWorkToolTest, RepliesBecomePlainResults) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::optional<std::string> token;  // of the token request
        bool ok;                           // of the other requests
        std::string data;
        int third;
    };
    const Case cases[] = {
        {"a token", 200, R"({"token":"abc","data":"{\"VersionCode\":0}"})", "abc", true,
         R"({"VersionCode":0})", 20},
        {"an empty token and data", 200, R"({"token":"","data":""})", "", true, "", 20},
        {"plain DONE", 200, "DONE", "", true, "", 20},
        {"a server error", 500, "", std::nullopt, false, "", 500},
        {"an unknown session", 403, R"({"ret":403})", std::nullopt, false, "", 403},
        {"no JSON", 200, "<html>", std::nullopt, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseRoot(FixedRoot(c.status, c.body));
        int answers = 0;
        std::optional<std::string> token;
        bool success = !c.ok;
        std::string data = "untouched";
        int third = -1;
        std::vector<bool> results;
        SyncDataNetWorkTool::RequestToken([&](std::optional<std::string> t) {
            token = std::move(t);
            ++answers;
        });
        SyncDataNetWorkTool::RequestRemoteData([&](bool s, std::string d, int code) {
            success = s;
            data = std::move(d);
            third = code;
            ++answers;
        });
        auto result = [&](bool r) {
            results.push_back(r);
            ++answers;
        };
        SyncDataNetWorkTool::SendLocalDataToRemote("id", "{}", result);
        SyncDataNetWorkTool::BindingToken("id", "Facebook", result);
        SyncDataNetWorkTool::BindingToken("id", "Apple", result);
        SyncDataNetWorkTool::UnbindAccount(result);
        SyncDataNetWorkTool::DeleteUser(result);
        ASSERT_TRUE(Pump([&] { return answers == 7; }));
        EXPECT_EQ(token, c.token);
        EXPECT_EQ(success, c.ok);
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(third, c.third);
        EXPECT_EQ(results, std::vector<bool>(5, c.ok));
    }
}

TEST_F(SyncDataNetWorkToolTest, ResultsArriveOnlyWhenTheMainThreadRunsThem) {
    UseRoot(FixedRoot(200, "{}"));
    bool heard = false;
    SyncDataNetWorkTool::UnbindAccount([&heard](bool) { heard = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (MainThreadQueue::Instance().Pending() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(heard) << "the reply waits for the main thread";
    MainThreadQueue::Instance().Drain();
    EXPECT_TRUE(heard);
}

}  // namespace
}  // namespace flasko
