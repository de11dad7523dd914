// The account server through the game's NetworkTool, with the headers and form fields the game
// sends, on SQLite and on PostgreSQL: tokens per installation, bindings proved by the identity
// service, one cloud copy per account, nobody else's copy reachable, 403 after deletion.
#include <nlohmann/json.hpp>

#include <fstream>

#include "account/NetworkTool.h"
#include "engine/HttpClient.h"
#include "support/Awaited.h"
#include "support/PostgresCluster.h"
#include "support/ServerProcess.h"
#include "support/TestFolders.h"

namespace flasko {
namespace {

// Reply to a registration. The result and code that the tests check for refusals come from the
// base record.
struct TokenRecord : NetworkTool::ResponseData {
    std::string token, package_name, version;
    int id = 0, device_id = 0, platform = 0;
    void Read(const nlohmann::json& b) override {
        NetworkTool::Field(b, "token", token);
        NetworkTool::Field(b, "id", id);
        NetworkTool::Field(b, "device_id", device_id);
        NetworkTool::Field(b, "package_name", package_name);
        NetworkTool::Field(b, "platform", platform);
        NetworkTool::Field(b, "version", version);
    }
};

// Serves both the download and the forced upload of the cloud copy.
struct DataRecord : NetworkTool::ResponseData {
    std::string data;
    void Read(const nlohmann::json& b) override { NetworkTool::Field(b, "data", data); }
};

// The two values belong together: a binding sends the first as uid and the second as its proof,
// and the tests mix them across users and providers to provoke refusals.
struct IdentityRecord : NetworkTool::ResponseData {
    std::string provider_user_id, identity_token;
    void Read(const nlohmann::json& b) override {
        NetworkTool::Field(b, "provider_user_id", provider_user_id);
        NetworkTool::Field(b, "identity_token", identity_token);
    }
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A reply that never
// came is reported and then replaced by a default record, so the caller carries on without reading
// an empty optional.
template <class T>
T EndpointWait(test::Awaited<std::optional<T>>& reply) {
    EXPECT_TRUE(reply.Wait());
    EXPECT_TRUE(reply.Value()) << "no reply record";
    return reply.Value().value_or(T{});
}

// Every test gets its own folder, server process and, for PostgreSQL, its own database, so e-mail
// addresses can be reused between tests. The helpers each send one request and block until its
// reply is there.
class AccountEndpointTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        test::ServerProcess::Options options;
        // Without a databaseUrl the server keeps its data in an SQLite file in its folder.
        if (GetParam() == "postgresql") {
            _database = std::make_unique<test::TestDatabase>();
            FLASKO_REQUIRE_POSTGRES(_database->Url());
            options.databaseUrl = _database->Url();
        }
        _server = std::make_unique<test::ServerProcess>(_folder.Path() / "server", options);
        // The CA file belongs to the server just started, so it is set anew for each test and
        // before the first request.
        HttpClient::SetExtraCaFile(_server->CaFile());
    }
    void TearDown() override {
        // The client is shut down while the server still runs, as the members are destroyed only
        // after TearDown. Reopen makes the shared client usable for the next test.
        HttpClient::Shutdown();
        HttpClient::Reopen();
    }

    // Paths are passed without a leading slash, so Root() has to end in one.
    std::string Url(const std::string& path) const { return _server->Root() + path; }

    // withToken false leaves the session header out altogether, which the server answers
    // differently from a token it does not know: 401 against 403.
    static NetworkTool::Headers Headers(const std::string& token, bool withToken = true) {
        NetworkTool::Headers h{{"X-CLIENT", "android/1.0.0"}};
        if (withToken) h.emplace_back("X-SNB-SESSION-TOKEN", token);
        return h;
    }
    static FormBody Form(std::vector<std::pair<std::string, std::string>> fields) {
        FormBody f;
        f.fields = std::move(fields);
        return f;
    }

