// The analytics facade: which service gets which event, the level-clear report, the catalogue
// check, the start-up of Adjust, the analytics SDK and Facebook, and the attribution report.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticConfig.h"
#include "profile/GameConfig.h"
#include "profile/MobleInfoManager.h"
#include "profile/StatusManager.h"
#include "support/AnalyticsFixture.h"

using namespace flasko;

namespace {

using AnalyticsManager = test::AnalyticsFixture;

// Gives a braced list a concrete vector type, since the EXPECT_EQ templates cannot deduce one from
// bare braces.
std::vector<std::pair<std::string, std::string>> Pairs(
    std::initializer_list<std::pair<std::string, std::string>> l) {
    return l;
}

}  // namespace

// For each name, Firebase must get the event in any case, and the Adjust side is judged by whether
// a token was found. A row with an empty token and a missing row have the same result.
TEST_F(AnalyticsManager, AnEventReachesAdjustOnlyWithATokenAndFirebaseAlways) {
    Analytics().InitSDK();
    // An event name and the Adjust token expected for it.
    struct Case {
        const char* name;
        const char* token;  // "" = Adjust gets nothing
    };
    const Case cases[] = {
        {"level_clear", "jot5ku"},         // analytics table
        {"Ad_undo_show", "jm5rh0"},        // ad-analytics table
        {"show_sdk_consent_privacy", ""},  // a row with an empty token
        {"event_without_a_row", ""},       // no row at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Start-up and earlier cases also leave records, so the three are emptied to make the
        // counts below belong to this name.
        sdk->adjustEvents.clear();
        sdk->firebaseEvents.clear();
        log.lines.clear();
        Analytics().LogEvent(c.name);
        EXPECT_EQ(sdk->FirebaseNames(), std::vector<std::string>{c.name});
        EXPECT_EQ(log.With("[Log] [AnalyticManager] LogEvent:" + std::string(c.name)).size(), 1u);
        // Tests the first character, so an empty token takes the other branch.
        if (*c.token) {
            EXPECT_EQ(sdk->AdjustTokens(), std::vector<std::string>{c.token});
            EXPECT_EQ(
                log.With("[Adjust] [AnalyticManager] LogEvent:" + std::string(c.name) + " Word:" + c.token)
                    .size(),
                1u);
        } else {
            EXPECT_TRUE(sdk->adjustEvents.empty());
            // The Adjust log line carries "Word:", so its absence shows that nothing was announced
            // for Adjust either.
            EXPECT_TRUE(log.With("Word:").empty());
        }
    }
}

// Works on small hand-made tables, without the fixture, because the lookup is static and takes
// both tables as arguments.
TEST(AnalyticTokenLookup, TheAnalyticsTableIsAskedFirstThenTheAdTable) {
    TemplateTable<AnalyticTemplate> analytic;
    TemplateTable<AdanalyticTemplate> ads;
    // The id goes in twice, as the table key and as the row's own field, and both should agree.
    auto addAnalytic = [&](const char* id, const char* ios, const char* android) {
        AnalyticTemplate row;
        row.id = id;
        row.iOSWord = ios;
        row.AndroidWord = android;
        analytic.Add(id, row);
    };
    auto addAd = [&](const char* id, const char* ios, const char* android) {
        AdanalyticTemplate row;
        row.id = id;
        row.iOSWord = ios;
        row.AndroidWord = android;
        ads.Add(id, row);
    };
    addAnalytic("both", "", "fromAnalytic");
    addAd("both", "", "fromAds");
    addAd("adsOnly", "ios", "adsToken");
    // This row exists in both tables but has an empty AndroidWord in the first. Finding the row
    // ends the search, so the result is empty and "hidden" from the ad table is not used.
    addAnalytic("emptyShadows", "ios", "");
    addAd("emptyShadows", "", "hidden");
    addAnalytic("iosOnly", "iosToken", "");

    EXPECT_EQ(AnalyticManager::AdjustToken("both", analytic, ads), "fromAnalytic");
    EXPECT_EQ(AnalyticManager::AdjustToken("adsOnly", analytic, ads), "adsToken");
    EXPECT_EQ(AnalyticManager::AdjustToken("emptyShadows", analytic, ads), "");
    EXPECT_EQ(AnalyticManager::AdjustToken("iosOnly", analytic, ads), "");  // Android uses AndroidWord
    EXPECT_EQ(AnalyticManager::AdjustToken("missing", analytic, ads), "");
}

