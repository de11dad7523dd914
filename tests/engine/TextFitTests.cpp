#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EngineFixture.h"
#include "engine/Resources.h"
#include "engine/SdlTextRasterizer.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"
#include "engine/TextMeasure.h"

using namespace flasko;

namespace {

// Every glyph is half the font size wide, lines are 1.2 sizes apart; wrapping breaks at spaces.
class FakeMeasurer : public TextMeasurer {
public:
    explicit FakeMeasurer(int* calls) : _calls(calls) {}
    TextBlock Measure(const TextRequest& r) override {
        ++*_calls;
        const float glyph = r.pixelSize * 0.5f;
        const float lineHeight = r.pixelSize * 1.2f;
        int lines = 1;
        float width = 0, line = 0;
        size_t word = 0;
        auto addWord = [&](size_t letters) {
            const float w = static_cast<float>(letters) * glyph;
            const float withSpace = line > 0 ? line + glyph + w : w;
            if (r.wrapWidth > 0 && line > 0 && withSpace > r.wrapWidth) {
                ++lines;
                line = w;
            } else {
                line = withSpace;
            }
            width = std::max(width, line);
        };
        for (char c : r.text) {
            if (c == ' ') {
                addWord(word);
                word = 0;
            } else {
                ++word;
            }
        }
        addWord(word);
        return {{width, lineHeight * lines}, lineHeight, lines};
    }

private:
    int* _calls;
};

class TextFitTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TextMeasure::SetMeasurer(std::make_unique<FakeMeasurer>(&calls));
    }
    void TearDown() override {
        TextMeasure::SetMeasurer(nullptr);
        EngineTest::TearDown();
    }
    Text* MakeText(const std::string& s, Vec2 rect) {
        Node* n = CanvasRoot().AddChild("Text");
        n->SetSizeDelta(rect);
        return n->AddComponent<Text>(s);
    }
    int calls = 0;
};

TEST_F(TextFitTest, BestFitShrinksToTheLargestSizeThatFits) {
    struct Case {
        const char* name;
        const char* text;
        float size, min;
        Vec2 rect;
        bool wrap;
        float fitted;
    };
    const Case cases[] = {
        // 10 letters at 40: 200 wide, fits a 300 rect.
        {"fits as it is", "abcdefghij", 40, 20, {300, 100}, false, 40},
        // At 40 it is 400 wide; 0.98 x 300 leaves 294: 58 / 2 = 29 letters... 20 letters at 29 = 290.
        {"too wide", "abcdefghijklmnopqrst", 40, 20, {300, 100}, false, 29},
        {"stops at the smallest", "abcdefghijklmnopqrst", 40, 35, {300, 100}, false, 35},
        {"off keeps the size", "abcdefghijklmnopqrst", 40, 0, {300, 100}, false, 40},
        // One line of 40 is 40 tall: fits a 40 rect, not a 30 one.
        {"height of one line", "abc", 40, 10, {300, 40}, false, 40},
        {"too tall", "abc", 40, 10, {300, 30}, false, 30},
        // Wrapped: two words of 10 letters, 200 wide each at 40, on two lines (40 + 48 = 88 tall).
        {"wraps and fits", "abcdefghij klmnopqrst", 40, 10, {300, 100}, true, 40},
        // A 60 tall rect holds one line only below 28 (one line: 21 letters x 14 = 294).
        {"wraps then shrinks to one line", "abcdefghij klmnopqrst", 40, 10, {300, 60}, true, 28},
        // At 40 both words make one line of 300, inside the rect but not its spare width: the line
        // breaks before the second word instead, and the text keeps its size.
        {"a wrapped line leaves the spare width", "abcdefg hijklmn", 40, 10, {300, 100}, true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* t = MakeText(c.text, c.rect);
        t->SetFontSize(c.size);
        t->SetBestFit(c.min);
        t->SetWrap(c.wrap);
        EXPECT_FLOAT_EQ(t->FittedFontSize(), c.fitted);
        if (c.min > 0 && c.fitted > c.min) {
            const Rect r = t->MeasuredRect();
            EXPECT_LE(r.w, c.rect.x);
            EXPECT_LE(r.h, c.rect.y);
        }
    }
}

TEST_F(TextFitTest, TheMeasureSitsWhereTheAlignmentPutsTheGlyphs) {
    // "abcd" at 40: 80 wide, one line of 48 holding an em of 40.
    struct Case {
        TextAlign align;
        Rect expected;  // in a 200 x 100 rect centred on the node
    };
    const Case cases[] = {
        {TextAlign::MiddleCenter, {-40, -20, 80, 40}},
        {TextAlign::UpperLeft, {-100, 6, 80, 40}},
        {TextAlign::LowerRight, {20, -46, 80, 40}},
    };
    for (const Case& c : cases) {
        Text* t = MakeText("abcd", {200, 100});
        t->SetFontSize(40);
        t->SetAlignment(c.align);
        const Rect r = t->MeasuredRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.w, c.expected.w, 1e-3);
        EXPECT_NEAR(r.h, c.expected.h, 1e-3);
    }
    EXPECT_EQ(MakeText("", {200, 100})->MeasuredRect(), Rect{});
}

