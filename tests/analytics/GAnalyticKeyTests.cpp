// The event catalogue: its names in declaration order, the rewarded-button names, and the
// catalogue-check items built from the token tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analytics/GAnalyticKey.h"
#include "engine/Resources.h"
#include "profile/TemplateManager.h"
#include "support/TestFolders.h"

using namespace flasko;

namespace {

// The catalogue as the event server knows it, in declaration order.
const std::vector<std::string> ExpectedCatalogue = {"Ad_add_tune_show",
                                                    "Ad_undo_show",
                                                    "Ad_theme_show",
                                                    "Ad_firstwin_show",
                                                    "Ad_solve_eight_show",
                                                    "Ad_solve_all_show",
                                                    "Ad_giftbox_show",
                                                    "show_sdk_consent_privacy",
                                                    "show_sdk_consent_option",
                                                    "click_sdk_consent_save_accept",
                                                    "click_sdk_consent_save_reject",
                                                    "click_sdk_consent_accept",
                                                    "click_sdk_consent_more",
                                                    "consent_gdpr_yes",
                                                    "consent_gdpr_no",
                                                    "ATT_start",
                                                    "ATT_authorized",
                                                    "ATT_denied",
                                                    "idfa_user",
                                                    "Nonidfa_user",
                                                    "Total_Ads_Revenue_001",
                                                    "Ad_Impression_Revenue",
                                                    "AdLTV_OneDay_Top10Percent",
                                                    "AdLTV_OneDay_Top20Percent",
                                                    "AdLTV_OneDay_Top30Percent",
                                                    "AdLTV_OneDay_Top40Percent",
                                                    "AdLTV_OneDay_Top50Percent",
                                                    "AdLTV_OneDay_Top60Percent",
                                                    "Ad_total_interstitial_show",
                                                    "Ad_rewarded_video_click",
                                                    "Ad_rewarded_video_show",
                                                    "Ad_rewarded_video_showing",
                                                    "Ad_rewarded_video_end",
                                                    "TotalAdsRevenueFbToken",
                                                    "first_install",
                                                    "app_startup",
                                                    "privacy_click",
                                                    "game_ball_click",
                                                    "level_enter",
                                                    "game_add_tube_click",
                                                    "game_undo_click",
                                                    "game_restart_click",
                                                    "game_viewstep_click",
                                                    "view8step_click",
                                                    "view8step_show",
                                                    "viewallstep_click",
                                                    "viewallstep_show",
                                                    "level_clear",
                                                    "level_restart",
                                                    "level_fail",
                                                    "endpage_next_click",
                                                    "level_complete_1",
                                                    "level_complete_2",
                                                    "level_complete_3",
                                                    "level_complete_4",
                                                    "level_complete_5",
                                                    "level_complete_6",
                                                    "level_complete_7",
                                                    "level_complete_8",
                                                    "level_complete_9",
                                                    "level_complete_10",
                                                    "level_complete_20",
                                                    "level_complete_30",
                                                    "level_complete_40",
                                                    "level_complete_50",
                                                    "level_complete_60",
                                                    "level_complete_70",
                                                    "level_complete_80",
                                                    "level_complete_90",
                                                    "level_complete_100",
                                                    "level_complete_150",
                                                    "level_complete_200",
                                                    "level_complete_500",
                                                    "level_complete_1000",
                                                    "level_complete_2000",
                                                    "get_theme_success",
                                                    "get_coins",
                                                    "prop_get",
                                                    "token_get",
                                                    "token_used",
                                                    "plugclaim_show",
                                                    "plugclaim_use",
                                                    "plugclaim_later",
                                                    "hiddenlevel_unlock_show",
                                                    "hiddenlevel_unlock_next_click",
                                                    "limiting_tutorial_show",
                                                    "limiting_tutorial_close",
                                                    "keylock_tutorial_show",
                                                    "keylock_tutorial_close",
                                                    "data_transfer_click",
                                                    "data_transfer_close",
                                                    "data_transfer_signin",
                                                    "data_transfer_signin_success",
                                                    "data_transfer_signin_fail",
                                                    "data_transfer_signin_cancel",
                                                    "data_upload_click",
                                                    "data_upload_success",
                                                    "data_upload_fail",
                                                    "data_upload_cancel",
                                                    "data_download_click",
                                                    "data_download_success",
                                                    "data_download_fail",
                                                    "data_download_cancel",
                                                    "account_logout",
                                                    "account_logout_success",
                                                    "account_logout_cancel",
                                                    "notification_grant",
                                                    "notification_reject"};

}  // namespace