// Goes through the overloads one by one, since each could reach a service by its own path.
TEST_F(AnalyticsManager, AnEmptyEventNameReportsNothingAnywhere) {
    Analytics().InitSDK();
    // Start-up writes log lines of its own; they are removed so the log can be required to be
    // empty.
    log.lines.clear();
    const AnalyticParams params{{"lv", 3}};
    Analytics().LogEvent("");
    Analytics().LogEvent("", params);
    Analytics().LogEvent("", params, true);
    Analytics().LogEvent("", "lv", 3);
    Analytics().LogEvent("", "lv", 3, "mode", "classic");
    Analytics().LogAdjustEvent("");
    Analytics().LogAdjustEvent("", params, true);
    EXPECT_TRUE(sdk->firebaseEvents.empty());
    EXPECT_TRUE(sdk->adjustEvents.empty());
    // Comparing with an empty vector, not calling empty(), makes a failure print the lines that
    // were written.
    EXPECT_EQ(log.lines, std::vector<std::string>{});
}

// The same parameters reach the two services in different forms: the amount 100 arrives at Adjust
// as the text "100" and at Firebase as a 64-bit integer.
TEST_F(AnalyticsManager, KeyValueFormsKeepTheirOrderAndAdjustGetsText) {
    Analytics().InitSDK();
    Analytics().LogEvent(GAnalyticKey::token_get, "way", "iaa", "amount", 100);
    Analytics().LogEvent(GAnalyticKey::get_coins, "way", "daily1win");

    // An ASSERT, because the lines below index into the vector and a short one would be read out
    // of bounds.
    ASSERT_EQ(sdk->adjustEvents.size(), 2u);
    EXPECT_EQ(sdk->adjustEvents[0].token, "nx20cy");
    EXPECT_EQ(sdk->adjustEvents[0].callbackParameters, Pairs({{"way", "iaa"}, {"amount", "100"}}));
    // The plain form leaves revenue unset, even though one of the parameters is called amount.
    EXPECT_FALSE(sdk->adjustEvents[0].revenue);
    EXPECT_EQ(sdk->adjustEvents[1].callbackParameters, Pairs({{"way", "daily1win"}}));

    ASSERT_EQ(sdk->firebaseEvents.size(), 2u);
    const std::vector<FirebaseParameter> expected = {{"way", std::string("iaa")}, {"amount", int64_t{100}}};
    EXPECT_EQ(sdk->firebaseEvents[0].parameters, expected);
    EXPECT_EQ(log.With("[Log] [AnalyticManager] LogEvent:get_coins,key:way,value:daily1win").size(), 1u);
}

