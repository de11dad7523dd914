// The desktop stand-ins: what they write to the profile folder, read back line by line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticConfig.h"
#include "engine/AppShell.h"
#include "engine/WallClock.h"
#include "platform/AnalyticsStandIns.h"
#include "platform/adjust/AdjustStandIn.h"
#include "platform/firebase/FirebaseStandIn.h"
#include "profile/StatusManager.h"
#include "support/AnalyticsFixture.h"
#include "support/Awaited.h"
#include "support/FakeNativePlugin.h"

using namespace flasko;
using nlohmann::ordered_json;

namespace {

std::vector<ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<ordered_json> lines;
    std::ifstream in(file);
    // A missing file gives an empty list, which the size checks of the callers catch; a line that
    // is not JSON makes parse throw and fails the test.
    for (std::string line; std::getline(in, line);)
        lines.push_back(ordered_json::parse(line));
    return lines;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class StandIns : public test::AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        // With the time fixed, whole output lines can be compared as text, timestamp included.
        WallClock::SetOverride(1'700'000'000'123);  // 2023-11-14 22:13:20.123 UTC
        AnalyticsStandIns::Install(folder);
    }
};

}  // namespace

TEST_F(StandIns, AFirstClearIsRecordedWithTypedValuesForFirebaseAndTextForAdjust) {
    // Level indices count from 0 and events from 1: index 19 is reported as "lv" 20 and in the
    // name level_complete_20.
    StatusManager::SetHighestLevelIndex(19);
    StatusManager::SetNowLevelIndex(19);
    StatusManager::SetUndoUsedCount(1);
    StatusManager::SetCurrentPlugIndex(3);
    AnalyticManager::Instance().InitSDK();
    // Firebase answers its start on a thread of its own; events before it are dropped.
    ASSERT_TRUE(test::DrainUntil([] { return FirebaseHelper::Instance().IsInit(); }));
    // This one call accounts for two events, level_clear and level_complete_20.
    AnalyticManager::Instance().AnalyticWhenComplete();
    // The value is passed as text, so Firebase keeps "20" in quotes here, while the lv of
    // level_clear is a number.
    AnalyticManager::Instance().LogEvent(GAnalyticKey::view8step_click, "lv", "20");
    AnalyticManager::Instance().LogEvent(GAnalyticKey::prop_get,
                                         AnalyticParams{{"way", "iaa"}, {"amount", 0.5}});

    const auto firebase = ReadLines(folder / "firebase_events.jsonl");
    // Two events come from the completed level and two from the LogEvent calls. The size is
    // asserted because the lines are indexed below.
    ASSERT_EQ(firebase.size(), 4u);
    // ordered_json keeps keys in the order they were written, so comparing the dumps checks field
    // order and the difference between 20 and "20" too.
    EXPECT_EQ(
        firebase[0].dump(),
        R"({"time":"2023-11-14T22:13:20.123Z","call":"logEvent","event":"level_clear","params":{"lv":20,)"
        R"("mode":"classic","undo_used":1,"addtube_used":0,"view8step_used":0,"viewallstep_used":0,)"
        R"("fastmode_used":0,"plug_ID":3}})");
    // An event without parameters has no "params" key here, whereas Adjust writes an empty object
    // for the same event.
    EXPECT_EQ(firebase[1].dump(),
              R"({"time":"2023-11-14T22:13:20.123Z","call":"logEvent","event":"level_complete_20"})");
    EXPECT_EQ(firebase[2]["params"].dump(), R"({"lv":"20"})");
    EXPECT_EQ(firebase[3]["params"].dump(), R"({"way":"iaa","amount":0.5})");

    const auto adjust = ReadLines(folder / "adjust_events.jsonl");
    // One start line and three events: level_clear, level_complete_20 and prop_get.
    ASSERT_EQ(adjust.size(), 4u);
    EXPECT_EQ(adjust[0].dump(), R"({"time":"2023-11-14T22:13:20.123Z","call":"start","app_token":")" +
                                    AnalyticConfig::AdjustId() +
                                    R"(","environment":"Sandbox","log_level":"Verbose"})");
    EXPECT_EQ(adjust[1]["token"], "jot5ku");
    EXPECT_EQ(adjust[1]["params"].dump(),
              R"({"lv":"20","mode":"classic","undo_used":"1","addtube_used":"0","view8step_used":"0",)"
              R"("viewallstep_used":"0","fastmode_used":"0","plug_ID":"3"})");
    EXPECT_EQ(adjust[2].dump(),
              R"({"time":"2023-11-14T22:13:20.123Z","call":"trackEvent","token":"1m80ao","params":{}})");
    EXPECT_EQ(adjust[3]["token"], "oa8p4b");
    EXPECT_EQ(adjust[3]["params"].dump(), R"({"way":"iaa","amount":"0.5"})");  // view8step_click has no token

    const auto analyticSdk = ReadLines(folder / "analyticsdk_events.jsonl");
    // Only the start is recorded here; none of the four events adds a line.
    ASSERT_EQ(analyticSdk.size(), 1u);
    EXPECT_EQ(analyticSdk[0]["app_id"], AnalyticConfig::Settings().AnalyticSdkAppId);
    EXPECT_EQ(analyticSdk[0]["server"], AnalyticConfig::Settings().AnalyticSdkServerUrl);

    const auto facebook = ReadLines(folder / "facebook_events.jsonl");
    ASSERT_EQ(facebook.size(), 2u);
    EXPECT_EQ(facebook[0]["call"], "init");
    EXPECT_EQ(facebook[0]["app_id"], AnalyticConfig::Settings().FacebookAppId);
    EXPECT_EQ(facebook[1]["call"], "activateApp");
}

