/*
 * Checks how TemplateManager turns packaged table text into typed rows, and what it does with
 * broken text. The parser tests hand text straight to the static ParseTable<Row> and read defects
 * through ErrorOf. The TemplateManagerInit tests write files into a temporary data root and go
 * through Instance(), Init() and the getters instead. Init() has to run before the getters are
 * read, and as the instance is shared by the process, the fixture destroys it after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PackagedDataError.h"
#include "profile/TemplateManager.h"
#include "support/TestFolders.h"

using namespace flasko;
using flasko::test::TempDataRoot;

namespace {

// A table file as packaged: three header lines, one CRLF-terminated line per row, one extra CRLF.
std::string TableText(const std::vector<std::string>& rows) {
    std::string text = "id|name\r\nstring|string\r\nnotes\r\n";
    for (const auto& row : rows)
        text += row + "\r\n";
    // The extra line break is there to be cut: the parser drops the last character of the text,
    // which leaves a lone \r as the last line, and such a line is skipped.
    return text + "\r\n";
}

// Gives the parser's message, or a fixed text when nothing is thrown. That text contains none of
// the fragments the tests look for, so a defect that goes unnoticed still fails the search.
template <class Row>
std::string ErrorOf(const std::string& text) {
    try {
        TemplateManager::ParseTable<Row>(text, "Template/Test");
    } catch (const PackagedDataError& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

}  // namespace

TEST(TemplateLoader, HeaderLinesAndSkippedLinesGiveNoRows) {
    // No extra line break here: cutting the last character leaves "c\r", still a third line, so
    // the text is exactly its header and counts as an empty table.
    EXPECT_TRUE(TemplateManager::ParseTable<PlugTemplate>("a\r\nb\r\nc\r\n", "t").empty());
    EXPECT_TRUE(TemplateManager::ParseTable<PlugTemplate>(TableText({}), "t").empty());

    const auto table = TemplateManager::ParseTable<PlugTemplate>(
        TableText({"//1|commented|1|1|false", "##2|hashed|2|2|false", "|3|piped|3|3|false", "", "\r",
                   "4|kept|4|4|false"}),
        "t");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_TRUE(table.Contains("4"));
}

TEST(TemplateLoader, ColumnsAreTypedByPosition) {
    const auto plugs = TemplateManager::ParseTable<PlugTemplate>(
        TableText(
            {"3|img_plug_3|3|40|false", "4|img_plug_4|4|50|TRUE", "5|img_plug_5|5|60|True|extra|columns"}),
        "t");
    ASSERT_EQ(plugs.size(), 3u);
    const PlugTemplate& p = plugs.At("3");
    EXPECT_EQ(p.id, "3");
    EXPECT_EQ(p.name, "img_plug_3");
    EXPECT_EQ(p.order, 3);
    EXPECT_EQ(p.unlockLevel, 40);
    EXPECT_FALSE(p.isOutside);
    // TRUE and True are read like true. Row 5 also shows that surplus columns at the end are
    // ignored.
    EXPECT_TRUE(plugs.At("4").isOutside);
    EXPECT_TRUE(plugs.At("5").isOutside);
    EXPECT_EQ(plugs.Find("6"), nullptr);

    std::vector<std::string> order;
    for (const auto& [id, row] : plugs)
        order.push_back(id);
    EXPECT_EQ(order, (std::vector<std::string>{"3", "4", "5"}));  // file order

    const auto iap = TemplateManager::ParseTable<IapTemplate>(
        TableText({"7|Coins|a note|coins_s|and.coins_s|ios.coins_s|1.99|1,2,3| 100 , 5 ,1|coin|1|0|2",
                   "8|No ads||noads|and.noads|ios.noads|4.5|||none|0|1|1"}),
        "t");
    const IapTemplate& coins = iap.At("7");
    EXPECT_EQ(coins.id, 7);
    EXPECT_EQ(coins.note, "a note");
    EXPECT_FLOAT_EQ(coins.price, 1.99f);
    EXPECT_EQ(coins.itemID, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(coins.itemNum, (std::vector<int>{100, 5, 1}));
    EXPECT_EQ(coins.itemType, "coin");
    EXPECT_EQ(coins.sort, 2);
    // An empty column is an empty list, whereas an empty item between commas, as in 1,,2 further
    // down, is a defect.
    EXPECT_TRUE(iap.At("8").itemID.empty());
    EXPECT_EQ(iap.At("8").note, "");

    // Integer ids are keyed by their decimal text.
    const auto balls = TemplateManager::ParseTable<BallTemplate>(TableText({" 12 |3|-4", "+5|1|1"}), "t");
    // The key comes from the parsed number, not from the column text: " 12 " is found as 12 and
    // "+5" as 5.
    EXPECT_EQ(balls.At("12").order, -4);
    EXPECT_EQ(balls.At("5").id, 5);
}

TEST(TemplateLoader, DefectsNameTheTableAndTheLine) {
    struct Case {
        std::string error;
        const char* expected;
    };
    const Case cases[] = {
        {ErrorOf<PlugTemplate>(TableText({"1|a|1|1|false", "2|b|2"})),
         "Template/Test: line 5: has 3 columns"},
        {ErrorOf<PlugTemplate>(TableText({"1|a|one|1|false"})), "line 4: column 2 (order) is not an integer"},
        {ErrorOf<PlugTemplate>(TableText({"1|a|1|1|yes"})),
         "line 4: column 4 (isOutside) is not true or false"},
        {ErrorOf<PlugTemplate>(TableText({"1|a|1|1|false", "1|b|2|2|false"})), "line 5: duplicate id \"1\""},
        {ErrorOf<BallTemplate>(TableText({"99999999999|1|1"})), "line 4: column 0 (id) is not an integer"},
        {ErrorOf<BallTemplate>(TableText({"1|1|1", "01|2|2"})), "line 5: duplicate id \"1\""},
        {ErrorOf<IapTemplate>(TableText({"1|n|n|p|a|i|1,5|1|1|coin|0|0|0"})),
         "column 6 (price) is not a number"},
        {ErrorOf<IapTemplate>(TableText({"1|n|n|p|a|i|1.5|1,,2|1|coin|0|0|0"})),
         "column 7 (itemID) is not a list of integers"},
    };
    for (const auto& c : cases)
        EXPECT_NE(c.error.find(c.expected), std::string::npos) << c.error;
}

// A table shorter than its header is broken, not empty: the game would show raw text keys.
TEST(TemplateLoader, ATableShorterThanItsHeaderIsAPackagedDataError) {
    const char* texts[] = {
        "",
        "id|en\n",                                        // one line
        "id|en\nstring|string\nnotes\ncommon_ok|OK\n\n",  // LF breaks only: one line
        "id|en\r\nstring|string\r\n",                     // two lines
    };
    for (const char* text : texts) {
        // The fragment has no line number in it: the complaint is about the table as a whole, not
        // about one row. Even the empty text, which has no last character to cut, must end in this
        // error.
        EXPECT_NE(ErrorOf<LanguageTemplate>(text).find("Template/Test: has "), std::string::npos)
            << ErrorOf<LanguageTemplate>(text);
    }
}

TEST(TemplateLoader, TheLastCharacterOfTheFileIsDropped) {
    // Without the extra line break at the end the last row loses its last character.
    const std::string text = "h\r\nh\r\nh\r\n1|a|1|1|false\r\n2|b|2|2|true";
    EXPECT_NE(ErrorOf<PlugTemplate>(text).find("line 5: column 4 (isOutside) is not true or false: \"tru\""),
              std::string::npos);
}

namespace {

// Puts one valid row in each of the nine tables. The root is a member, so it exists before SetUp
// writes into it and still exists when TearDown destroys the manager.
class TemplateManagerInit : public ::testing::Test {
protected:
    void SetUp() override {
        root.WriteText("Template/AdanalyticTemplate",
                       TableText({"Ad_undo_show|ios001|and001|true|undo button"}));
        root.WriteText("Template/AnalyticTemplate",
                       TableText({"level_clear|ios002|and002|lv|int|level|TRUE"}));
        root.WriteText("Template/AwardTemplate", TableText({"award_1|Coins|n|1|ic_coin|0|1|text"}));
        root.WriteText("Template/BallTemplate", TableText({"1|1|1"}));
        root.WriteText("Template/IapTemplate", TableText({"1|n|n|p|a|i|0.99|1|100|coin|1|0|1"}));
        root.WriteText("Template/ItemTemplate", TableText({"1|Coin|n|ic_coin|text"}));
        root.WriteText("Template/LanguageTemplate", TableText({"common_ok|OK|好|OK|OK|OK|OK|ОК|OK"}));
        root.WriteText("Template/PlugTemplate", TableText({"9|img_plug_9|9|90|false"}));
        root.WriteText("Template/TubeunlocklevelTemplate", TableText({"1|1|0"}));
    }
    void TearDown() override { TemplateManager::DestroyInstance(); }

    TempDataRoot root;
};

}  // namespace

TEST_F(TemplateManagerInit, LoadsEveryTable) {
    auto& templates = TemplateManager::Instance();
    templates.Init();
    EXPECT_TRUE(templates.GetAdanalyticTemplate().At("Ad_undo_show").necessary);
    EXPECT_EQ(templates.GetAnalyticTemplate().At("level_clear").AndroidWord, "and002");
    EXPECT_EQ(templates.GetAwardTemplate().At("award_1").itemIcon, "ic_coin");
    EXPECT_EQ(templates.GetBallTemplate().size(), 1u);
    EXPECT_FLOAT_EQ(templates.GetIapTemplate().At("1").price, 0.99f);
    EXPECT_EQ(templates.GetItemTemplate().At("1").name, "Coin");
    EXPECT_EQ(templates.GetLanguageTemplate().At("common_ok").cn, "好");
    EXPECT_EQ(templates.GetPlugTemplate().At("9").unlockLevel, 90);
    EXPECT_EQ(templates.GetTubeunlocklevelTemplate().At("1").unlockLevel, 0);
}

TEST_F(TemplateManagerInit, AMissingOrDefectiveTableIsReportedAndChangesNothing) {
    auto& templates = TemplateManager::Instance();
    templates.Init();

    // Two tables are broken at once: the language file is gone and plug row 10 has "x" as its
    // unlockLevel. The error names the language table, so that one is checked before the plug
    // table. On disk the name ends in .txt; WriteText and Resource() go without it.
    std::filesystem::remove(root.Path() / "Template/LanguageTemplate.txt");
    root.WriteText("Template/PlugTemplate",
                   TableText({"9|img_plug_9|9|90|false", "10|img_plug_10|10|x|false"}));
    try {
        templates.Init();
        FAIL() << "a missing table must be reported";
    } catch (const PackagedDataError& e) {
        EXPECT_EQ(e.Resource(), "Template/LanguageTemplate");
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos);
    }
    // A header without rows is a valid table, so Init now gets past the languages and stops at the
    // plugs.
    root.WriteText("Template/LanguageTemplate", TableText({}));
    try {
        templates.Init();
        FAIL() << "a defective table must be reported";
    } catch (const PackagedDataError& e) {
        EXPECT_EQ(e.Resource(), "Template/PlugTemplate");
    }
    // Both sizes are those of the first Init. Had the last call stored its tables one by one, the
    // empty language table would be in place with size 0; a new set may replace the old one only
    // when the whole set has been read.
    EXPECT_EQ(templates.GetLanguageTemplate().size(), 1u);
    EXPECT_EQ(templates.GetPlugTemplate().size(), 1u);
}