// With the revenue flag set, "value" and "currency" are taken out of the callback parameters
// whether or not they produce a revenue, so the zero amount case ends with no parameters at all.
// Their order does not matter, and an amount given as the text "1.5" is read as 1.5. A bool left
// among the parameters becomes "True".
TEST_F(AnalyticsManager, TheRevenueFormSetsRevenueOnlyForAnAmountWithACurrency) {
    Analytics().InitSDK();
    // A label for the trace, the input, the revenue expected or none, and the parameters that
    // should remain.
    struct Case {
        const char* label;
        AnalyticParams params;
        std::optional<std::pair<double, std::string>> revenue;
        std::vector<std::pair<std::string, std::string>> callbackParameters;
    };
    const std::vector<Case> cases = {
        {"amount and currency",
         {{"value", 0.25}, {"currency", "USD"}, {"network", "house"}},
         std::make_pair(0.25, std::string("USD")),
         Pairs({{"network", "house"}})},
        {"amount as text",
         {{"currency", "EUR"}, {"value", "1.5"}},
         std::make_pair(1.5, std::string("EUR")),
         {}},
        {"zero amount", {{"value", 0}, {"currency", "USD"}}, std::nullopt, {}},
        {"no currency", {{"value", 2.0}}, std::nullopt, {}},
        {"amount not a number",
         {{"value", "lots"}, {"currency", "USD"}, {"k", true}},
         std::nullopt,
         Pairs({{"k", "True"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        sdk->adjustEvents.clear();
        sdk->firebaseEvents.clear();
        Analytics().LogAdjustEvent(GAnalyticKey::Ad_Impression_Revenue, c.params, true);
        ASSERT_EQ(sdk->adjustEvents.size(), 1u);  // tracked even when the amount is unusable
        EXPECT_EQ(sdk->adjustEvents[0].token, "e5bs6b");
        EXPECT_EQ(sdk->adjustEvents[0].revenue, c.revenue);
        EXPECT_EQ(sdk->adjustEvents[0].callbackParameters, c.callbackParameters);
        EXPECT_TRUE(sdk->firebaseEvents.empty());  // the Adjust side only
    }
    // The log is not cleared inside the loop, so the line left by the "lots" case can be counted
    // here.
    EXPECT_EQ(log.With("Revenue value is not a number:lots").size(), 1u);
}

// Level indexes start at 0 and the reported level at 1, so index 6 gives "lv" 7. Later additions
// follow the two common entries.
TEST_F(AnalyticsManager, LevelAndModeStartEveryLevelMap) {
    StatusManager::SetNowLevelIndex(6);
    AnalyticParams params = Analytics().LogEventWithLvMode();
    params.Add("undo_used", 2);
    const AnalyticParams expected{{"lv", 7}, {"mode", "classic"}, {"undo_used", 2}};
    EXPECT_EQ(params, expected);
    // The level is stored as a 32-bit integer here; the Firebase expectations elsewhere in these
    // tests hold 64-bit ones.
    EXPECT_TRUE(std::holds_alternative<int32_t>(params.Find("lv")->value()));
}

// A clear is reported only when the level played equals the highest index; index 4 with the
// highest at 19 reports nothing. The milestone uses the level counted from 1: index 19 is level 20
// and adds level_complete_20, while index 20 is level 21 and adds none. Level 3000 shows that not
// every round number is a milestone.
TEST_F(AnalyticsManager, OnlyTheFirstClearOfTheFrontierLevelIsReportedWithItsMilestone) {
    Analytics().InitSDK();
    // The stored highest index, the index just played, and the event names expected in order.
    struct Case {
        int highest, now;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {19, 19, {"level_clear", "level_complete_20"}},
        {20, 20, {"level_clear"}},
        {19, 4, {}},  // a replay
        {0, 0, {"level_clear", "level_complete_1"}},
        {9, 9, {"level_clear", "level_complete_10"}},
        {10, 10, {"level_clear"}},
        {149, 149, {"level_clear", "level_complete_150"}},
        {1999, 1999, {"level_clear", "level_complete_2000"}},
        {2999, 2999, {"level_clear"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest);
        sdk->firebaseEvents.clear();
        // Both indexes are written for each case, so no case depends on what the previous one left
        // behind.
        StatusManager::SetHighestLevelIndex(c.highest);
        StatusManager::SetNowLevelIndex(c.now);
        Analytics().AnalyticWhenComplete();
        EXPECT_EQ(sdk->FirebaseNames(), c.events);
    }
}

// Gives the counters mostly different values, so that two swapped ones would be noticed.
TEST_F(AnalyticsManager, TheLevelClearCarriesThePlayCountersInOrder) {
    bool fastModeUsed = true;
    // The hook captures the local by reference and is asked at report time, which is why flipping
    // the variable further down changes the next report without setting the hook again.
    Analytics().SetHooks({.IsFastModeUsed = [&] { return fastModeUsed; }});
    Analytics().InitSDK();
    // Both indexes must be equal, or the clear counts as a replay and nothing is sent.
    StatusManager::SetHighestLevelIndex(19);
    StatusManager::SetNowLevelIndex(19);
    StatusManager::SetUndoUsedCount(2);
    StatusManager::SetAddTubeCount(1);
    StatusManager::SetView8step(3);
    StatusManager::SetViewallstep(1);
    StatusManager::SetCurrentPlugIndex(4);
    Analytics().AnalyticWhenComplete();

    ASSERT_EQ(sdk->firebaseEvents.size(), 2u);
    // Level index 19 appears as 20. Fast mode, a bool at its source, is sent as 1, although the
    // log spells it "True".
    const std::vector<FirebaseParameter> expected = {
        {"lv", int64_t{20}},           {"mode", std::string("classic")}, {"undo_used", int64_t{2}},
        {"addtube_used", int64_t{1}},  {"view8step_used", int64_t{3}},   {"viewallstep_used", int64_t{1}},
        {"fastmode_used", int64_t{1}}, {"plug_ID", int64_t{4}}};
    EXPECT_EQ(sdk->firebaseEvents[0].parameters, expected);
    EXPECT_EQ(sdk->firebaseEvents[1].parameters, std::nullopt);  // the milestone has none
    ASSERT_EQ(sdk->adjustEvents.size(), 2u);
    EXPECT_EQ(sdk->adjustEvents[0].token, "jot5ku");
    // Position 6 is the seventh entry, fastmode_used, which reaches Adjust as the text "1" and not
    // as "True".
    EXPECT_EQ(sdk->adjustEvents[0].callbackParameters[6],
              std::make_pair(std::string("fastmode_used"), std::string("1")));
    EXPECT_EQ(sdk->adjustEvents[1].token, "1m80ao");
    EXPECT_EQ(log.With("fastmode_used : True").size(), 1u);

    fastModeUsed = false;
    sdk->firebaseEvents.clear();
    // Reporting again works because the stored indexes are still equal at 19.
    Analytics().AnalyticWhenComplete();
    // The same position 6 now holds 0, so the parameter is sent even when fast mode was not used.
    EXPECT_EQ(std::get<int64_t>((*sdk->firebaseEvents[0].parameters)[6].value), 0);
    EXPECT_EQ(log.With("fastmode_used : False").size(), 1u);
}

// Outside production a map with an entry for each catalogue key records which events have been
// logged, and a name it lacks leaves a log line while the call itself goes on.
TEST_F(AnalyticsManager, TheCatalogueCheckRunsOnlyOutsideProduction) {
    Analytics().InitSDK();
    const auto* dic = Analytics().AllAnalyticItemDic();
    // An ASSERT, since the pointer is dereferenced right after and is null in production.
    ASSERT_NE(dic, nullptr);
    EXPECT_EQ(dic->size(), GAnalyticKey::Count);
    EXPECT_FALSE(dic->at("level_enter").Logged);
    Analytics().LogEvent(GAnalyticKey::level_enter, Analytics().LogEventWithLvMode());
    // An event sent to Adjust alone is marked as logged too.
    Analytics().LogAdjustEvent(GAnalyticKey::Ad_rewarded_video_show);
    Analytics().LogEvent("not_in_catalogue");
    EXPECT_TRUE(dic->at("level_enter").Logged);
    EXPECT_TRUE(dic->at("Ad_rewarded_video_show").Logged);
    EXPECT_FALSE(dic->at("level_clear").Logged);
    // The first count shows that the two known names left no such line; the second ties the single
    // one to the unknown name.
    EXPECT_EQ(log.With("Cannot find event name:").size(), 1u);
    EXPECT_EQ(log.With("[Log] [AnalyticManager] Cannot find event name:not_in_catalogue").size(), 1u);
}

// The map is absent here, so an unknown name passes without a complaint, and Adjust starts with
// the production environment and the quieter log level.
TEST_F(AnalyticsManager, ProductionSkipsTheCatalogueCheckAndStartsAdjustForProduction) {
    // Set before InitSDK, because the start-up reads it when it picks the Adjust environment.
    BuildSettings::SetProduct(true);
    Analytics().InitSDK();
    EXPECT_EQ(Analytics().AllAnalyticItemDic(), nullptr);
    Analytics().LogEvent("not_in_catalogue");
    Analytics().LogEvent(GAnalyticKey::level_clear);
    EXPECT_TRUE(log.With("Cannot find event name:").empty());
    // Two events were logged, but the unknown one has no token and so does not reach Adjust.
    EXPECT_EQ(sdk->AdjustTokens(), std::vector<std::string>{"jot5ku"});
    ASSERT_EQ(sdk->adjustStarts.size(), 1u);
    EXPECT_EQ(sdk->adjustStarts[0].environment, AdjustEnvironment::Production);
    EXPECT_EQ(sdk->adjustStarts[0].logLevel, AdjustLogLevel::Info);

    // Without the map a check still names what it cannot find.
    Analytics().AddInDic(GAnalyticKey::level_clear);
    EXPECT_EQ(log.With("Cannot find event name:level_clear").size(), 1u);
}

// InitSDK is called twice on purpose: the exact list of calls and the single Adjust start show
// that the second call starts nothing again.
TEST_F(AnalyticsManager, StartUpRunsFirebaseAdjustTheAnalyticSdkAndFacebookInOrderOnce) {
    Analytics().InitSDK();
    Analytics().InitSDK();

    // Firebase's start announces itself (the remote configuration is fetched) before it asks for
    // the instance id.
    const std::vector<std::string> calls = {
        "firebase.check", "firebase.defaults", "firebase.fetch",   "firebase.activate", "firebase.instanceId",
        "adjust.start",   "adjust.googleAdId", "analyticsdk.init", "facebook.init",     "facebook.activate"};
    // Compares the whole list, so a step that is missing, doubled or out of order fails.
    EXPECT_EQ(sdk->calls, calls);
    ASSERT_EQ(sdk->adjustStarts.size(), 1u);
    const auto& config = sdk->adjustStarts[0];
    EXPECT_EQ(config.appToken, AnalyticConfig::AdjustId());
    EXPECT_EQ(config.appToken.size(), 12u);
    // A build not marked as production starts Adjust in the sandbox with verbose logging.
    EXPECT_EQ(config.environment, AdjustEnvironment::Sandbox);
    EXPECT_EQ(config.logLevel, AdjustLogLevel::Verbose);
    EXPECT_TRUE(config.attributionChanged);
    const auto& settings = AnalyticConfig::Settings();
    EXPECT_EQ(sdk->analyticSdkInits, Pairs({{settings.AnalyticSdkAppId, settings.AnalyticSdkServerUrl}}));
    EXPECT_EQ(sdk->facebookInits, std::vector<std::string>{settings.FacebookAppId});
    EXPECT_EQ(sdk->facebookActivations, 1);
    // The advertising id asked for during the Adjust start has been handed on to MobleInfoManager.
    EXPECT_EQ(MobleInfoManager::Instance().GoogleAdId(), "gaid-1234");

    EXPECT_EQ(log.With("[Adjust] [AnalyticHelper] Init Succeed").size(), 1u);
    EXPECT_EQ(log.With("[Adjust] [AnalyticHelper] getGoogleAdId:gaid-1234").size(), 1u);
    EXPECT_EQ(log.With("[Facebook] [AnalyticHelper] Init Succeed").size(), 1u);
    EXPECT_EQ(log.With("[Facebook] [AnalyticHelper] AppId:" + settings.FacebookAppId).size(), 1u);
}

// Drives the attribution callback that start-up gave to Adjust, and catches the resulting request
// in a hook instead of sending it. The referrer field is the UUID, an underscore and a JSON object
// of the fields that are set.
TEST_F(AnalyticsManager, AnAttributionIsReportedAsAFormWithTheUuidAndItsFieldsInOrder) {
    struct Sent {
        std::string url;
        FormFields fields;
    };
    std::vector<Sent> sent;
    std::optional<AttributionReply> reply;
    MobleInfoManager::Instance().SetUUID("uuid-42");
    // Stands in for the HTTP layer: it stores the request and answers at once, here with an empty
    // reply, so everything has finished when the callback returns.
    Analytics().SetHooks(
        {.SendAttribution = [&](const std::string& url, const FormFields& fields, auto onReply) {
            sent.push_back({url, fields});
            onReply(reply);
        }});
    Analytics().InitSDK();
    // Calling at(0) throws if Adjust was not started, where plain indexing would be undefined.
    const auto changed = sdk->adjustStarts.at(0).attributionChanged;

    // Campaign is set before network, yet network comes first in the result: the order is that of
    // the attribution's fields, and unset fields are left out of both the JSON and the log.
    AdjustAttribution some;
    some.campaign = "spring";
    some.network = "house";
    changed(some);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, AnalyticConfig::Settings().AdsHost + "/packageLog/Instanceallreferrer.php");
    EXPECT_EQ(sent[0].fields, Pairs({{"packagename", GameConfig::Settings().PackageId},
                                     {"referrer", R"(uuid-42_{"network":"house","campaign":"spring"})"}}));
    EXPECT_EQ(log.With("[Adjust] [AnalyticHelper] Attribution Changed").size(), 1u);
    const auto pairs = log.With("[Adjust] [AnalyticHelper] Key:");
    EXPECT_EQ(pairs, (std::vector<std::string>{
                         "[Brio-Velmo] [Adjust] [AnalyticHelper] Key:network, Value:house",
                         "[Brio-Velmo] [Adjust] [AnalyticHelper] Key:campaign, Value:spring"}));

    // Filled by position, so this line depends on the declaration order of the struct's members.
    AdjustAttribution all{"tn", "tt", "nw", "cp", "ag", "cr", "cl", "ad"};
    changed(all);
    EXPECT_EQ(
        sent.at(1).fields.at(1).second,
        R"(uuid-42_{"trackerName":"tn","trackerToken":"tt","network":"nw","campaign":"cp","adgroup":"ag",)"
        R"("creative":"cr","clickLabel":"cl","adid":"ad"})");
}

// Three outcomes are told apart: no reply at all, a reply with status 200, and a reply with status
// 500. Each leaves one line.
TEST_F(AnalyticsManager, TheAttributionReplyIsOnlyLogged) {
    // Captured by reference in the hook, so the loop can change the answer without setting the
    // hook again.
    std::optional<AttributionReply> reply;
    Analytics().SetHooks(
        {.SendAttribution = [&](const std::string&, const FormFields&, auto onReply) { onReply(reply); }});
    Analytics().InitSDK();
    const auto changed = sdk->adjustStarts.at(0).attributionChanged;
    struct Case {
        std::optional<AttributionReply> reply;
        const char* line;
    };
    const Case cases[] = {
        {std::nullopt, "[Adjust] Attribution Request send Failed"},
        {AttributionReply{200, "ok"}, "[Adjust] Attribution Request Succeed"},
        {AttributionReply{500, "no"}, "[Adjust] Attribution Request Failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        log.lines.clear();
        reply = c.reply;
        // An attribution with no field set is still reported.
        changed(AdjustAttribution{});
        // The wide search makes sure that no second outcome is logged beside the expected one.
        EXPECT_EQ(log.With("Attribution Request").size(), 1u);
        EXPECT_EQ(log.With(c.line).size(), 1u);
    }

    // With no HTTP layer wired in the report is not sent.
    log.lines.clear();
    // The callback taken earlier is used again and notices the change, so the hook is looked up
    // when an attribution arrives and not when Adjust is started.
    Analytics().SetHooks({});
    changed(AdjustAttribution{});
    EXPECT_EQ(log.With("[Adjust] Attribution Request send Failed").size(), 1u);
}

// Each refused set differs from the current one in a single field, so the exception can only come
// from that field.
TEST(AnalyticSettings, BadAccountValuesAreRefusedAndChangeNothing) {
    // A copy and not a reference, because the settings are changed below and must be put back from
    // it.
    const AnalyticSettings before = AnalyticConfig::Settings();
    // Returns a changed copy of the saved settings, leaving `before` as it was.
    auto with = [&](auto change) {
        AnalyticSettings s = before;
        change(s);
        return s;
    };
    EXPECT_THROW(AnalyticConfig::ApplySettings(with([](auto& s) { s.AdjustId = "short"; })),
                 std::invalid_argument);
    EXPECT_THROW(
        AnalyticConfig::ApplySettings(with([](auto& s) { s.AnalyticSdkAppId = std::string(32, 'G'); })),
        std::invalid_argument);
    // The same kind of address is accepted below with https, so it is the plain http scheme that
    // is refused.
    EXPECT_THROW(AnalyticConfig::ApplySettings(with([](auto& s) { s.AdsHost = "http://ads.example"; })),
                 std::invalid_argument);
    EXPECT_EQ(AnalyticConfig::AdjustId(), before.AdjustId);

    // The host ends in a slash and the path starts with one; the resulting URL has just one
    // between them.
    AnalyticConfig::ApplySettings(with([](auto& s) { s.AdsHost = "https://collect.example/"; }));
    EXPECT_EQ(AnalyticConfig::AttributionUrl(), "https://collect.example/packageLog/Instanceallreferrer.php");
    // The settings are static and outlive this test, so they are restored for the tests that run
    // after it in the same process.
    AnalyticConfig::ApplySettings(before);
}