TEST_F(StandIns, RemoteConfigComesFromTheProfilesJsonFileOnceFetched) {
    WriteFile(folder / "remote_config.json",
              R"({"interstitial_ad_scene": 4, "boolean_gdpr_show": true, "AdLTV_OneDay_Top10Percent": 0.6,
                  "update_popup": {"upgdate_to_version": "1.2.0"}, "adsdk_delay_init_time": null})");
    auto& manager = FirebaseManager::Instance();
    manager.InitSDK();
    ASSERT_TRUE(test::DrainUntil([&] { return manager.IsFetchRemoteSuccess(); }));
    // The default is 2, as the broken file test shows, so 4 proves that the file was read.
    EXPECT_EQ(manager.GetIntRemoteConfig("interstitial_ad_scene"), 4);
    EXPECT_TRUE(manager.GetBoolRemoteConfig("boolean_gdpr_show"));
    EXPECT_EQ(manager.GetFloatRemoteConfig("AdLTV_OneDay_Top10Percent"), 0.6f);
    // An object value comes back as compact JSON text, without the space the file has after the
    // colon.
    EXPECT_EQ(manager.GetStringRemoteConfig("update_popup"), R"({"upgdate_to_version":"1.2.0"})");
    // A null in the file counts as no value, which leaves the default of 20.
    EXPECT_EQ(manager.GetIntRemoteConfig("adsdk_delay_init_time"), 20);
}

TEST_F(StandIns, ABrokenRemoteConfigFileIsReportedAndTheFetchFails) {
    WriteFile(folder / "remote_config.json", R"({"interstitial_ad_scene": 4,)");
    FirebaseManager::Instance().InitSDK();
    // Success never comes in this test, so the failure message is what to wait for. The search
    // text has to match the logged spelling exactly.
    ASSERT_TRUE(test::DrainUntil([&] { return !log.With("Remote Cofig Fetch Fe").empty(); }));
    // The readable 4 before the break is not used; the default stays.
    EXPECT_EQ(FirebaseManager::Instance().GetIntRemoteConfig("interstitial_ad_scene"), 2);
    EXPECT_EQ(log.With("remote_config.json is not a JSON object").size(), 1u);
    // A failed fetch does not undo the start of Firebase itself.
    EXPECT_TRUE(FirebaseHelper::Instance().IsInit());
    EXPECT_FALSE(FirebaseManager::Instance().IsFetchRemoteSuccess());
}

