// The Firebase layers: start-up, the Firebase leg of an event with its value typing, and the
// typed remote-config reads with their defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analytics/FirebaseConfig.h"
#include "support/AnalyticsFixture.h"

using namespace flasko;

namespace {

using Firebase = test::AnalyticsFixture;

// Checks the Firebase layers through their manager: start-up, the conversion of event parameters,
// and typed reads of remote values. Tests set the recording SDK's answers first and then call
// InitSDK, which with this SDK has finished starting by the time it returns. Before a successful
// start events are refused and remote reads give defaults; afterwards a read tries the remote
// text, then the default, then the type's zero. The parameter order and text parsing tests need no
// SDK and use no fixture.
FirebaseManager& Manager() {
    return FirebaseManager::Instance();
}

}  // namespace

TEST_F(Firebase, StartUpResolvesDependenciesAnnouncesTheStartAndLearnsTheInstanceId) {
    int started = 0;
    // The callback has to be added before InitSDK, because the announcement happens inside that
    // call.
    FirebaseHandler::Instance().FirebaseInitSuccessCallBack.Add([&] {
        ++started;
        EXPECT_FALSE(FirebaseHelper::Instance().IsInit());  // announced before it is marked started
    });
    EXPECT_EQ(Manager().UserPseudoId(), std::nullopt);
    Manager().InitSDK();
    // The repeated call must change nothing: the callback count and the log lines below all stay
    // at one.
    Manager().InitSDK();

    EXPECT_EQ(started, 1);
    EXPECT_TRUE(FirebaseHelper::Instance().IsInit());
    EXPECT_EQ(Manager().UserPseudoId(), "pseudo-0001");
    EXPECT_EQ(log.With("[FirebaseManager] ZyAdSdk --- InitSDK").size(), 1u);
    EXPECT_EQ(log.With("[FirebaseDebug] [FirebaseHelper] UserPseudoId:pseudo-0001").size(), 1u);
    EXPECT_EQ(log.With("[FirebaseDebug] [FirebaseHelper] SDK Init Succeed").size(), 1u);
}

TEST_F(Firebase, AnInstanceIdRequestThatFailsLeavesNoId) {
    // The id is optional. A failed request leaves it empty, not blank text, and does not undo the
    // start, so IsInit still holds.
    sdk->instanceId = std::nullopt;
    Manager().InitSDK();
    EXPECT_TRUE(FirebaseHelper::Instance().IsInit());
    EXPECT_EQ(Manager().UserPseudoId(), std::nullopt);
    EXPECT_EQ(log.With("[FirebaseDebug] [FirebaseHelper] UserPseudoId Get Faild").size(), 1u);
}

TEST_F(Firebase, UnresolvedDependenciesStartNothingDropEventsAndKeepTheDefaults) {
    sdk->firebaseStatus = FirebaseDependencyStatus::UnavailableUpdateRequired;
    // The 7 is there to be ignored: the read at the end must give the default 2, since Firebase
    // never started.
    sdk->remoteValues["interstitial_ad_scene"] = "7";
    int started = 0;
    FirebaseHandler::Instance().FirebaseInitSuccessCallBack.Add([&] { ++started; });
    Manager().InitSDK();

    EXPECT_EQ(started, 0);
    EXPECT_FALSE(FirebaseHelper::Instance().IsInit());
    EXPECT_EQ(log.With("[FirebaseDebug] [FirebaseHelper] Could not resolve all Firebase dependencies: "
                       "UnavailableUpdateRequired")
                  .size(),
              1u);
    EXPECT_TRUE(log.With("SDK Init Succeed").empty());
    // The failure stops start-up before the instance id is even requested.
    EXPECT_EQ(std::count(sdk->calls.begin(), sdk->calls.end(), "firebase.instanceId"), 0);

    // The event does not reach the SDK, and the refusal names it in the log so that the loss can
    // be traced.
    Manager().LogEvent(GAnalyticKey::level_enter);
    EXPECT_TRUE(sdk->firebaseEvents.empty());
    EXPECT_EQ(
        log.With("[FirebaseDebug] [FirebaseHelper] Log Event Failed, SDK is not Init. Event Name:level_enter")
            .size(),
        1u);
    EXPECT_EQ(Manager().GetIntRemoteConfig("interstitial_ad_scene"), 2);
    EXPECT_EQ(Manager().GetIntRemoteConfig("adsdk_delay_init_time"), 20);
}

