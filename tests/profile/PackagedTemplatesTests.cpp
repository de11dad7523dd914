// The configuration tables packaged with the game (the build's data folder).
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "profile/GameConfig.h"
#include "profile/TemplateManager.h"

using namespace flasko;

namespace {

// Loads the table anew on each call and returns its row count. A table that cannot be loaded
// throws, which fails the calling test.
template <class Row>
size_t RowsOf() {
    return TemplateManager::LoadTable<Row>().size();
}

// True for exactly six characters, each a lowercase letter or a digit: "ab12cd" passes, "AB12CD"
// and "ab12c" do not. The casts to unsigned char are needed because the character functions are
// undefined for negative values other than EOF. An empty word is rejected by its length, so
// callers deal with permitted blanks first.
bool IsToken(const std::string& word) {
    if (word.size() != 6) return false;
    for (char c : word)
        if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}  // namespace

// Tables of a set size are compared exactly, and the others need at least one row. The checks are
// not fatal, so a wrong count in one table does not hide a wrong count in a later one.
TEST(PackagedTemplates, EveryTableOfThisPackageLoads) {
    EXPECT_GT(RowsOf<AdanalyticTemplate>(), 0u);
    EXPECT_GT(RowsOf<AnalyticTemplate>(), 0u);
    EXPECT_GT(RowsOf<AwardTemplate>(), 0u);
    // The ball table has no constant to compare with here, so its size is written out. A change in
    // the number of balls has to be made here too.
    EXPECT_EQ(RowsOf<BallTemplate>(), 12u);
    EXPECT_GT(RowsOf<IapTemplate>(), 0u);
    EXPECT_GT(RowsOf<ItemTemplate>(), 0u);
    // The plug and tube row counts are tied to the constants in GameConfig. A new theme needs its
    // row and the raised constant together.
    EXPECT_EQ(RowsOf<PlugTemplate>(), static_cast<size_t>(GameConfig::PlugThemeCount));
    EXPECT_EQ(RowsOf<TubeunlocklevelTemplate>(), static_cast<size_t>(GameConfig::TubeThemeCount));
}

// Checks each plug row by itself and then the order numbers as a whole. Together with the row
// count checked above, they must form an unbroken run from 1 to PlugThemeCount.
TEST(PackagedTemplates, PlugsHaveOneOrderEachAndTheBoardPlugExists) {
    const auto plugs = TemplateManager::LoadTable<PlugTemplate>();
    // Both sets collect the values seen so far, which turns a failed insert into the sign of a
    // duplicate.
    std::set<int> orders, levels;
    int boardPlugs = 0;
    for (const auto& [id, plug] : plugs) {
        SCOPED_TRACE(id);
        // insert() returns false in second when the value is already there. The trace holds the id
        // of the later of the two rows.
        EXPECT_TRUE(orders.insert(plug.order).second) << "order used twice";
        // Two plugs may not unlock at the same level, so a level leads to one plug at most.
        EXPECT_TRUE(levels.insert(plug.unlockLevel).second) << "unlock level used twice";
        // The name is derived from the order and not from the row id: order 9 requires
        // "img_plug_9".
        EXPECT_EQ(plug.name, "img_plug_" + std::to_string(plug.order));
        if (plug.order == 9) ++boardPlugs;  // the board always draws the plug of order 9
    }
    // Orders are unique by the check above, so this mainly guards against the row being absent.
    EXPECT_EQ(boardPlugs, 1);
    // The set is sorted, so its ends are the lowest and highest order. Unique whole numbers from 1
    // to the number of rows leave no gap: three rows with lowest 1 and highest 3 can only be 1, 2
    // and 3.
    EXPECT_EQ(*orders.begin(), 1);
    EXPECT_EQ(*orders.rbegin(), GameConfig::PlugThemeCount);
}

// Matches a written list of event names against the two analytics tables, then checks the tokens
// of both platforms. A new event needs a row in one of the tables and an entry in this list; a
// change to one side alone fails.
TEST(PackagedTemplates, EveryAnalyticsEventHasOneTokenRow) {
    // Names are compared exactly as spelled, with mixed case and unusual spellings included, so a
    // rename has to be made here and in the table together. The level_complete_ names run singly
    // from 1 to 10, by tens up to 100, and then 150, 200, 500, 1000 and 2000. A row for a number
    // in between, such as level_complete_11, would count as an extra one.
    const std::vector<std::string> catalogue = {"Ad_add_tune_show",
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
    // The events are spread over two tables with the same token columns, so both are loaded and
    // checked as one collection.
    const auto ads = TemplateManager::LoadTable<AdanalyticTemplate>();
    const auto events = TemplateManager::LoadTable<AnalyticTemplate>();
    // Each Contains() result counts as 0 or 1. A sum of 0 means the event has no row, and 2 means
    // it is in both tables.
    for (const auto& name : catalogue)
        EXPECT_EQ(ads.Contains(name) + events.Contains(name), 1) << name;
    // Covers the opposite direction. Once the listed names are each found in one table, a surplus
    // row makes the total larger than the list: one unlisted event gives a difference of one.
    EXPECT_EQ(ads.size() + events.size(), catalogue.size());

    // Tokens are Adjust-style (six lowercase letters or digits), never shared between events.
    std::set<std::string> tokens;
    // Takes the set by reference, so what one call inserts is still there for the next. The id is
    // used for the failure message alone.
    auto check = [&](const std::string& id, const std::string& word) {
        // An event may lack a token on a platform. Blanks return before the insert, because a
        // second blank would otherwise count as a shared token.
        if (word.empty()) return;
        EXPECT_TRUE(IsToken(word)) << id << ": " << word;
        // The insert fails for a token already seen, even within the same row: an event with one
        // token for both Android and iOS is reported at its second word.
        EXPECT_TRUE(tokens.insert(word).second) << id << ": " << word;
    };
    // These rows come first, so a token shared between the two tables is reported under the id
    // from the second one.
    for (const auto& [id, row] : ads) {
        check(id, row.AndroidWord);
        check(id, row.iOSWord);
    }
    // Continues with the same set, which is what makes tokens comparable across the tables.
    for (const auto& [id, row] : events) {
        check(id, row.AndroidWord);
        check(id, row.iOSWord);
    }
    // Blank tokens are accepted above, so a table with an empty token column would pass those
    // checks. This event must have an Android token, and its row must be in the second table.
    EXPECT_FALSE(events.At("level_clear").AndroidWord.empty());
}