    // By default only the client header is sent, since an installation has no token yet. An
    // explicit {} sends no headers at all, which is how the refusal for a missing client is
    // reached.
    TokenRecord Register(NetworkTool::Headers headers = Headers("", false)) {
        test::Awaited<std::optional<TokenRecord>> reply;
        NetworkTool::SendPostRequest<TokenRecord>(Url("api/user/register"),
                                                  Form({{"package_name", "com.briovelmo.flasko"}}),
                                                  reply.Callback(), headers);
        return EndpointWait(reply);
    }
    // The verb, create or signin, becomes the last part of the path. No session header goes along:
    // identities exist independently of installations.
    IdentityRecord Identity(const std::string& verb, const std::string& email, const std::string& password,
                            const std::string& provider) {
        test::Awaited<std::optional<IdentityRecord>> reply;
        NetworkTool::SendPostRequest<IdentityRecord>(
            Url("api/identity/" + verb),
            Form({{"email", email}, {"password", password}, {"provider", provider}}), reply.Callback());
        return EndpointWait(reply);
    }
    // With nullopt the identityToken field is left out of the form rather than sent empty, so the
    // test can tell a missing proof (400) from a bad one (401). The installation's own token
    // travels both in the header and as accessToken.
    NetworkTool::ResponseData BindFacebook(const std::string& token, const std::string& uid,
                                           std::optional<std::string> identityToken) {
        std::vector<std::pair<std::string, std::string>> fields{
            {"uid", uid}, {"name", "test"}, {"avatar", "test"}, {"accessToken", token}};
        if (identityToken) fields.emplace_back("identityToken", *identityToken);
        test::Awaited<std::optional<NetworkTool::ResponseData>> reply;
        NetworkTool::SendPostRequest<NetworkTool::ResponseData>(Url("api/user/bindFacebook"), Form(fields),
                                                                reply.Callback(), Headers(token));
        return EndpointWait(reply);
    }
    NetworkTool::ResponseData BindApple(const std::string& token, const std::string& uid,
                                        const std::string& identityToken) {
        test::Awaited<std::optional<NetworkTool::ResponseData>> reply;
        NetworkTool::SendPostRequest<NetworkTool::ResponseData>(Url("api/user/bindApple"),
                                                                Form({{"uid", uid},
                                                                      {"name", "test"},
                                                                      {"identityToken", identityToken},
                                                                      {"authorizationCode", "code"}}),
                                                                reply.Callback(), Headers(token));
        return EndpointWait(reply);
    }
    // For an installation without a binding this succeeds with empty data, so tests must look at
    // data as well as at result.
    DataRecord Fetch(const std::string& token, bool withToken = true) {
        test::Awaited<std::optional<DataRecord>> reply;
        NetworkTool::SendGetRequest<DataRecord>(Url("api/accountData"), reply.Callback(),
                                                Headers(token, withToken));
        return EndpointWait(reply);
    }
    DataRecord Upload(const std::string& token, const std::string& data) {
        test::Awaited<std::optional<DataRecord>> reply;
        NetworkTool::SendPostRequest<DataRecord>(Url("api/accountData/force"), Form({{"data", data}}),
                                                 reply.Callback(), Headers(token));
        return EndpointWait(reply);
    }
    // Deletes the whole account behind the token, which also shuts out the other installations
    // bound to it; Unbind detaches only the calling one.
    NetworkTool::ResponseData Delete(const std::string& token) {
        test::Awaited<std::optional<NetworkTool::ResponseData>> reply;
        NetworkTool::SendDeleteRequest<NetworkTool::ResponseData>(Url("api/user"), reply.Callback(),
                                                                  Headers(token));
        return EndpointWait(reply);
    }
    NetworkTool::ResponseData Unbind(const std::string& token) {
        test::Awaited<std::optional<NetworkTool::ResponseData>> reply;
        NetworkTool::SendGetRequest<NetworkTool::ResponseData>(Url("api/user/unbind"), reply.Callback(),
                                                               Headers(token));
        return EndpointWait(reply);
    }

    // Members are destroyed in reverse order: the server goes first, then the database it uses,
    // and the folder holding its files last.
    test::TempFolder _folder;
    std::unique_ptr<test::TestDatabase> _database;
    std::unique_ptr<test::ServerProcess> _server;
};

TEST_P(AccountEndpointTest, RegisteringHandsOutOneTokenPerInstallation) {
    // The same request twice has to give two tokens and two ids, as nothing in it identifies a
    // device.
    const TokenRecord a = Register(), b = Register();
    EXPECT_TRUE(a.result);
    EXPECT_EQ(a.token.size(), 64u);
    EXPECT_NE(a.token, b.token);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.package_name, "com.briovelmo.flasko");
    // Platform and version are not form fields; the server derives them from the client header,
    // here android/1.0.0.
    EXPECT_EQ(a.platform, 1);
    EXPECT_EQ(a.version, "1.0.0");

