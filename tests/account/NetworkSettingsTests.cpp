// Where the game's requests go (the profile's network.json, --server, --server-ca), and the JSON
// map helpers.
#include "account/JsonUtlis.h"
#include "account/NetworkSettings.h"
#include "account/NetworkUtil.h"
#include "analytics/AnalyticConfig.h"
#include "engine/HttpClient.h"
#include "profile/GameConfig.h"
#include "support/TestFolders.h"

namespace flasko {
namespace {

class NetworkSettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        GameConfig::ApplySettings(_game);
        AnalyticConfig::ApplySettings(_analytics);
        HttpClient::SetExtraCaFile({});
        NetworkUtil::ResetSettings();
    }
    test::TempFolder folder;
    GameConfigSettings _game = GameConfig::Settings();
    AnalyticSettings _analytics = AnalyticConfig::Settings();
};

TEST_F(NetworkSettingsTest, TheServerOptionPointsEveryRootAtOneServer) {
    ASSERT_EQ(NetworkSettings::Apply(folder.Path(), {"https://127.0.0.1:8443", {}}), "");
    EXPECT_EQ(GameConfig::URL_TEST_ROOT(), "https://127.0.0.1:8443/");
    EXPECT_EQ(GameConfig::URL_PRODUCT_ROOT(), "https://127.0.0.1:8443/");
    EXPECT_EQ(GameConfig::FEEDBACK_URL(), "https://127.0.0.1:8443/api/v2/feedbackinsert");
    EXPECT_EQ(GameConfig::Settings().GameServerRoot, "https://127.0.0.1:8443/");
    EXPECT_EQ(AnalyticConfig::AttributionUrl(), "https://127.0.0.1:8443/packageLog/Instanceallreferrer.php");
    EXPECT_EQ(NetworkUtil::requestHead(), "https://127.0.0.1:8443/");
}

TEST_F(NetworkSettingsTest, TheProfilesFileSetsRootsOneByOneAndTheCommandLineWins) {
    folder.Write(
        "network.json",
        R"({"URL_TEST_ROOT": "https://test.studio.example", "ADS_HOST": "https://ads.studio.example/"})");
    ASSERT_EQ(NetworkSettings::Apply(folder.Path(), {}), "");
    EXPECT_EQ(GameConfig::URL_TEST_ROOT(), "https://test.studio.example/");
    EXPECT_EQ(GameConfig::URL_PRODUCT_ROOT(), _game.AccountProductRoot);
    EXPECT_EQ(AnalyticConfig::AttributionUrl(),
              "https://ads.studio.example/packageLog/Instanceallreferrer.php");
    ASSERT_EQ(NetworkSettings::Apply(folder.Path(), {"https://local.example:9000/", {}}), "");
    EXPECT_EQ(GameConfig::URL_TEST_ROOT(), "https://local.example:9000/");
}

TEST_F(NetworkSettingsTest, BadValuesAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        const char* file;
        std::string server;
        std::string ca;
    };
    folder.Write("not-a-cert.pem", "hello");
    const Case cases[] = {
        {"plain http", nullptr, "http://127.0.0.1:8443/", ""},
        {"a file that is not JSON", "{", "", ""},
        {"a root that is not https", R"({"FEEDBACK_HOST": "ftp://x"})", "", ""},
        {"a root of the wrong type", R"({"server": 5})", "", ""},
        {"a missing CA file", nullptr, "", "/no/such/ca.crt"},
        {"a CA file without a certificate", nullptr, "", (folder.Path() / "not-a-cert.pem").string()},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder.Path() / "network.json");
        if (c.file) folder.Write("network.json", c.file);
        EXPECT_NE(NetworkSettings::Apply(folder.Path(), {c.server, c.ca}), "") << c.what;
        EXPECT_EQ(GameConfig::URL_TEST_ROOT(), _game.AccountTestRoot) << c.what;
        EXPECT_EQ(HttpClient::ExtraCaFile(), std::filesystem::path()) << c.what;
    }
}

TEST(JsonUtlis, MapsGoToJsonAndBackWithTypedKeys) {
    JsonUtlis::Dic<int, std::string> levels;
    levels[3] = "c";
    levels[1] = "a";
    const std::string json = JsonUtlis::DicToJson(levels);
    EXPECT_EQ(json, R"({"3":"c","1":"a"})");
    const auto back = JsonUtlis::JsonToDic<int, std::string>(json);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.at(3), "c");
    EXPECT_EQ((JsonUtlis::JsonToDic<unsigned int, int>(R"({"7":1})").at(7u)), 1);

    test::CapturedLog log;
    const auto partial = JsonUtlis::JsonToDic<int, int>(R"({"1":1,"x":2,"3":3})");
    EXPECT_EQ(partial.size(), 1u) << "the map built before the error";
    EXPECT_EQ(log.With("@JsonUtlis parse json error !@").size(), 1u);
    EXPECT_TRUE((JsonUtlis::JsonToDic<double, int>(R"({"1.5":1})").empty()));
    EXPECT_EQ(log.With("@JsonUtlis JsonToDic un handle type = double!").size(), 1u);
    JsonUtlis::Dic<std::string, std::string> bad;
    bad["k"] = "\xff\xfe";
    EXPECT_EQ(JsonUtlis::DicToJson(bad), "");
    EXPECT_EQ(log.With("@JsonUtlis DicToJson error !@").size(), 1u);
}

// Numbers from a reply are converted only when they fit; a reply nested too deep is refused.
TEST(JsonUtlis, ValuesThatDoNotFitAnIntAndDeepRepliesAreErrors) {
    test::CapturedLog log;
    const std::string deep = R"({"1":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& json : {std::string(R"({"1":1e30})"), std::string(R"({"1":4.7})"),
                                    std::string(R"({"1":10000000000})"), deep}) {
        EXPECT_TRUE((JsonUtlis::JsonToDic<int, int>(json).empty())) << json.substr(0, 20);
    }
    EXPECT_EQ(log.With("@JsonUtlis parse json error !@").size(), 4u);

    for (const char* reply : {R"({"ret":1e30})", R"({"ret":4.7})", R"({"ret":"0"})"}) {
        NetworkUtil::ResponseData data;
        EXPECT_THROW(data.Read(nlohmann::json::parse(reply)), std::exception) << reply;
    }
}

}  // namespace
}  // namespace flasko