TEST_F(Firebase, WithoutAnSdkFirebaseCountsAsMissing) {
    // A null SDK must be tolerated by InitSDK and take the same path as a failed dependency check,
    // reported as UnavailableMissing.
    FirebaseHelper::Instance().SetSdk(nullptr);
    Manager().InitSDK();
    EXPECT_FALSE(FirebaseHelper::Instance().IsInit());
    EXPECT_EQ(log.With("Could not resolve all Firebase dependencies: UnavailableMissing").size(), 1u);
}

TEST_F(Firebase, EventsBeforeStartUpAreRefused) {
    // Sent through AnalyticManager instead of the Firebase manager, because only there does one
    // event reach both services and show that Firebase's refusal does not hold back Adjust.
    AnalyticManager::Instance().LogEvent(GAnalyticKey::level_clear);
    EXPECT_TRUE(sdk->firebaseEvents.empty());
    EXPECT_EQ(log.With("Log Event Failed, SDK is not Init. Event Name:level_clear").size(), 1u);
    EXPECT_EQ(sdk->AdjustTokens(), std::vector<std::string>{"jot5ku"});  // Adjust has no such gate
}

TEST_F(Firebase, ParametersAreTypedIntegerDoubleOrText) {
    Manager().InitSDK();
    struct Case {
        const char* label;
        AnalyticValue value;
        std::variant<int64_t, double, std::string> expected;
    };
    // Only int, float and double stay numeric. An int64 goes out as text, as do bools and enums,
    // and the text "7" is not turned into a number. A float is widened as it is, so 0.4f arrives
    // as about 0.400000006, not as the double 0.4.
    const Case cases[] = {
        {"int", 7, int64_t{7}},
        {"negative int", -100, int64_t{-100}},
        {"float", 0.5f, 0.5},
        {"float widened", 0.4f, static_cast<double>(0.4f)},
        {"double", 0.25, 0.25},
        {"text", "7", std::string("7")},
        {"int64", int64_t{12345678901}, std::string("12345678901")},
        {"bool", true, std::string("True")},
        {"enum", RewardedVideoType::ViewAllStep, std::string("ViewAllStep")},
        {"enum by name", AnalyticEnumName{"addtube"}, std::string("addtube")},
    };
    AnalyticParams params;
    // Labels double as parameter names and must differ from each other: a repeated key would
    // overwrite its earlier value and the size check below would fail.
    for (const auto& c : cases)
        params.Add(c.label, c.value);
    Manager().LogEvent("typed", &params);

    ASSERT_EQ(sdk->firebaseEvents.size(), 1u);
    const auto& got = *sdk->firebaseEvents[0].parameters;
    // Must stop the test on a mismatch, since the loop uses the same index for the received list
    // and the table.
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_EQ(got[i].name, cases[i].label);
        EXPECT_EQ(got[i].value, cases[i].expected);
    }
}

TEST_F(Firebase, ABareEventHasNoParametersAndAnEmptyMapAnEmptyList) {
    Manager().InitSDK();
    // An empty map is not the same as no map: the null pointer yields no parameter list, while
    // this one yields a list with no entries.
    const AnalyticParams none;
    Manager().LogEvent(GAnalyticKey::app_startup);
    Manager().LogEvent(GAnalyticKey::first_install, &none);
    ASSERT_EQ(sdk->firebaseEvents.size(), 2u);
    EXPECT_EQ(sdk->firebaseEvents[0].parameters, std::nullopt);
    EXPECT_EQ(sdk->firebaseEvents[1].parameters, std::vector<FirebaseParameter>{});
}