// The declared list is checked from two sides: the walk over All() must give the same names in the
// same order as ExpectedCatalogue, and each constant must hold its own identifier as text. The
// first check catches an entry that was moved, added or dropped, the second a constant whose
// string differs from its name.
TEST(GAnalyticKey, DeclarationListHoldsTheCatalogueInOrderAndEveryConstantItsName) {
    const auto& all = GAnalyticKey::All();
    std::vector<std::string> walked(all.begin(), all.end());
    // A lone count is easier to read in a failure than the difference of two long vectors. A new
    // event changes this number, ExpectedCatalogue and the two other 108 checks below.
    EXPECT_EQ(walked.size(), 108u);
    EXPECT_EQ(walked, ExpectedCatalogue);

// The argument is used once as a member name and once, through the # operator, as a string
// literal. For level_clear the line becomes EXPECT_EQ(GAnalyticKey::level_clear, "level_clear");
// and the semicolon belongs to the macro because the list puts no separator between its entries.
#define FLASKO_EXPECT_OWN_NAME(name) EXPECT_EQ(GAnalyticKey::name, #name);
    // The list macro applies the macro it is handed to its entries, so a key added to the list is
    // checked here without an edit. A constant declared outside the list would not be reached.
    FLASKO_ANALYTIC_KEYS(FLASKO_EXPECT_OWN_NAME)
#undef FLASKO_EXPECT_OWN_NAME
}

// RewardedLog picks an event by button type and ad stage together. An empty string stands for no
// event, and the table expects it for None and MagicBall even at the stage where the other buttons
// have a name.
TEST(GAnalyticKey, OnlyTheShownStageOfARewardedButtonNamesAnEvent) {
    struct Case {
        RewardedVideoType type;
        const char* shown;  // the name for UIShow
    };
    // The seven names that are not empty are the first seven entries of ExpectedCatalogue, in the
    // same order. They are compared as exact text, so their spelling has to stay as it is in both
    // places.
    const Case cases[] = {
        {RewardedVideoType::None, ""},
        {RewardedVideoType::GameAddTube, "Ad_add_tune_show"},
        {RewardedVideoType::Undo, "Ad_undo_show"},
        {RewardedVideoType::Theme, "Ad_theme_show"},
        {RewardedVideoType::FirstVictory, "Ad_firstwin_show"},
        {RewardedVideoType::ViewEightStep, "Ad_solve_eight_show"},
        {RewardedVideoType::ViewAllStep, "Ad_solve_all_show"},
        {RewardedVideoType::GameComplete, "Ad_giftbox_show"},
        {RewardedVideoType::MagicBall, ""},
    };
    // These six stages and UIShow make seven, in line with AdStatus::End having the value 6 in the
    // next test. The array is filled by hand, so a stage added to the enumeration is covered only
    // once it is listed here.
    const AdStatus otherStages[] = {AdStatus::Ready,   AdStatus::Click,   AdStatus::Show,
                                    AdStatus::Showing, AdStatus::ClickAd, AdStatus::End};
    // Nine button types with six other stages give 54 pairs that must stay empty, besides the nine
    // lookups for UIShow.
    for (const auto& c : cases) {
        // All rows share the same two assertions, so the trace is what tells which button type
        // failed.
        SCOPED_TRACE(std::string(EnumName(c.type)));
        EXPECT_EQ(GAnalyticKey::RewardedLog(c.type, AdStatus::UIShow), c.shown);
        for (AdStatus status : otherStages)
            EXPECT_EQ(GAnalyticKey::RewardedLog(c.type, status), "");
    }
    // Interstitials get no event name from this lookup, not even for UIShow, the stage that does
    // name one for rewarded buttons. Two pairs are sampled here, not the whole set.
    EXPECT_EQ(GAnalyticKey::InterstitialLog(InterstitialType::GameComplete, AdStatus::UIShow), "");
    EXPECT_EQ(GAnalyticKey::InterstitialLog(InterstitialType::GameRePlay, AdStatus::Show), "");
}

