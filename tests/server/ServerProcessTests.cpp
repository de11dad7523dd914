// flasko-server as the studio runs it: its first lines, its end on a signal, its command line, and
// the protocol rules every endpoint shares, over real HTTPS on loopback.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "support/PostgresCluster.h"
#include "support/ServerProcess.h"
#include "support/TestFolders.h"

namespace flasko::server {
namespace {

using test::ServerProcess;

// Verification is on and the server's own CA file is what it trusts, so each request through this
// client also proves that the certificate chains to that CA. The 5 s limit is for connecting.
std::unique_ptr<httplib::SSLClient> Client(const ServerProcess& server) {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", server.Port());
    client->set_ca_cert_path(server.CaFile().c_str());
    client->enable_server_certificate_verification(true);
    client->set_connection_timeout(5, 0);
    return client;
}

ServerProcess::Options WithArgs(std::vector<std::string> args) {
    ServerProcess::Options o;
    o.extraArgs = std::move(args);
    return o;
}

ServerProcess::Options OnDatabase(const std::string& url) {
    ServerProcess::Options o;
    o.databaseUrl = url;
    return o;
}

// No reply gives a null value and a body that is not JSON a discarded one, without the parser
// throwing. Neither can match an expected field.
nlohmann::json Json(const httplib::Result& r) {
    return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
}

TEST(ServerProcess, PrintsWhereItListensAndItsCaThenStopsCleanlyOnEitherSignal) {
    for (int sig : {SIGTERM, SIGINT}) {
        // Each signal gets a new folder and a new process. folder is declared first so that the
        // server object is gone before its data folder is.
        test::TempFolder folder;
        ServerProcess server(folder.Path());
        EXPECT_EQ(server.FirstLines()[0],
                  "listening on https://127.0.0.1:" + std::to_string(server.Port()) + "/");
        EXPECT_EQ(server.FirstLines()[1], "ca: " + (folder.Path() / "ca.crt").string());
        auto client = Client(server);
        const auto health = client->Get("/health");
        ASSERT_TRUE(health);
        EXPECT_EQ(Json(health)["msg"], "ok");
        EXPECT_EQ(server.Stop(sig), 0) << "signal " << sig;
    }
}

TEST(ServerProcess, SpeaksOnlyHttps) {
    test::TempFolder folder;
    ServerProcess server(folder.Path());
    httplib::Client plain("127.0.0.1", server.Port());
    plain.set_connection_timeout(2, 0);
    plain.set_read_timeout(2, 0);
    const auto r = plain.Get("/health");
    EXPECT_TRUE(!r || r->status != 200);
    // A client that does not trust the server's CA refuses it.
    httplib::SSLClient untrusting("127.0.0.1", server.Port());
    untrusting.enable_server_certificate_verification(true);
    // The system bundle does not hold this server's CA, so the handshake fails and Get gives no
    // reply.
    untrusting.set_ca_cert_path("/etc/ssl/certs/ca-certificates.crt");
    EXPECT_FALSE(untrusting.Get("/health"));
}

TEST(ServerProcess, EveryErrorIsJsonWithItsReasonAndCrossOriginHeaders) {
    test::TempFolder folder;
    ServerProcess server(folder.Path(), WithArgs({"--origins", "https://play.example,https://beta.example"}));
    auto client = Client(server);
    const auto missing = client->Get("/no/such/thing", {{"Origin", "https://play.example"}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(Json(missing)["ret"], 404);
    // The list given to --origins is not echoed: the header names the one origin that asked, which
    // is the form browsers accept.
    EXPECT_EQ(missing->get_header_value("Access-Control-Allow-Origin"), "https://play.example");

    const auto preflight = client->Options("/api/accountData", {{"Origin", "https://beta.example"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    // A browser sends a custom header across origins only if the preflight reply lists it; without
    // this name a page on another origin could not send its session token.
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("X-SNB-SESSION-TOKEN"),
              std::string::npos);
    const auto stranger = client->Get("/health", {{"Origin", "https://evil.example"}});
    ASSERT_TRUE(stranger);
    // An unlisted origin still gets its reply; the absent header is what makes a browser withhold
    // it from the page.
    EXPECT_FALSE(stranger->has_header("Access-Control-Allow-Origin"));

    const auto huge = client->Post("/api/v2/feedbackinsert", std::string(20000, 'x'), "application/json");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    EXPECT_FALSE(Json(huge)["msg"].get<std::string>().empty());
}

TEST(ServerProcess, ConfigAndPushReachTheFirebaseEndpoints) {
    test::TempFolder folder;
    const std::string data = folder.Path().string();
    // The command line and the server meet in the data folder: values set here, before the server
    // starts, are what it serves below.
    ASSERT_EQ(ServerProcess::RunCli({"config", "set", "interstitial_ad_scene", "5", "--data", data}), 0);
    ASSERT_EQ(
        ServerProcess::RunCli({"config", "set", "update_popup",
                               R"({"upgdate_to_version":"1.2.0","forced_updating":"1","update_text":"New"})",
                               "--data", data}),
        0);
    ASSERT_EQ(ServerProcess::RunCli(
                  {"push", "--type", "Upgrade", "--params", "https://example.com/new?x=1", "--data", data}),
              0);
    // Exit code 2 marks refused input: a misspelt type, a key with a space, a key that was not
    // set. The message count of 1 further down shows that the refused push stored nothing.
    EXPECT_EQ(ServerProcess::RunCli({"push", "--type", "Upgrde", "--data", data}), 2);
    EXPECT_EQ(ServerProcess::RunCli({"config", "set", "bad key", "1", "--data", data}), 2);
    EXPECT_EQ(ServerProcess::RunCli({"config", "unset", "never_set", "--data", data}), 2);

    ServerProcess server(folder.Path());
    auto client = Client(server);
    const auto values = Json(client->Get("/api/v1/remoteconfig"));
    EXPECT_EQ(values["values"]["interstitial_ad_scene"], "5");
    // Config values are served as text, even 5. update_popup is JSON inside such a text and needs
    // a second parse.
    EXPECT_EQ(nlohmann::json::parse(values["values"]["update_popup"].get<std::string>())["forced_updating"],
              "1");

    // A config change while the server runs is served at once.
    ASSERT_EQ(ServerProcess::RunCli({"config", "set", "interstitial_ad_scene", "6", "--data", data}), 0);
    EXPECT_EQ(Json(client->Get("/api/v1/remoteconfig"))["values"]["interstitial_ad_scene"], "6");

    const auto messages = Json(client->Get("/api/v1/messages?after=0"));
    ASSERT_EQ(messages["messages"].size(), 1u);
    EXPECT_EQ(messages["messages"][0]["data"]["type"], "Upgrade");
    EXPECT_EQ(messages["messages"][0]["data"]["params"], "https://example.com/new?x=1");
    EXPECT_FALSE(messages["messages"][0].contains("notification"));
    // latest is the mark for the next poll: messages after it are returned, so asking with it
    // right away gives an empty list.
    const int64_t latest = messages["latest"];
    EXPECT_TRUE(Json(client->Get("/api/v1/messages?after=" + std::to_string(latest)))["messages"].empty());
    EXPECT_EQ(client->Get("/api/v1/messages?after=-1")->status, 400);
}

TEST(ServerProcess, CommandLineMistakesAreRefusedWithAReason) {
    std::string out;
    // Refused in turn: serve without a data folder, a port above 65535, an unknown command. Asking
    // for help is no mistake and ends with 0.
    EXPECT_EQ(ServerProcess::RunCli({"serve"}), 2);
    EXPECT_EQ(ServerProcess::RunCli({"serve", "--data", "/tmp/x", "--port", "99999"}), 2);
    EXPECT_EQ(ServerProcess::RunCli({"frobnicate"}), 2);
    EXPECT_EQ(ServerProcess::RunCli({"config", "list"}), 2);  // neither --data nor --db
    EXPECT_EQ(ServerProcess::RunCli({"--help"}, &out), 0);
    EXPECT_NE(out.find("push --type"), std::string::npos);
}

// Several server processes serve one PostgreSQL database: a session made through one is known to
// the other, and the identity tokens of one are accepted by the other.
TEST(ServerProcess, TwoProcessesServeOnePostgresDatabase) {
    test::TestDatabase database;
    FLASKO_REQUIRE_POSTGRES(database.Url());
    test::TempFolder folder;
    // Each process has its own folder, so the database is what they share, and what one knows of
    // the other must have come through it. The database is declared first and so outlives both.
    ServerProcess a(folder.Path() / "a", OnDatabase(database.Url()));
    ServerProcess b(folder.Path() / "b", OnDatabase(database.Url()));
    auto clientA = Client(a);
    auto clientB = Client(b);
    const httplib::Headers client{{"X-CLIENT", "android/1.0.0"}};
    const auto registered =
        Json(clientA->Post("/api/user/register", client, "package_name=com.briovelmo.flasko",
                           "application/x-www-form-urlencoded"));
    const std::string token = registered["token"];
    const auto identity = Json(clientB->Post("/api/identity/create",
                                             "email=two%40example.com&password=longenough1&provider=apple",
                                             "application/x-www-form-urlencoded"));
    const std::string uid = identity["provider_user_id"];
    const httplib::Headers both{{"X-CLIENT", "android/1.0.0"}, {"X-SNB-SESSION-TOKEN", token}};
    // The session token comes from a and the identity token from b, and a has to accept both
    // together.
    const auto bound = clientA->Post(
        "/api/user/bindApple", both,
        "uid=" + uid + "&name=test&identityToken=" + identity["identity_token"].get<std::string>() +
            "&authorizationCode=",
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->status, 200) << bound->body;
    // The write goes to b with the session made by a, and the read goes back to a. %7B, %22, %3A
    // and %7D decode to {, ", : and }, so the text read back is {"VersionCode":0}.
    ASSERT_EQ(clientB
                  ->Post("/api/accountData/force", both, "data=%7B%22VersionCode%22%3A0%7D",
                         "application/x-www-form-urlencoded")
                  ->status,
              200);
    EXPECT_EQ(Json(clientA->Get("/api/accountData", both))["data"], "{\"VersionCode\":0}");
}

}  // namespace
}  // namespace flasko::server
