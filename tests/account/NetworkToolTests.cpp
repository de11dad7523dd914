// NetworkTool against the real server: the reply rules, what goes on the wire, what is refused
// before sending, and what never reaches the log.
#include <nlohmann/json.hpp>

#include "account/NetworkTool.h"
#include "support/Awaited.h"
#include "support/LiveServer.h"

namespace flasko {
namespace {

struct ToolTokenRecord : NetworkTool::ResponseData {
    std::string token;
    int id = 0;
    void Read(const nlohmann::json& body) override {
        NetworkTool::Field(body, "token", token);
        NetworkTool::Field(body, "id", id);
    }
};

struct EchoRecord : NetworkTool::ResponseData {
    nlohmann::json echo;
    void Read(const nlohmann::json& body) override { echo = body; }
};

using NetworkToolTest = test::LiveServerTest;

std::optional<ToolTokenRecord> Get(const std::string& url) {
    test::Awaited<std::optional<ToolTokenRecord>> reply;
    NetworkTool::SendGetRequest<ToolTokenRecord>(url, reply.Callback());
    EXPECT_TRUE(reply.Wait()) << url;
    return reply.Value();
}

TEST_F(NetworkToolTest, RepliesFollowTheNullEmptyAndDoneRule) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        bool record;
        bool result;
        std::string token;
    };
    const Case cases[] = {
        {"null", 200, "null", true, true, ""},
        {"empty", 200, "", true, true, ""},
        {"plain DONE", 200, "DONE", true, true, ""},
        {"DONE inside a text", 200, "upload DONE.", true, true, ""},
        {"DONE inside JSON fields", 200, R"({"token":"abc","msg":"DONE"})", true, true, ""},
        {"fields", 200, R"({"token":"abc","id":7,"extra":[1]})", true, true, "abc"},
        {"created", 201, R"({"token":"new"})", true, true, "new"},
        {"not found", 404, R"({"token":"abc"})", true, false, ""},
        {"server error", 500, "", true, false, ""},
        {"not JSON", 200, "<html>", false, false, ""},
        {"a JSON list", 200, "[1,2]", false, false, ""},
        {"a field of the wrong type", 200, R"({"id":"seven"})", false, false, ""},
    };
    for (const Case& c : cases) {
        const std::optional<ToolTokenRecord> r = Get(Reply(c.status, c.body));
        ASSERT_EQ(r.has_value(), c.record) << c.what;
        if (!r) continue;
        EXPECT_EQ(r->code, c.status) << c.what;
        EXPECT_EQ(r->result, c.result) << c.what;
        EXPECT_EQ(r->token, c.token) << c.what;
    }
}

TEST_F(NetworkToolTest, TransferErrorsGiveNoRecord) {
    test::CapturedLog log;
    EXPECT_FALSE(Get(Unreachable()));
    EXPECT_FALSE(Get("http://127.0.0.1:" + std::to_string(Server().Port()) + "/health"))
        << "plain http is never sent";
    EXPECT_EQ(log.With("Network Debug————Request Failed：").size(), 2u);
}

