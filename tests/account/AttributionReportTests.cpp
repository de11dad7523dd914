// The attribution report end to end: Adjust reports a changed attribution, the game posts the form
// through NetworkUtil to a real flasko-server, which stores exactly that, and the reply is logged.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>

#include "account/NetworkSettings.h"
#include "account/NetworkUtil.h"
#include "analytics/AnalyticConfig.h"
#include "engine/HttpClient.h"
#include "profile/GameConfig.h"
#include "support/AnalyticsFixture.h"
#include "support/Awaited.h"
#include "support/ServerProcess.h"

namespace flasko {
namespace {

using Json = nlohmann::json;

// Runs one server for the whole suite and points the game at an address, starts the analytics,
// calls the recorded attribution callback by hand and waits for the logged outcome. PointAt has to
// come first, because its InitSDK records the start whose callback is used. The settings it
// changes are process-wide, so TearDown puts back the copies taken when the fixture was built.
// Stored() reads the server's data through its command line, independently of the game.
class AttributionReportTest : public test::AnalyticsFixture {
protected:
    static void SetUpTestSuite() {
        _folder = std::make_unique<test::TempFolder>();
        _server = std::make_unique<test::ServerProcess>(_folder->Path() / "server");
    }
    static void TearDownTestSuite() {
        // The client is shut down while the server still runs and reopened for later suites. The
        // server goes before the folder that holds its data.
        HttpClient::Shutdown();
        HttpClient::Reopen();
        _server.reset();
        _folder.reset();
    }
    void SetUp() override {
        AnalyticsFixture::SetUp();
        // Fixed, because the stored referrer begins with it: "uuid-7_" and then the attribution as
        // JSON.
        MobleInfoManager::Instance().SetUUID("uuid-7");
    }
    void TearDown() override {
        GameConfig::ApplySettings(_game);
        AnalyticConfig::ApplySettings(_analytics);
        HttpClient::SetExtraCaFile({});
        NetworkUtil::ResetSettings();
        AnalyticsFixture::TearDown();
    }

    // The game pointed at `server` the way --server and --server-ca do it.
    void PointAt(const std::string& server) {
        ASSERT_EQ(NetworkSettings::Apply(folder, {server, _server->CaFile()}), "");
        Analytics().InitSDK();
    }
    void ReportAndWaitForTheReply(const AdjustAttribution& attribution) {
        sdk->adjustStarts.at(0).attributionChanged(attribution);
        // The text is shared by the success and the failure line, so the wait ends on either and
        // the test decides which was right.
        ASSERT_TRUE(test::DrainUntil([&] { return !log.With("Attribution Request").empty(); }));
    }
    static std::vector<Json> Stored() {
        std::string out;
        EXPECT_EQ(test::ServerProcess::RunCli(
                      {"attribution", "list", "--data", (_folder->Path() / "server").string()}, &out),
                  0);
        std::vector<Json> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(Json::parse(line));
        return lines;
    }

    // Member initializers run before SetUp and the test body, so these copies hold the settings as
    // they were before PointAt.
    GameConfigSettings _game = GameConfig::Settings();
    AnalyticSettings _analytics = AnalyticConfig::Settings();
    static inline std::unique_ptr<test::TempFolder> _folder;
    static inline std::unique_ptr<test::ServerProcess> _server;
};

TEST_F(AttributionReportTest, TheServerKeepsTheFormAndTheAcceptedReplyIsLogged) {
    PointAt(_server->Root());
    // The server outlives the single test, so the check is for one entry more rather than for a
    // fixed number.
    const size_t before = Stored().size();
    AdjustAttribution attribution;
    attribution.network = "house";
    // A bare & would end the form field, so the text arrives whole only if it is encoded.
    attribution.campaign = "spring sale & more";  // travels form-encoded
    ReportAndWaitForTheReply(attribution);

    EXPECT_EQ(log.With("[Adjust] Attribution Request Succeed").size(), 1u);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), before + 1);
    EXPECT_EQ(stored.front().value("packagename", ""), GameConfig::Settings().PackageId);
    EXPECT_EQ(stored.front().value("referrer", ""),
              R"(uuid-7_{"network":"house","campaign":"spring sale & more"})");
}

TEST_F(AttributionReportTest, AServerThatIsNotThereIsOnlyLoggedAndNotRetried) {
    PointAt("https://127.0.0.1:1/");
    ReportAndWaitForTheReply(AdjustAttribution{});
    EXPECT_EQ(log.With("[Adjust] Attribution Request send Failed").size(), 1u);
    EXPECT_EQ(
        log.With("[NetworkUtil] Send Post Request:https://127.0.0.1:1/packageLog/Instanceallreferrer.php")
            .size(),
        1u);
}

}  // namespace
}  // namespace flasko