    const TokenRecord noClient = Register({});
    EXPECT_FALSE(noClient.result);
    EXPECT_EQ(noClient.code, 400);
    EXPECT_EQ(Fetch("", false).code, 401);
    EXPECT_EQ(Fetch("not-a-token").code, 403);
    // Reading and writing differ before a binding: the download succeeds with empty data, while
    // the upload is a conflict.
    const DataRecord unbound = Fetch(a.token);
    EXPECT_TRUE(unbound.result);
    EXPECT_EQ(unbound.data, "");
    EXPECT_EQ(Upload(a.token, "{}").code, 409) << "an anonymous token has no cloud copy";
}

TEST_P(AccountEndpointTest, ABindingNeedsAnIdentityTokenForThatUserId) {
    const std::string token = Register().token;
    const IdentityRecord me = Identity("create", "me@example.com", "correct horse", "facebook");
    const IdentityRecord other = Identity("create", "other@example.com", "battery staple", "facebook");
    // The e-mail and password created for Facebook also sign in for Apple, which yields a valid
    // token of the wrong provider for the cases below.
    const IdentityRecord myApple = Identity("signin", "me@example.com", "correct horse", "apple");
    // Stops here on failure, because the cases need all three tokens; with an empty one they could
    // be refused for the wrong reason.
    ASSERT_TRUE(me.result && other.result && myApple.result);

    struct Case {
        const char* what;
        std::optional<std::string> identityToken;
        int status;
    };
    // Each case pairs the caller's own user id with an unsuitable proof. The last one keeps the
    // token up to and including its first dot, so "abc.def" would become "abc.": the payload is
    // intact but nothing vouches for it.
    const Case refused[] = {
        {"no identity token", std::nullopt, 400},
        {"a forged token", std::string("eyJwIjoiZmFjZWJvb2sifQ.AAAA"), 401},
        {"another user's token", other.identity_token, 401},
        {"an Apple token on the Facebook binding", myApple.identity_token, 401},
        {"a token with its signature cut", me.identity_token.substr(0, me.identity_token.find('.') + 1), 401},
    };
    for (const Case& c : refused) {
        const auto r = BindFacebook(token, me.provider_user_id, c.identityToken);
        EXPECT_FALSE(r.result) << c.what;
        EXPECT_EQ(r.code, c.status) << c.what;
    }
    // The refused bindings all used this one session token, so a single upload shows that none of
    // them took effect.
    EXPECT_EQ(Upload(token, "{}").code, 409) << "nothing was bound";
    // The provider check in the other direction, with a user id and token that do match each
    // other.
    EXPECT_EQ(BindApple(token, me.provider_user_id, me.identity_token).code, 401)
        << "a Facebook token for Apple";

    // The same session token now binds, so earlier refusals do not block a later proper attempt.
    EXPECT_TRUE(BindFacebook(token, me.provider_user_id, me.identity_token).result);
    EXPECT_TRUE(Upload(token, R"({"VersionCode":0})").result);
}

TEST_P(AccountEndpointTest, OneCloudCopyPerAccountSharedByItsInstallationsUntilDeleted) {
    // Capitals and a trailing space are deliberate: the sign-in further down uses the plain
    // lower-case form and must reach the same provider_user_id.
    const IdentityRecord created = Identity("create", "Player@Example.com ", "s3cret-pass", "apple");
    // Installations a and b will share an account, while stranger stays unbound throughout as the
    // control.
    const std::string a = Register().token, b = Register().token, stranger = Register().token;
    ASSERT_TRUE(BindApple(a, created.provider_user_id, created.identity_token).result);
    const std::string copy = R"({"VersionCode":0,"SyncDataLevelData":{"HighestLevel":19}})";
    const DataRecord uploaded = Upload(a, copy);
    EXPECT_TRUE(uploaded.result);

    // Another installation signs in with the same identity and sees the copy.
    const IdentityRecord again = Identity("signin", "player@example.com", "s3cret-pass", "apple");
    EXPECT_EQ(again.provider_user_id, created.provider_user_id);
    ASSERT_TRUE(BindApple(b, again.provider_user_id, again.identity_token).result);
    EXPECT_EQ(Fetch(b).data, copy);
    EXPECT_EQ(Fetch(stranger).data, "") << "an unbound installation sees no one's copy";

    // The first body is not JSON at all; the second is valid JSON but an array, so parsing alone
    // is not enough to be accepted.
    EXPECT_EQ(Upload(b, "not json").code, 400);
    EXPECT_EQ(Upload(b, "[1]").code, 400);
    EXPECT_EQ(Fetch(a).data, copy) << "a refused upload changed nothing";

    // Unbinding b must neither delete the copy nor detach a. Binding b again afterwards is needed
    // so that the deletion below has two installations to shut out.
    EXPECT_TRUE(Unbind(b).result);
    EXPECT_EQ(Fetch(b).data, "");
    EXPECT_EQ(Fetch(a).data, copy);
    ASSERT_TRUE(BindApple(b, again.provider_user_id, again.identity_token).result);

    // Only a asks for the deletion, yet b's token must be refused too. The 403 on reading,
    // uploading and deleting again shows that the token itself is dead, whereas an unbound token
    // would still read empty data.
    EXPECT_TRUE(Delete(a).result);
    EXPECT_EQ(Fetch(a).code, 403);
    EXPECT_EQ(Fetch(b).code, 403) << "every installation of the deleted account";
    EXPECT_EQ(Upload(a, copy).code, 403);
    EXPECT_TRUE(Fetch(stranger).result);
    EXPECT_EQ(Delete(a).code, 403);
}