TEST_F(TextFitTest, TheFitIsMeasuredAgainOnlyWhenSomethingChanges) {
    Text* t = MakeText("abcdefghijklmnopqrst", {300, 100});
    t->SetFontSize(40);
    t->SetBestFit(10);
    const float first = t->FittedFontSize();
    const int measured = calls;
    EXPECT_GT(measured, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t->FittedFontSize(), first);
    t->MeasuredRect();
    EXPECT_EQ(calls, measured);
    t->SetText("abc");
    EXPECT_EQ(t->FittedFontSize(), 40);
    EXPECT_GT(calls, measured);
    const int again = calls;
    t->GetNode()->SetSizeDelta({50, 100});  // the rect narrows: 3 letters fit only below 33
    EXPECT_EQ(t->FittedFontSize(), 32);
    EXPECT_GT(calls, again);
}

// The shipped fonts: the display face draws Latin with its accents and Cyrillic itself, the plain
// face under it what it lacks, and Chinese and Japanese come from the CJK fallback.
TEST(TextFonts, TheDisplayFaceCoversTheGameLanguages) {
    SdlTextRasterizer fonts;
    struct Case {
        const char* text;
        int font;  // the one font every run uses
    };
    const Case cases[] = {
        {"Level 1000", 0},
        {"Дополнительная пробирка", 0},
        {"Zusätzliches Röhrchen ß", 0},
        {"Éprouvette supplémentaire ç", 0},
        {"Tubo extra ã õ ñ ¡ ¿", 0},
        {"追加の試験管", 2},
        {"额外的试管", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextRequest r;
        r.text = c.text;
        r.face = TextFace::Display;
        r.bold = true;
        r.pixelSize = 40;
        for (const TextLine& line : fonts.Layout(r)) {
            for (const TextRun& run : line.runs)
                EXPECT_EQ(run.font, c.font) << run.utf8;
        }
        const SdlTextRasterizer::Extent e = fonts.Measure(r);
        EXPECT_GT(e.width, 0);
        EXPECT_EQ(e.lines, 1);
        EXPECT_EQ(e.height, e.lineHeight);
    }
    // A sign the display face lacks comes from the plain face, not as a missing-glyph box.
    TextRequest arrow;
    arrow.text = "✓";
    arrow.face = TextFace::Display;
    arrow.pixelSize = 40;
    ASSERT_EQ(fonts.Layout(arrow).size(), 1u);
    EXPECT_EQ(fonts.Layout(arrow)[0].runs[0].font, 1);
}

TEST(TextFonts, AMeasureMatchesTheDrawnBlock) {
    SdlTextRasterizer fonts;
    TextRequest r;
    r.text = "Zusätzliches\nRöhrchen";
    r.face = TextFace::Display;
    r.bold = true;
    r.pixelSize = 48;
    const SdlTextRasterizer::Extent e = fonts.Measure(r);
    SurfacePtr drawn = fonts.Render(r);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->w, e.width);
    EXPECT_EQ(drawn->h, e.height);
    EXPECT_EQ(e.lines, 2);
}

}  // namespace

namespace {

struct TtfFont {
    explicit TtfFont(const char* file) {
        const std::string path = Resources::FilePath(file).string();
        font = TTF_OpenFont(path.c_str(), 32);
    }
    ~TtfFont() {
        if (font) TTF_CloseFont(font);
    }
    TTF_Font* font = nullptr;
};

// Every character of every translation has a glyph in one of the fonts that draw it: no box for
// a missing glyph in any language.
TEST(TextFonts, EveryTranslatedCharacterHasAGlyph) {
    ASSERT_EQ(TTF_Init(), 0);
    {
        const TtfFont display("fonts/Comfortaa-Bold.ttf"), body("fonts/DejaVuSans-Bold.ttf"),
            cjk("fonts/DroidSansFallbackFull.ttf");
        ASSERT_TRUE(display.font && body.font && cjk.font);
        const std::string table = Resources::LoadText("Template/LanguageTemplate");
        ASSERT_FALSE(table.empty());
        std::set<char32_t> missing;
        size_t fromDisplay = 0, total = 0;
        for (char32_t cp : TextLayout::Decode(table)) {
            if (cp < 0x20 || cp == U'|' || TextLayout::BreaksAnywhere(cp)) {
                if (cp >= 0x20 && cp != U'|' && !TTF_GlyphIsProvided32(cjk.font, cp)) missing.insert(cp);
                continue;
            }
            ++total;
            if (TTF_GlyphIsProvided32(display.font, cp)) {
                ++fromDisplay;
            } else if (!TTF_GlyphIsProvided32(body.font, cp) && !TTF_GlyphIsProvided32(cjk.font, cp)) {
                missing.insert(cp);
            }
        }
        std::string list;
        for (char32_t cp : missing)
            TextLayout::AppendUtf8(list, cp);
        EXPECT_TRUE(missing.empty()) << "no glyph for: " << list;
        // The display face itself draws all but a handful of signs of the non-CJK texts.
        EXPECT_GT(fromDisplay, total * 99 / 100);
    }
    TTF_Quit();
}

}  // namespace
