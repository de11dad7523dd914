/*
 * Checks how locale strings map to a language, and how the language in use is picked from an
 * override or the environment. Parsing is tested on plain strings. The environment tests run in a
 * fixture that saves LC_ALL, LC_MESSAGES and LANG and clears the override before each test, then
 * undoes both afterwards. Variables and override are process-wide state, so without that one test
 * would change the result of the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/SystemLanguage.h"

using namespace flasko;

namespace {

// Sets the three locale variables for one test and puts the old values back afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            // Copied at once, since the pointer from getenv may not survive the setenv calls a
            // test makes.
            const char* value = std::getenv(kNames[i]);
            _saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        // An override still in place would hide the variables from Current.
        SystemLocale::ClearOverride();
    }
    // GoogleTest runs this even when an ASSERT ends the test body early, so the old values come
    // back after a failure too.
    void TearDown() override {
        for (int i = 0; i < 3; ++i)
            Set(kNames[i], _saved[i] ? _saved[i]->c_str() : nullptr);
        SystemLocale::ClearOverride();
    }
    // A null value removes the variable, while an empty string leaves it set but empty. The tests
    // need both states.
    static void Set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // The arguments follow the order of precedence, strongest first.
    static void SetAll(const char* lcAll, const char* lcMessages, const char* lang) {
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", lcMessages);
        Set("LANG", lang);
    }

private:
    std::optional<std::string> _saved[3];
};

}  // namespace

// The region or script matters only for Chinese here: zh alone stays the general value, and in
// zh-Hant-CN the script outweighs the region. Plain names such as German and short forms such as
// cn or jp are accepted as well.
TEST(SystemLanguage, ParsesLocalesAndCodes) {
    struct Case {
        const char* code;
        SystemLanguage expected;
    } cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
        {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"pt_BR", SystemLanguage::Portuguese},
        {"pt_PT.UTF-8", SystemLanguage::Portuguese},
        {"ja_JP.UTF-8", SystemLanguage::Japanese},
        {"fr_FR@euro", SystemLanguage::French},
        {"de_DE", SystemLanguage::German},
        {"DE-at", SystemLanguage::German},
        {"es_ES", SystemLanguage::Spanish},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"id_ID", SystemLanguage::Indonesian},
        {"in_ID", SystemLanguage::Indonesian},
        {"th_TH", SystemLanguage::Thai},
        {"tr_TR", SystemLanguage::Turkish},
        {"vi_VN", SystemLanguage::Vietnamese},
        {"en_GB.UTF-8", SystemLanguage::English},
        {"nb_NO", SystemLanguage::Norwegian},
        {" it_IT ", SystemLanguage::Italian},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"sw_KE", SystemLanguage::Unknown},
        {"fil", SystemLanguage::Unknown},
        {"German", SystemLanguage::German},
        {"chinesetraditional", SystemLanguage::ChineseTraditional},
        {"cn", SystemLanguage::ChineseSimplified},
        {"jp", SystemLanguage::Japanese},
        {"sp", SystemLanguage::Spanish},
    };
    for (const auto& c : cases) {
        // Wrapping the expected value keeps two outcomes apart: Unknown is a well-formed locale
        // without a supported language, while nullopt means the text is no locale at all.
        EXPECT_EQ(std::optional<SystemLanguage>(c.expected), SystemLocale::Parse(c.code)) << c.code;
    }
}

// Covers blank text, language parts that are too short, too long or numeric, empty parts as in
// de__DE and de_, and stray characters.
TEST(SystemLanguage, RejectsTextsThatAreNotLocales) {
    for (const char* code :
         {"", "  ", "1", "d", "12_DE", "de_DE!", "de__DE", "de_", "toolongcode", "../de"}) {
        EXPECT_EQ(std::nullopt, SystemLocale::Parse(code)) << '"' << code << '"';
    }
}

TEST_F(LocaleEnvironment, FirstSetVariableDecides) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        SystemLanguage expected;
    } cases[] = {
        {"fr_FR.UTF-8", "ja_JP", "de_DE", SystemLanguage::French},
        {nullptr, "ja_JP.UTF-8", "de_DE", SystemLanguage::Japanese},
        {"", "", "ru_RU.UTF-8", SystemLanguage::Russian},
        {nullptr, nullptr, "pt_BR", SystemLanguage::Portuguese},
        // A set variable decides even when it names no language.
        {"C", nullptr, "de_DE", SystemLanguage::Unknown},
        {nullptr, "garbage!", "de_DE", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        SetAll(c.lcAll, c.lcMessages, c.lang);
        // Detect looks at the variables alone. Current must agree with it on the next line because
        // SetUp left no override.
        EXPECT_EQ(c.expected, SystemLocale::Detect()) << SystemLocale::NameOf(c.expected);
        EXPECT_EQ(c.expected, SystemLocale::Current());
    }
}

TEST_F(LocaleEnvironment, OverrideWinsOverTheEnvironment) {
    // Only LANG is set, so German is the answer whenever no override applies.
    SetAll(nullptr, nullptr, "de_DE.UTF-8");
    ASSERT_TRUE(SystemLocale::SetOverride("zh-TW"));
    EXPECT_EQ(SystemLanguage::ChineseTraditional, SystemLocale::Current());

    // A rejected code returns false and leaves the earlier override in force, rather than clearing
    // it.
    EXPECT_FALSE(SystemLocale::SetOverride("not a locale"));
    EXPECT_EQ(SystemLanguage::ChineseTraditional, SystemLocale::Current()) << "a bad code changes nothing";

    SystemLocale::ClearOverride();
    EXPECT_EQ(SystemLanguage::German, SystemLocale::Current());
}