TEST_P(AccountEndpointTest, TheIdentityServiceChecksItsCredentials) {
    // The duplicate and wrong-password cases need this account, so a failure here ends the test.
    ASSERT_TRUE(Identity("create", "me@example.com", "long enough", "facebook").result);
    struct Case {
        const char* what;
        const char* verb;
        const char* email;
        const char* password;
        const char* provider;
        int status;
    };
    // The first two cases differ from the created account by letter case only: the e-mail ignores
    // it and so collides, the password respects it and so fails. A wrong password and an unknown
    // e-mail share status 401, so the status does not reveal which addresses exist.
    const Case cases[] = {
        {"the same e-mail again", "create", "ME@example.com", "long enough", "facebook", 409},
        {"a wrong password", "signin", "me@example.com", "long enougH", "facebook", 401},
        {"an unknown e-mail", "signin", "nobody@example.com", "long enough", "facebook", 401},
        {"not an e-mail", "create", "me.example.com", "long enough", "facebook", 400},
        {"a short password", "create", "new@example.com", "short", "facebook", 400},
        {"an unknown provider", "signin", "me@example.com", "long enough", "google", 400},
    };
    for (const Case& c : cases) {
        const IdentityRecord r = Identity(c.verb, c.email, c.password, c.provider);
        EXPECT_FALSE(r.result) << c.what;
        EXPECT_EQ(r.code, c.status) << c.what;
    }
}

// What the server keeps and logs: tokens only as digests, passwords only as salted hashes, no
// e-mail at all.
TEST_P(AccountEndpointTest, SecretsAreKeptOnlyAsDigestsAndNeverLogged) {
    if (GetParam() != "sqlite") GTEST_SKIP() << "reads the SQLite file";
    const IdentityRecord me = Identity("create", "visible@example.com", "P4ssword-in-clear", "facebook");
    const std::string token = Register().token;
    ASSERT_TRUE(BindFacebook(token, me.provider_user_id, me.identity_token).result);
    // The server is stopped first so that its database and log are no longer being written while
    // they are read.
    _server->Stop();
    std::string stored;
    // In write-ahead mode SQLite keeps recent changes in the -wal file until they are merged into
    // the main one, so both are searched. A file that does not exist just adds nothing.
    for (const char* file : {"flasko-server.db", "flasko-server.db-wal"}) {
        std::ifstream in(_folder.Path() / "server" / file, std::ios::binary);
        stored.append((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::ifstream logFile(_server->LogFile());
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // Guards against an empty success: with nothing read, every search below would find nothing
    // and pass. The log must likewise contain the binding request that carried the secrets.
    ASSERT_FALSE(stored.empty());
    ASSERT_NE(log.find("POST /api/user/bindFacebook 200"), std::string::npos);
    for (const std::string& secret :
         {token, std::string("P4ssword-in-clear"), std::string("visible@example.com"), me.identity_token}) {
        // A plain byte search, so it finds a secret only where it stands verbatim.
        EXPECT_EQ(stored.find(secret), std::string::npos) << "stored: " << secret;
        EXPECT_EQ(log.find(secret), std::string::npos) << "logged: " << secret;
    }
}

// Runs each test once per backend and uses the backend's name as the suffix. GoogleTest allows
// only letters, digits and underscores there, which a new value has to respect.
INSTANTIATE_TEST_SUITE_P(Backends, AccountEndpointTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& tested) { return tested.param; });

}  // namespace
}  // namespace flasko
