// ad_plugin.json: every field read as written, anything unusable refused as a whole (the
// defaults, which fill every request, with one log line), a missing file the defaults too.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/zyad/AdPluginConfig.h"
#include "support/ProfileFixture.h"
#include "support/TestFolders.h"

namespace flasko {
namespace {

// Checks how AdPluginConfig takes its values from three sources: default construction, JSON text
// given to Parse, and a file in the folder given to Load. Parse hands back either a config or an
// error text, so its tests need neither disk nor log. The Load tests capture the log around the
// call and look at both the returned values and the number of lines logged.
TEST(AdPluginConfig, TheDefaultsFillEveryRequest) {
    const AdPluginConfig config;
    for (double rate : {config.FillRate.Banner, config.FillRate.MRec, config.FillRate.Interstitial,
                        config.FillRate.Rewarded, config.FillRate.OpenApp})
        EXPECT_EQ(rate, 1);
    EXPECT_EQ(config.FailNextLoads, 0);
    EXPECT_EQ(config.DisplayFailures, 0);
    EXPECT_FALSE(config.SubjectToGdpr);
    EXPECT_EQ(config.Mediation, Mediation::Max);
}

TEST(AdPluginConfig, ReadsEveryField) {
    const auto parsed = AdPluginConfig::Parse(R"({
        "fill_rate": {"banner": 0.5, "rewarded": 0, "open_app": 0.25},
        "load_seconds": 2.5, "fail_next_loads": 3, "display_failures": 1, "subject_to_gdpr": true,
        "mediation": "admob", "interstitial_close_seconds": 2, "rewarded_seconds": 30, "seed": 7,
        "remote_config": {"adsdk_enable_mrec": false}})");
    ASSERT_TRUE(parsed.config) << parsed.error;
    const AdPluginConfig& c = *parsed.config;
    EXPECT_EQ(c.FillRate.Banner, 0.5);
    EXPECT_EQ(c.FillRate.MRec, 1) << "a format left out keeps its default";
    EXPECT_EQ(c.FillRate.Rewarded, 0);
    EXPECT_EQ(c.FillRate.OpenApp, 0.25);
    EXPECT_EQ(c.LoadSeconds, 2.5);
    EXPECT_EQ(c.FailNextLoads, 3);
    EXPECT_EQ(c.DisplayFailures, 1);
    EXPECT_TRUE(c.SubjectToGdpr);
    EXPECT_EQ(c.Mediation, Mediation::Admob);
    EXPECT_EQ(c.InterstitialCloseSeconds, 2);
    EXPECT_EQ(c.RewardedSeconds, 30);
    EXPECT_EQ(c.Seed, 7u);
    EXPECT_EQ(c.RemoteConfig["adsdk_enable_mrec"], false);

    // A bare number in place of the object applies across formats: 0.3 turns up in Interstitial
    // and OpenApp, neither of which the text names.
    const auto all = AdPluginConfig::Parse(R"({"fill_rate": 0.3})");
    ASSERT_TRUE(all.config);
    EXPECT_EQ(all.config->FillRate.Interstitial, 0.3);
    EXPECT_EQ(all.config->FillRate.OpenApp, 0.3);
    // An object with no fields is accepted, while the empty text among the refused cases is not.
    EXPECT_TRUE(AdPluginConfig::Parse("{}").config);
}

TEST(AdPluginConfig, RefusesAFileItCannotUseAsAWhole) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Errors are compared as whole strings, so rewording a message in the parser means changing it
    // here too. The fill_rate cases step outside the range at both ends, with 1.5 and -0.1.
    const Case cases[] = {
        {"", "not valid JSON (or nested too deep)"},
        {"{\"fill_rate\": 1,", "not valid JSON (or nested too deep)"},
        {"[1]", "not a JSON object"},
        {R"({"fil_rate": 1})", "unknown field \"fil_rate\""},
        {R"({"fill_rate": 1.5})", "\"fill_rate\" must lie between 0 and 1"},
        {R"({"fill_rate": "all"})", "\"fill_rate\" is neither a number nor an object of formats"},
        {R"({"fill_rate": {"video": 1}})", "\"fill_rate\" has an unknown format \"video\""},
        {R"({"fill_rate": {"banner": -0.1}})", "\"fill_rate\": \"banner\" must lie between 0 and 1"},
        {R"({"load_seconds": "1"})", "\"load_seconds\" is not a number"},
        {R"({"load_seconds": -1})", "\"load_seconds\" must lie between 0 and 3600"},
        {R"({"fail_next_loads": 1.5})", "\"fail_next_loads\" is not a count (a whole number from 0)"},
        {R"({"display_failures": -2})", "\"display_failures\" is not a count (a whole number from 0)"},
        {R"({"subject_to_gdpr": 1})", "\"subject_to_gdpr\" is not true or false"},
        {R"({"mediation": "ironsource"})", "\"mediation\" is neither \"max\" nor \"admob\""},
        {R"({"remote_config": []})", "\"remote_config\" is not an object"},
    };
    for (const auto& c : cases) {
        const auto parsed = AdPluginConfig::Parse(c.text);
        EXPECT_FALSE(parsed.config) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

class AdPluginConfigFile : public testing::ProfileFixture {
protected:
    // The temporary stream closes at the end of the statement, so the text is written out before
    // Load reads it, and each call replaces the earlier content.
    void Write(const std::string& text) { std::ofstream(folder / AdPluginConfig::FileName) << text; }
};

TEST_F(AdPluginConfigFile, AMissingOrBrokenFileGivesTheDefaultsWithOneLine) {
    {
        // Nothing has been written yet, so this Load meets a missing file. Each block has its own
        // CapturedLog, which keeps the line counts apart.
        test::CapturedLog log;
        const AdPluginConfig config = AdPluginConfig::Load(folder);
        EXPECT_EQ(config.FillRate.Rewarded, 1);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("every ad request fills"), std::string::npos);
    }
    {
        // The zero rate is valid by itself and stands before the bad field. Getting 1 back shows
        // that the good value was dropped along with the bad one.
        Write(R"({"fill_rate": 0, "load_seconds": "soon"})");
        test::CapturedLog log;
        const AdPluginConfig config = AdPluginConfig::Load(folder);
        EXPECT_EQ(config.FillRate.Rewarded, 1) << "nothing of a refused file is used";
        EXPECT_EQ(config.LoadSeconds, 1);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("\"load_seconds\" is not a number"), std::string::npos) << log.lines[0];
    }
    {
        // Zero differs from the default of 1, so it shows the file was used. A usable file logs
        // one line as well.
        Write(R"({"fill_rate": 0})");
        test::CapturedLog log;
        EXPECT_EQ(AdPluginConfig::Load(folder).FillRate.Banner, 0);
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

}  // namespace
}  // namespace flasko