TEST_F(StandIns, IdsAreGeneratedOnceAndKeptInTheProfile) {
    std::optional<std::string> a, b;
    for (auto* into : {&a, &b}) {
        FirebaseStandIn standIn(folder);
        test::Awaited<std::optional<std::string>> id;
        standIn.GetAnalyticsInstanceId(id.Callback());
        ASSERT_TRUE(id.Wait());
        *into = id.Value();
    }
    ASSERT_TRUE(a);
    EXPECT_EQ(a->size(), 32u);
    // Finding no character outside the set means the id is lower-case hex throughout.
    EXPECT_EQ(a->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(a, b);

    AdjustStandIn adjust(folder), again(folder);
    std::string x, y;
    adjust.GetGoogleAdId([&](const std::string& id) { x = id; });
    again.GetGoogleAdId([&](const std::string& id) { y = id; });
    // The id has the text form of a random (version 4) UUID: 36 characters, a hyphen at position
    // 8, the version digit 4 at 14 and one of 8, 9, a or b at 19. The size is asserted first so
    // that those positions exist.
    ASSERT_EQ(x.size(), 36u);
    EXPECT_EQ(x[8], '-');
    EXPECT_EQ(x[14], '4');
    EXPECT_NE(std::string("89ab").find(x[19]), std::string::npos);
    EXPECT_EQ(x, y);
}

TEST_F(StandIns, AnAttributionFileIsReportedOnceUntilItChanges) {
    std::vector<AdjustAttribution> reported;
    AdjustConfig config;
    config.attributionChanged = [&](const AdjustAttribution& a) { reported.push_back(a); };

    AdjustStandIn(folder).Start(config);
    EXPECT_TRUE(reported.empty());  // no file: nothing to report

    WriteFile(folder / "adjust_attribution.json", R"({"network": "house", "campaign": "spring"})");
    AdjustStandIn(folder).Start(config);
    AdjustStandIn(folder).Start(config);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].network, "house");
    EXPECT_EQ(reported[0].campaign, "spring");
    // A field the file leaves out arrives as no value, not as an empty string.
    EXPECT_EQ(reported[0].trackerName, std::nullopt);

    // One changed field is enough for a new report.
    WriteFile(folder / "adjust_attribution.json", R"({"network": "house", "campaign": "autumn"})");
    AdjustStandIn(folder).Start(config);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1].campaign, "autumn");

    const auto lines = ReadLines(folder / "adjust_events.jsonl");
    size_t attributionLines = 0;
    for (const auto& line : lines)
        attributionLines += line["call"] == "attributionChanged";
    // Four starts, but only two found something new to report.
    EXPECT_EQ(attributionLines, 2u);
}

TEST_F(StandIns, TheProfilesInboxIsReadWholeAndEachMessageArrivesOnce) {
    test::ResetNativeBridges();
    test::InstallFakeMakerPlugin()->boolAnswers["HaveNotificatoinPermission"] = true;
    std::vector<std::string> opened;
    // Records the address instead of opening it, and returns true as if it had been opened.
    AppShell::SetOpenUrlAction([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Three cases: a message to act on, one that also carries a notification and is not opened,
    // and one whose address is refused.
    WriteFile(folder / "push_messages.json",
              R"([{"id": 1, "data": {"type": "Upgrade", "params": "https://flasko.example/one"}},
                  {"id": 2, "data": {"type": "Upgrade", "params": "https://flasko.example/two"},
                   "notification": {"body": "shown by the system"}},
                  {"id": 3, "data": {"type": "Upgrade", "params": "mailto:studio@flasko.example"}}])");
    FirebaseStandInOptions options;
    options.messagePollSeconds = 0.05;
    FirebaseHelper::Instance().SetSdk(std::make_unique<FirebaseStandIn>(folder, options));
    FirebaseManager::Instance().InitSDK();
    // The refused address belongs to the last message, so its log line shows that the two before
    // it have been handled and the list of opened addresses can be checked.
    ASSERT_TRUE(test::DrainUntil([&] { return !log.With("Not Valid URL Params").empty(); }));
    EXPECT_EQ(opened, std::vector<std::string>{"https://flasko.example/one"});

    // A message added later arrives; the ones before do not arrive again, not even after a restart.
    WriteFile(folder / "push_messages.json",
              R"({"messages": [{"id": 1, "data": {"type": "Upgrade", "params": "https://flasko.example/one"}},
                               {"id": 4, "data": {"type": "Upgrade", "params": "https://flasko.example/four"}}]})");
    ASSERT_TRUE(test::DrainUntil([&] { return opened.size() >= 2u; }));
    test::ResetAnalyticsSingletons();
    FirebaseHelper::Instance().SetSdk(std::make_unique<FirebaseStandIn>(folder, options));
    FirebaseManager::Instance().InitSDK();
    // The condition is never true, so this drains for the full limit and gives a repeated message
    // time to show up.
    test::DrainUntil([] { return false; }, 0.3);
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://flasko.example/one", "https://flasko.example/four"}));

    // An inbox that is not a list is reported, and delivers nothing.
    WriteFile(folder / "push_messages.json", R"({"id": 5})");
    ASSERT_TRUE(test::DrainUntil([&] { return !log.With("is not a list of messages").empty(); }));
    test::ResetAnalyticsSingletons();
    test::ResetNativeBridges();
}