// Pins the numbers and the texts of the ad enumerations. Inserting a value before one of those
// checked would shift its number, and renaming one would break the conversion between text and
// value, which is tested in both directions.
TEST(GAnalyticKey, AdEnumerationsKeepTheirValuesAndNames) {
    EXPECT_EQ(static_cast<int>(RewardedVideoType::MagicBall), 8);
    EXPECT_EQ(static_cast<int>(InterstitialType::GameComplete), 2);
    EXPECT_EQ(static_cast<int>(AdStatus::End), 6);
    EXPECT_EQ(EnumName(RewardedVideoType::ViewEightStep), "ViewEightStep");
    EXPECT_EQ(EnumName(InterstitialType::GameRePlay), "GameRePlay");
    EXPECT_EQ(EnumName(AdStatus::ClickAd), "ClickAd");
    // 42 lies outside the enumeration, whose End is 6. The lookup has to answer such a value with
    // an empty name.
    EXPECT_EQ(EnumName(static_cast<AdStatus>(42)), "");
    EXPECT_EQ(ParseRewardedVideoType("GameAddTube"), RewardedVideoType::GameAddTube);
    // Parsing is case sensitive: "uishow" does not match UIShow. A text that matches nothing gives
    // nullopt and not a default stage, so a caller can tell the two apart.
    EXPECT_EQ(ParseAdStatus("uishow"), std::nullopt);
}

// AllKeyDic joins the declared names with the flags held by TemplateManager, so the outcome
// depends on which tables that singleton has loaded. It is destroyed first to shed what an earlier
// test left in it, and again at the end so that nothing loaded here reaches a later one.
TEST(GAnalyticKey, CatalogueItemsTakeNecessaryFromThePackagedTokenTables) {
    TemplateManager::DestroyInstance();
    TemplateManager::Instance().Init();
    const auto dic = GAnalyticKey::AllKeyDic();
    EXPECT_EQ(dic.size(), 108u);
    // The map key and the item's own Name have to agree, and an item starts out as not logged
    // whatever its Necessary flag says.
    for (const auto& [name, item] : dic) {
        EXPECT_EQ(item.Name, name);
        EXPECT_FALSE(item.Logged) << name;
    }
    // The map is const, so it is read with at(), which throws on an absent key. A name missing
    // from the dictionary therefore fails the test and cannot pass as a default item with a false
    // flag.
    EXPECT_TRUE(dic.at("level_clear").Necessary);   // analytics table
    EXPECT_TRUE(dic.at("Ad_undo_show").Necessary);  // ad-analytics table
    EXPECT_FALSE(dic.at("ATT_start").Necessary);    // declared, never sent
    EXPECT_FALSE(dic.at("notification_reject").Necessary);
    TemplateManager::DestroyInstance();
}

// Replaces both token tables with small ones to settle two questions the packaged data leaves
// open: which table wins when a name is in both, and what a name found in neither gets.
TEST(GAnalyticKey, CatalogueItemsPreferTheAdTableAndTreatAMissingRowAsNotNecessary) {
    // The packaged path has to be taken before the TempDataRoot exists, because from then on
    // resources are expected to come from the temporary folder, and the copy below needs the
    // original as its source.
    const auto packaged = Resources::Root() / "Template";
    test::TempDataRoot root;
    // Called without options, copy creates the target folder and takes the files directly inside
    // the source, not those in nested folders. The remaining templates stay available to Init
    // while the two token tables are overwritten.
    std::filesystem::copy(packaged, root.Path() / "Template");
    // Three lines precede the data: column names, column types and a notes line. The rows that
    // matter start on the fourth.
    const std::string header3 = "id|a|b|c\r\nstring|string|string|string\r\nnotes\r\n";
    // level_clear in both tables with different flags; app_startup in neither.
    root.WriteText("Template/AdanalyticTemplate", header3 + "level_clear|||false|in both\r\n\r\n");
    // The flag sits at a different place in each table: in the ad table it is the fourth field, in
    // this one the seventh, hence the six separators before true. The shared header names only
    // four columns, so the flag is found by position and not by its column name.
    root.WriteText("Template/AnalyticTemplate",
                   header3 + "level_clear||||||true\r\nATT_start||||||true\r\n\r\n");
    // The old instance goes only after both files are written, so that Init loads these rows and
    // no flag from the packaged tables survives.
    TemplateManager::DestroyInstance();
    TemplateManager::Instance().Init();

    const auto dic = GAnalyticKey::AllKeyDic();
    // The ad table says false and the analytics table true, and false must win. Combining the two
    // flags with a logical or would give true here, so a row in the ad table settles the matter
    // even when its flag is off.
    EXPECT_FALSE(dic.at("level_clear").Necessary);
    // With the packaged tables this same key is false, so the true here can only come from the row
    // written above.
    EXPECT_TRUE(dic.at("ATT_start").Necessary);
    // A name without a row still gets an item, with the flag off, so the at() call finds it and
    // does not throw.
    EXPECT_FALSE(dic.at("app_startup").Necessary);
    // The two tables hold only two distinct names between them, yet the size is unchanged: the
    // declared catalogue decides which items exist, and the tables supply just the flag.
    EXPECT_EQ(dic.size(), 108u);
    TemplateManager::DestroyInstance();
}