TEST(AnalyticParamsOrder, AKeyAddedAgainKeepsItsPlaceAndTakesTheNewValue) {
    AnalyticParams params{{"lv", 3}, {"mode", "classic"}};
    // "lv" changes from the number 3 to the text "3" without moving, so type and value are both
    // replaced; only the new key "way" goes to the end.
    params.Add("lv", "3").Add("way", "iaa");
    std::vector<std::string> keys;
    for (const auto& [key, value] : params)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"lv", "mode", "way"}));
    EXPECT_EQ(*params.Find("lv"), AnalyticValue("3"));
    // A missing key gives a null pointer, so callers must check before dereferencing.
    EXPECT_EQ(params.Find("missing"), nullptr);
}

TEST_F(Firebase, EveryRemoteConfigKeyReadsItsDefaultUntilFirebaseHasAValue) {
    Manager().InitSDK();
    // Pins the number of defaults; adding or removing a key means changing this count along with
    // the checks below.
    EXPECT_EQ(FirebaseConfig::RemoteConfigDefaultDic().size(), 18u);
    EXPECT_EQ(Manager().GetIntRemoteConfig(GFirebaseKey::interstitial_ad_scene), 2);
    EXPECT_EQ(Manager().GetStringRemoteConfig(GFirebaseKey::update_popup), "");
    EXPECT_FALSE(Manager().GetBoolRemoteConfig(GFirebaseKey::boolean_gdpr_show));
    EXPECT_FALSE(Manager().GetBoolRemoteConfig(GFirebaseKey::use_amazon_logic));
    EXPECT_EQ(Manager().GetIntRemoteConfig(GFirebaseKey::ball_theme_ab_test), 0);
    EXPECT_FALSE(Manager().GetBoolRemoteConfig(GFirebaseKey::magic_ball_ab_test));
    // Compared exactly, which works because the defaults are floats too; no rounding takes place
    // between the table and the read.
    const std::pair<const char*, float> floats[] = {
        {"AdLTV_OneDay_Top10Percent", 0.4f},  {"AdLTV_OneDay_Top20Percent", 0.3f},
        {"AdLTV_OneDay_Top30Percent", 0.2f},  {"AdLTV_OneDay_Top40Percent", 0.1f},
        {"AdLTV_OneDay_Top50Percent", 0.08f}, {"AdLTV_OneDay_Top60Percent", 0.05f},
        {"adsdk_fb_threshold", 10000.0f}};
    for (const auto& [key, value] : floats)
        EXPECT_EQ(Manager().GetFloatRemoteConfig(key), value) << key;
    for (const char* key :
         {"adsdk_enable_banner", "adsdk_enable_interstitial", "adsdk_enable_rewarded", "adsdk_enable_mrec"})
        EXPECT_TRUE(Manager().GetBoolRemoteConfig(key)) << key;
    EXPECT_EQ(Manager().GetIntRemoteConfig("adsdk_delay_init_time"), 20);
    // The default is stored as a float, so a double read returns the widened 0.4f and not 0.4.
    EXPECT_EQ(Manager().GetDoubleRemoteConfig("AdLTV_OneDay_Top10Percent"), static_cast<double>(0.4f));
    EXPECT_EQ(log.With("[RemoteConfig] [FirebaseHandler] Key:interstitial_ad_scene Type:Int Value:2").size(),
              1u);
}

