// The Adjust token set: built field by field from the ad-analytics table, refused with the event
// name of the first missing token (the Fb token may be missing).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ads/AdConfig.h"
#include "ads/AdManager.h"
#include "ads/ZyAdjustTokens.h"
#include "profile/TemplateManager.h"
#include "support/FakeNativePlugin.h"
#include "support/ProfileFixture.h"

namespace flasko {
namespace {

// Fills a builder with a distinct token for each event, so a value landing in the wrong field
// would show. The tests start from this complete builder and blank one setter at a time, then let
// BuildError turn the exception from Build into text they can compare. The fixture below moves on
// to the real ad-analytics table, where dropping a row takes the place of blanking a field.
ZyAdjustTokens::Builder Full() {
    ZyAdjustTokens::Builder b;
    b.TokenOfTop10("t10").TokenOfTop20("t20").TokenOfTop30("t30").TokenOfTop40("t40").TokenOfTop50("t50");
    b.TokenOfTop60("t60").TokenOfADImpressionRevenue("imp").TokenOfTotalAdsRevenue001("t01");
    b.TokenOfTotalAdsRevenueFb("fb").TokenOfTotalAdsRevenueM("mmm").TokenOfTotalAdsRevenueN("nnn");
    return b;
}

// Returns the refusal text of Build, or an empty string when the build succeeds. Only
// std::invalid_argument is caught, so another exception type escapes and fails the test.
std::string BuildError(const ZyAdjustTokens::Builder& builder) {
    try {
        builder.Build();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

// Top50 and Top30 are not blanked here; Top20 is covered by the pair at the end, where N is
// cleared before Top20 and Top20 is still the one named.
TEST(ZyAdjustTokens, TheFirstMissingTokenNamesItsEventAndTheFbTokenMayBeEmpty) {
    const ZyAdjustTokens all = Full().Build();
    EXPECT_EQ(all.Top10Token(), "t10");
    EXPECT_EQ(all.ADImpressionRevenueToken(), "imp");
    EXPECT_EQ(all.TotalAdsRevenueNToken(), "nnn");
    // The setter returns a reference to the temporary builder, which lives until the end of the
    // full expression, so the chain must stay in one statement.
    EXPECT_EQ(Full().TokenOfTotalAdsRevenueFb("").Build().TotalAdsRevenueFbToken(), "");

    // Pairs a setter, held as a member pointer, with the event name expected in the message once
    // that setter has been given an empty string.
    struct Case {
        ZyAdjustTokens::Builder& (ZyAdjustTokens::Builder::*clear)(std::string);
        const char* event;
    };
    const Case cases[] = {
        {&ZyAdjustTokens::Builder::TokenOfTop10, "AdLTV_OneDay_Top10Percent"},
        {&ZyAdjustTokens::Builder::TokenOfTop40, "AdLTV_OneDay_Top40Percent"},
        {&ZyAdjustTokens::Builder::TokenOfTop60, "AdLTV_OneDay_Top60Percent"},
        {&ZyAdjustTokens::Builder::TokenOfADImpressionRevenue, "Ad_Impression_Revenue"},
        {&ZyAdjustTokens::Builder::TokenOfTotalAdsRevenue001, "Total_Ads_Revenue_001"},
        {&ZyAdjustTokens::Builder::TokenOfTotalAdsRevenueM, "Total_Ads_Revenue_m"},
        {&ZyAdjustTokens::Builder::TokenOfTotalAdsRevenueN, "Total_Ads_Revenue_n"},
    };
    for (const auto& c : cases) {
        // A new full builder for each case keeps the field blanked by the previous case from being
        // named again.
        ZyAdjustTokens::Builder b = Full();
        (b.*c.clear)("");
        EXPECT_EQ(BuildError(b), std::string("Lack of token for event:") + c.event);
    }
    // Checked in field order: the first of two missing ones is named.
    EXPECT_EQ(BuildError(Full().TokenOfTotalAdsRevenueN("").TokenOfTop20("")),
              "Lack of token for event:AdLTV_OneDay_Top20Percent");
}

// Runs the token set against the loaded template tables, with the ad bridge reset on both sides of
// each test.
class AdjustTokenSet : public testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        test::ResetAdBridge();
        // The tests read the ad-analytics table through TemplateManager, so it is initialised
        // before their bodies run.
        TemplateManager::Instance().Init();
    }
    void TearDown() override {
        test::ResetAdBridge();
        ProfileFixture::TearDown();
    }
    // The packaged table without the row of `eventName`.
    static TemplateTable<AdanalyticTemplate> Without(std::string_view eventName) {
        // Builds a separate table instead of removing the row, so the table held by
        // TemplateManager stays whole for the other tests.
        TemplateTable<AdanalyticTemplate> table;
        for (const auto& [id, row] : TemplateManager::Instance().GetAdanalyticTemplate())
            if (id != eventName) table.Add(id, row);
        return table;
    }
};

TEST_F(AdjustTokenSet, ComesFromTheAdAnalyticsTableAndTheTwoFixedTokens) {
    const auto& table = TemplateManager::Instance().GetAdanalyticTemplate();
    const ZyAdjustTokens tokens = AdManager::GetAdjustTokens(table);
    EXPECT_EQ(tokens.Top10Token(), table.At("AdLTV_OneDay_Top10Percent").AndroidWord);
    EXPECT_EQ(tokens.Top60Token(), table.At("AdLTV_OneDay_Top60Percent").AndroidWord);
    EXPECT_EQ(tokens.ADImpressionRevenueToken(), table.At("Ad_Impression_Revenue").AndroidWord);
    EXPECT_EQ(tokens.TotalAdsRevenue001Token(), table.At("Total_Ads_Revenue_001").AndroidWord);
    EXPECT_EQ(tokens.TotalAdsRevenueFbToken(), table.At("TotalAdsRevenueFbToken").AndroidWord);
    // The M and N tokens are compared with the ad settings, not with a table row; the ones above
    // come from the AndroidWord column.
    EXPECT_EQ(tokens.TotalAdsRevenueMToken(), AdConfig::Settings().TotalAdsRevenueMToken);
    EXPECT_EQ(tokens.TotalAdsRevenueNToken(), AdConfig::Settings().TotalAdsRevenueNToken);
    // An unknown event gives an empty string and does not throw, which leaves the refusal to
    // Build.
    EXPECT_EQ(AdManager::GetAdAdjustToken(table, "NoSuchEvent"), "");
}

TEST_F(AdjustTokenSet, AMissingRowFailsTheBuildExceptTheFbOne) {
    // With nothing set, the first field in order is reported, which is Top10.
    EXPECT_EQ(BuildError(ZyAdjustTokens::Builder()), "Lack of token for event:AdLTV_OneDay_Top10Percent");
    try {
        AdManager::GetAdjustTokens(Without("Ad_Impression_Revenue"));
        // Reached only if no exception came; without it a build that wrongly succeeded would pass
        // unnoticed.
        ADD_FAILURE() << "built without the impression revenue token";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Lack of token for event:Ad_Impression_Revenue");
    }
    EXPECT_EQ(AdManager::GetAdjustTokens(Without("TotalAdsRevenueFbToken")).TotalAdsRevenueFbToken(), "");
}

}  // namespace
}  // namespace flasko
