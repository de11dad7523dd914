/*
 * Checks how text is cleaned, broken into lines and split into runs by font. A fake metrics class
 * supplies fixed glyph widths, so expected breaks can be worked out by counting characters and no
 * font file is needed. Most wrapping cases go through a helper that joins the runs of each line
 * back into one string, while the run tests look at fonts, positions and widths directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TextLayout.h"

using namespace flasko;

namespace {

// Every Latin glyph is 10 wide, every CJK glyph 20; CJK glyphs exist only in the fallback font.
class FakeMetrics : public TextMetrics {
public:
    // The space exists in both fonts, so it never forces a change of font by itself.
    bool HasGlyph(int font, char32_t cp) const override {
        const bool cjk = TextLayout::BreaksAnywhere(cp);
        return font == TextLayout::kMainFont ? !cjk : cjk || cp == U' ';
    }
    // The font is ignored: a character is equally wide in either one.
    int Width(int, std::string_view utf8) const override {
        int w = 0;
        for (char32_t cp : TextLayout::Decode(utf8))
            w += TextLayout::BreaksAnywhere(cp) ? 20 : 10;
        return w;
    }
};

// Joining the runs makes the result independent of where the font changes within a line.
std::vector<std::string> LineTexts(std::string_view text, int wrap) {
    FakeMetrics metrics;
    std::vector<std::string> out;
    for (const TextLine& line : TextLayout::Lay(text, wrap, metrics)) {
        std::string s;
        for (const TextRun& run : line.runs)
            s += run.utf8;
        out.push_back(s);
    }
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextLayout, Wrapping) {
    struct Case {
        const char* name;
        const char* text;
        int wrap;
        Lines lines;
    };
    // A wrap of 0 means no limit. "Tap a tube" is 10 characters, exactly 100, so it still fits. In
    // "Level 关卡 12" the first six characters take 60 and 关 makes 80; 卡 would make 100, above 90,
    // and moves down. In "你好。再见" the mark may not start a line, so 好 goes down with it although it
    // would fit within 40.
    const Case cases[] = {
        {"no wrap", "Tap a tube to lift it", 0, {"Tap a tube to lift it"}},
        {"line breaks", "one\ntwo\r\nthree\rfour", 0, {"one", "two", "three", "four"}},
        {"blank lines stay", "a\n\nb\n", 0, {"a", "", "b", ""}},
        {"words", "Tap a tube to lift it", 100, {"Tap a tube", "to lift it"}},
        {"exact fit", "abcde fghij", 50, {"abcde", "fghij"}},
        {"trailing spaces do not wrap", "abcde     ", 50, {"abcde"}},
        {"spaces at a wrap are dropped", "abc    def", 50, {"abc", "def"}},
        {"leading spaces of a paragraph stay", "  ab", 0, {"  ab"}},
        {"long word splits", "abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        {"narrower than a glyph", "abc", 5, {"a", "b", "c"}},
        {"hyphen", "well-known", 60, {"well-", "known"}},
        {"CJK per character", "点击试管倒水", 60, {"点击试", "管倒水"}},
        {"closing mark stays on the line", "你好。再见", 40, {"你", "好。", "再见"}},
        {"opening mark moves down", "abc「再」", 60, {"abc", "「再」"}},
        {"mixed scripts", "Level 关卡 12", 90, {"Level 关", "卡 12"}},
        {"small kana and long vowel stay", "チューブをタップ", 60, {"チュー", "ブを", "タップ"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineTexts(c.text, c.wrap), c.lines) << c.name;
    }
}

TEST(TextLayout, WrappedLinesFitTheirWidth) {
    FakeMetrics metrics;
    const char* text = "Pour the liquid until every tube holds one colour 把相同颜色的液体倒进同一个试管";
    // Even the smallest width exceeds the widest glyph, 20. Below that a line holds one glyph and
    // overflows, so the check would not hold.
    for (int wrap : {30, 70, 110, 150, 230}) {
        for (const TextLine& line : TextLayout::Lay(text, wrap, metrics)) {
            EXPECT_LE(line.width, wrap) << "wrap " << wrap;
            // The text has no line breaks, so no blank line is expected.
            EXPECT_FALSE(line.runs.empty());
        }
    }
}

TEST(TextLayout, RunsFollowTheFontThatHasTheGlyphs) {
    FakeMetrics metrics;
    const auto lines = TextLayout::Lay("Hi 你好 ok", 0, metrics);
    // ASSERT, because the lines below index into the result.
    ASSERT_EQ(lines.size(), 1u);
    const auto& runs = lines[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].utf8, "Hi ");
    EXPECT_EQ(runs[0].font, TextLayout::kMainFont);
    EXPECT_EQ(runs[1].utf8, "你好 ");  // the space joins the run before it
    EXPECT_EQ(runs[1].font, TextLayout::kFallbackFont);
    EXPECT_EQ(runs[2].utf8, "ok");
    // Positions add up along the line: the third run starts at 30 + 50 = 80.
    EXPECT_EQ(runs[2].x, runs[1].x + runs[1].width);
    EXPECT_EQ(lines[0].width, 30 + 50 + 20);
}

TEST(TextLayout, NormalizeRepairsInput) {
    // A tab turns into a space, while other control characters such as \x01 are dropped.
    EXPECT_EQ(TextLayout::Normalize("a\tb\x01"), "a b");
    // \xc3 announces a second byte, but the bracket is not one, so only \xc3 is replaced and the
    // bracket survives.
    EXPECT_EQ(TextLayout::Normalize("x\xff\xc3(y"), "x\xEF\xBF\xBD\xEF\xBF\xBD(y");  // bad bytes
    // The whole bad sequence yields a single replacement character, not one per byte.
    EXPECT_EQ(TextLayout::Normalize("\xC0\xAF"), "\xEF\xBF\xBD");                    // overlong
    EXPECT_EQ(TextLayout::Normalize("\xED\xA0\x80"), "\xEF\xBF\xBD");                // surrogate
    EXPECT_EQ(TextLayout::Normalize("\xE4\xBD"), "\xEF\xBF\xBD");                    // cut short
    // A valid four-byte character must pass through unchanged.
    EXPECT_EQ(TextLayout::Normalize("日本\xF0\x9F\x8D\xB5"), "日本\xF0\x9F\x8D\xB5");
}