TEST_F(Firebase, RemoteValuesReadAsTheirTypeAndUnreadableOnesFallBackToTheDefault) {
    // Some values fit the type they are read as and some do not. "YES" and "off" are valid bools
    // and "1e3" is a valid float, but "soon" and "3.5" are not integers and "perhaps" is not a
    // bool. Those fall back to their defaults; 3.5 is not cut to 3, it yields the default 0.
    sdk->remoteValues = {
        {"interstitial_ad_scene", "5"},  {"adsdk_delay_init_time", "soon"},
        {"boolean_gdpr_show", "YES"},    {"adsdk_enable_mrec", "off"},
        {"use_amazon_logic", "perhaps"}, {"AdLTV_OneDay_Top10Percent", "0.75"},
        {"adsdk_fb_threshold", "1e3"},   {"update_popup", R"({"upgdate_to_version":"1.2.0"})"},
        {"ball_theme_ab_test", "3.5"},   {"no_default", "9"}};
    Manager().InitSDK();
    EXPECT_EQ(Manager().GetIntRemoteConfig("interstitial_ad_scene"), 5);
    EXPECT_EQ(Manager().GetIntRemoteConfig("adsdk_delay_init_time"), 20);
    EXPECT_TRUE(Manager().GetBoolRemoteConfig("boolean_gdpr_show"));
    EXPECT_FALSE(Manager().GetBoolRemoteConfig("adsdk_enable_mrec"));
    EXPECT_FALSE(Manager().GetBoolRemoteConfig("use_amazon_logic"));
    EXPECT_EQ(Manager().GetFloatRemoteConfig("AdLTV_OneDay_Top10Percent"), 0.75f);
    EXPECT_EQ(Manager().GetFloatRemoteConfig("adsdk_fb_threshold"), 1000.0f);
    EXPECT_EQ(Manager().GetStringRemoteConfig("update_popup"), R"({"upgdate_to_version":"1.2.0"})");
    EXPECT_EQ(Manager().GetIntRemoteConfig("ball_theme_ab_test"), 0);
    // A key needs no default as long as Firebase has a value for it.
    EXPECT_EQ(Manager().GetIntRemoteConfig("no_default"), 9);
    // 0.75 is exact in binary, so the float and the double read agree here, unlike for 0.4.
    EXPECT_EQ(Manager().GetDoubleRemoteConfig("AdLTV_OneDay_Top10Percent"), 0.75);

    // Neither a remote value nor a default: the type's zero, and a line that says so.
    EXPECT_EQ(Manager().GetIntRemoteConfig("unknown_key"), 0);
    EXPECT_EQ(Manager().GetStringRemoteConfig(""), "");
    EXPECT_EQ(log.With("Key:unknown_key Type:Int has no value and no default").size(), 1u);
}

TEST(RemoteConfigText, FirebaseTextReadsAsEachType) {
    struct Case {
        const char* text;
        RemoteConfigType type;
        // An empty optional marks unreadable text, which lets the caller fall back to a default.
        // Otherwise the variant's type counts in the comparison too, so 0.1 as Double and 0.1f as
        // Float are different results.
        std::optional<RemoteConfigValue> expected;
    };
    // Numbers must use the whole text, so "12 " with its trailing blank is refused, while a String
    // keeps its blanks. Int is parsed wide and then cut: 4294967301 is 2^32 + 5 and leaves 5. A
    // double too large for a float becomes infinity instead of being refused. Empty text is a
    // valid false for Bool, but "2" is neither true nor false.
    const Case cases[] = {
        {"true", RemoteConfigType::Bool, true},
        {"On", RemoteConfigType::Bool, true},
        {"", RemoteConfigType::Bool, false},
        {"n", RemoteConfigType::Bool, false},
        {"2", RemoteConfigType::Bool, std::nullopt},
        {"-12", RemoteConfigType::Long, int64_t{-12}},
        {"4294967301", RemoteConfigType::Int, int32_t{5}},  // narrowed to 32 bits
        {"12 ", RemoteConfigType::Int, std::nullopt},
        {"1.5", RemoteConfigType::Int, std::nullopt},
        {"0.1", RemoteConfigType::Double, 0.1},
        {"0.1", RemoteConfigType::Float, 0.1f},
        {"1e300", RemoteConfigType::Float, std::numeric_limits<float>::infinity()},
        {"abc", RemoteConfigType::Double, std::nullopt},
        {" spaced ", RemoteConfigType::String, std::string(" spaced ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + std::string(EnumName(c.type)));
        EXPECT_EQ(ParseRemoteText(c.text, c.type), c.expected);
    }
}
