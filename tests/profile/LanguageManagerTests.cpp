/*
 * Checks how LanguageManager turns table rows into the texts of one language. Init picks a column
 * by system language, resolves escapes and fills the table that GetText and FormatText read; a
 * text that cannot be found falls back to its key. Most tests pass language and rows directly,
 * while one goes through the packaged table, which TemplateManager must have loaded first. The
 * managers and the locale override are global, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SystemLanguage.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"
#include "profile/TemplateManager.h"

using namespace flasko;

namespace {

// One row whose every cell names its own column.
LanguageTemplate ColumnNamesRow(std::string id) {
    // Filled by position, so this order must match the fields of LanguageTemplate: the id first,
    // then the eight languages.
    return {std::move(id), "en", "cn", "pt", "fr", "de", "sp", "ru", "jp"};
}

class LanguageManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        LanguageManager::DestroyInstance();
        TemplateManager::DestroyInstance();
        SystemLocale::ClearOverride();
    }
    // Creates the manager on first use; since TearDown destroys it, each test of this fixture
    // begins without any texts.
    LanguageManager& Manager() { return LanguageManager::Instance(); }
};

}  // namespace

TEST(LanguageManagerColumns, SystemLanguagePicksItsColumn) {
    struct Case {
        SystemLanguage language;
        const char* column;
    } cases[] = {
        {SystemLanguage::Chinese, "cn"},
        {SystemLanguage::ChineseSimplified, "cn"},
        {SystemLanguage::ChineseTraditional, "cn"},
        {SystemLanguage::French, "fr"},
        {SystemLanguage::German, "de"},
        {SystemLanguage::Japanese, "jp"},
        {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::Russian, "ru"},
        {SystemLanguage::Spanish, "sp"},
        {SystemLanguage::English, "en"},
        {SystemLanguage::Italian, "en"},
        {SystemLanguage::Korean, "en"},
        {SystemLanguage::Indonesian, "en"},
        {SystemLanguage::Unknown, "en"},
    };
    // Each cell holds its column's name, so the text found tells which column was read. Languages
    // without a column, such as Italian or Korean, read "en".
    const std::vector<LanguageTemplate> rows = {ColumnNamesRow("key")};
    for (const auto& c : cases) {
        EXPECT_EQ(c.column, LanguageManager::BuildTextTable(rows, c.language).at("key"))
            << SystemLocale::NameOf(c.language);
    }
}

TEST_F(LanguageManagerTest, RequestCodes) {
    struct Case {
        SystemLanguage language;
        const char* code;
    } cases[] = {
        {SystemLanguage::Chinese, "zh"},
        {SystemLanguage::ChineseSimplified, "zh"},
        {SystemLanguage::ChineseTraditional, "zh"},
        {SystemLanguage::Indonesian, "in"},
        {SystemLanguage::Japanese, "ja"},
        {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::Thai, "th"},
        {SystemLanguage::Turkish, "tr"},
        {SystemLanguage::Vietnamese, "vi"},
        // Languages the game translates can still get "en" here: the servers know fewer.
        {SystemLanguage::German, "en"},
        {SystemLanguage::French, "en"},
        {SystemLanguage::Russian, "en"},
        {SystemLanguage::Spanish, "en"},
        {SystemLanguage::English, "en"},
        {SystemLanguage::Unknown, "en"},
    };
    for (const auto& c : cases) {
        // The code depends on the language alone, so no rows are needed. Calling Init again on the
        // same manager replaces the language.
        Manager().Init(c.language, {});
        EXPECT_EQ(c.code, Manager().SwitchLanguage()) << SystemLocale::NameOf(c.language);
        EXPECT_EQ(c.language, Manager().Language());
    }
}

TEST_F(LanguageManagerTest, LookupFallsBackToTheKey) {
    LanguageTemplate noFrench = ColumnNamesRow("no_french");
    noFrench.fr.clear();
    // The fourth text of the last row is the French one. Its cell holds a backslash and an n as
    // two characters, which must come out as one line break.
    Manager().Init(SystemLanguage::French,
                   {ColumnNamesRow("filled"),
                    noFrench,
                    {"two_lines", "", "", "", "Ligne un\\nLigne deux", "", "", "", ""}});

    EXPECT_EQ("fr", Manager().GetText("filled"));
    EXPECT_EQ("no_french", Manager().GetText("no_french"))
        << "an empty cell shows the key, not the English text";
    EXPECT_EQ("Ligne un\nLigne deux", Manager().GetText("two_lines"));
    EXPECT_EQ("missing_key", Manager().GetText("missing_key"));
    EXPECT_EQ("", Manager().GetText(""));
}

TEST_F(LanguageManagerTest, GetTextBeforeInitShowsKeys) {
    // Without Init there are no texts, and the key is returned instead of an error.
    EXPECT_EQ("common_ok", Manager().GetText(GLanguageKey::common_ok));
}

TEST_F(LanguageManagerTest, FormatTextKeepsABrokenTranslation) {
    Manager().Init(SystemLanguage::English, {{"good", "Level {0}", "", "", "", "", "", "", ""},
                                             {"broken", "Level {1", "", "", "", "", "", "", ""}});
    EXPECT_EQ("Level 12", Manager().FormatText("good", 12));

    // The log sink is shared by the whole program. It is silenced for the calls below and put back
    // at the end.
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    // The placeholder lacks its closing brace, so formatting fails and the raw text is returned
    // instead of an exception reaching the caller.
    EXPECT_EQ("Level {1", Manager().FormatText("broken", 12));
    EXPECT_EQ("missing {0}", Manager().FormatText("missing {0}")) << "a missing key is shown, not formatted";
    Log::SetSink(std::move(previous));
}

TEST_F(LanguageManagerTest, RepeatedIdIsADefectivePackage) {
    // Neither row wins: a doubled id stops Init with an exception.
    EXPECT_THROW(Manager().Init(SystemLanguage::English, {ColumnNamesRow("twice"), ColumnNamesRow("twice")}),
                 std::runtime_error);
}

TEST_F(LanguageManagerTest, InitReadsThePackagedTableInTheSystemLanguage) {
    // Has to come before Init without arguments, which takes its rows from this table.
    TemplateManager::Instance().Init();
    const auto& table = TemplateManager::Instance().GetLanguageTemplate();
    ASSERT_FALSE(table.empty());
    const LanguageTemplate& first = table.begin()->second;

    ASSERT_TRUE(SystemLocale::SetOverride("ru_RU.UTF-8"));
    Manager().Init();
    EXPECT_EQ(SystemLanguage::Russian, Manager().Language());
    // The expected text is unescaped too, because GetText returns resolved text while the table
    // holds raw cells. The first row needs Russian and Japanese texts, as an empty cell would give
    // the key.
    EXPECT_EQ(LanguageManager::Unescape(first.ru), Manager().GetText(first.id));

    // The developer setting beats the device language.
    Manager().SetTestConfig(true, SystemLanguage::Japanese);
    // The setting takes effect with the next Init, which also reads the other column.
    Manager().Init();
    EXPECT_EQ(SystemLanguage::Japanese, Manager().Language());
    EXPECT_EQ(LanguageManager::Unescape(first.jp), Manager().GetText(first.id));

    // With the flag off, the language passed along is ignored and the device language counts
    // again.
    Manager().SetTestConfig(false, SystemLanguage::Japanese);
    Manager().Init();
    EXPECT_EQ(SystemLanguage::Russian, Manager().Language());
}

TEST(LanguageManagerUnescape, ResolvesEscapes) {
    // Backslashes are doubled for C++, so "\\n" is two characters of input. The surrogate pair
    // D83D DE00 joins into U+1F600, four bytes of UTF-8, while half a pair becomes the replacement
    // character U+FFFD. An escaped brace loses only its backslash, and so does a character of
    // several bytes, which must stay whole.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"plain text", "plain text"},
        {"one\\ntwo", "one\ntwo"},
        {"a\\tb\\rc", "a\tb\rc"},
        {"back\\\\slash", "back\\slash"},
        {"say \\\"hi\\\"", "say \"hi\""},
        {"it\\'s", "it's"},
        {"\\u00e9t\\u00E9", "\xC3\xA9t\xC3\xA9"},
        {"\\u4e2d", "\xE4\xB8\xAD"},
        {"\\uD83D\\uDE00", "\xF0\x9F\x98\x80"},
        {"lone \\uD83D!", "lone \xEF\xBF\xBD!"},
        {"\\x41\\x42", "AB"},
        {"\\{0\\}", "{0}"},
        {"\\\xC3\xA9", "\xC3\xA9"},
        // Malformed sequences are shown as written rather than lost.
        {"\\u12", "\\u12"},
        {"\\u12G4", "\\u12G4"},
        {"\\xZ1", "\\xZ1"},
        {"end\\", "end\\"},
    };
    // The input is printed on failure, since the rows have no names.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, LanguageManager::Unescape(c.text)) << c.text;
}