TEST_F(NetworkToolTest, SendsEachVerbWithItsHeadersAndNoAcceptList) {
    const NetworkTool::Headers headers{{"X-CLIENT", "android/1.0.0"}, {"X-SNB-SESSION-TOKEN", "t0"}};
    FormBody form;
    form.fields = {{"uid", "12 34"}, {"name", "a&b"}};

    test::Awaited<std::optional<EchoRecord>> post, get, del;
    NetworkTool::SendPostRequest<EchoRecord>(Url("test/echo"), RequestParam(form), post.Callback(), headers);
    NetworkTool::SendGetRequest<EchoRecord>(Url("test/echo"), get.Callback(), headers);
    NetworkTool::SendDeleteRequest<EchoRecord>(Url("test/echo"), del.Callback(), headers);
    ASSERT_TRUE(post.Wait() && get.Wait() && del.Wait());

    const nlohmann::json& p = post.Value()->echo;
    EXPECT_EQ(p["method"], "POST");
    EXPECT_EQ(p["body"], "uid=12%2034&name=a%26b");
    EXPECT_EQ(p["headers"]["Content-Type"], "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(p["headers"]["X-CLIENT"], "android/1.0.0");
    EXPECT_EQ(p["headers"]["X-SNB-SESSION-TOKEN"], "t0");
    EXPECT_FALSE(p["headers"].contains("Accept"));
    EXPECT_EQ(get.Value()->echo["method"], "GET");
    EXPECT_EQ(del.Value()->echo["method"], "DELETE");
    EXPECT_EQ(get.Value()->echo["headers"]["X-CLIENT"], "android/1.0.0");
}

TEST_F(NetworkToolTest, JsonBodiesGoAsJson) {
    test::Awaited<std::optional<EchoRecord>> text, map;
    NetworkTool::SendPostRequest<EchoRecord>(Url("test/echo"), RequestParam(std::string(R"({"a":1})")),
                                             text.Callback());
    ObjectMap object;
    object["b"] = 2;
    object["a"] = "x";
    NetworkTool::SendPostRequest<EchoRecord>(Url("test/echo"), RequestParam(object), map.Callback());
    ASSERT_TRUE(text.Wait() && map.Wait());
    EXPECT_EQ(text.Value()->echo["body"], R"({"a":1})");
    EXPECT_EQ(text.Value()->echo["headers"]["Content-Type"], "application/json; charset=utf-8");
    EXPECT_EQ(map.Value()->echo["body"], R"({"b":2,"a":"x"})");
}

TEST_F(NetworkToolTest, AListAsBodyIsRefusedBeforeSending) {
    test::CapturedLog log;
    int calls = 0;
    NetworkTool::SendPostRequest<EchoRecord>(Url("test/echo"), RequestParam(std::vector<int>{1, 2}),
                                             [&calls](std::optional<EchoRecord>) { ++calls; });
    EXPECT_EQ(HttpClient::InFlight(), 0u);
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(log.With("Network Debug————invalid Param,type：").size(), 1u);
    EXPECT_NE(log.With("invalid Param")[0].find("vector"), std::string::npos);
    EXPECT_TRUE(log.With("Send Post Request").empty());
}

TEST_F(NetworkToolTest, TokensInRepliesNeverReachTheLog) {
    test::CapturedLog log;
    const auto r = Get(Reply(200, R"({"token":"c0ffee1234secret","id":3})"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->token, "c0ffee1234secret");
    // (The test's own address carries the token in its query; the reply's log line must not.)
    const auto success = log.With("Request Success");
    ASSERT_EQ(success.size(), 1u);
    EXPECT_EQ(success[0].find("c0ffee1234secret"), std::string::npos) << success[0];
    EXPECT_NE(success[0].find(R"("token":"***")"), std::string::npos) << success[0];
}

// Certificates are always checked: a server whose CA is not trusted, or whose certificate does
// not name the address, gives no record.
TEST_F(NetworkToolTest, UntrustedOrMisnamedServersAreRefused) {
    test::TempFolder other;
    test::ServerProcess::Options onAnotherAddress;
    onAnotherAddress.bind = "127.0.0.2";
    test::ServerProcess misnamed(other.Path() / "misnamed", onAnotherAddress);
    // Connections the suite's earlier tests left in the pool were checked under its CA: drop them,
    // so every request here makes a new connection under the CA it is given.
    HttpClient::Shutdown();
    HttpClient::Reopen();
    HttpClient::SetExtraCaFile(misnamed.CaFile());
    EXPECT_FALSE(Get(misnamed.Root() + "health")) << "the certificate does not name 127.0.0.2";
    EXPECT_FALSE(Get(Url("health"))) << "the suite's server is signed by another CA";
    HttpClient::SetExtraCaFile({});
    EXPECT_FALSE(Get(Url("health"))) << "the system's CAs alone do not trust it";
    HttpClient::SetExtraCaFile(Server().CaFile());
    EXPECT_TRUE(Get(Url("health")));
}

}  // namespace
}  // namespace flasko
