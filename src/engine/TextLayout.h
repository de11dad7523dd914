#pragma once
// Breaking a text block into lines, and each line into runs drawn with one font: glyphs missing
// from the main font come from the next font of the chain that has them (the plain face under a
// display face, then the CJK fallback for Chinese and Japanese). Latin text wraps between words,
// CJK text between characters; a word wider than the block is split. Pure logic: the rasteriser
// supplies which font has a glyph and how wide a run is.
#include <string>
#include <string_view>
#include <vector>

namespace flasko {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual bool HasGlyph(int font, char32_t codepoint) const = 0;
    virtual int Width(int font, std::string_view utf8) const = 0;  // advance in pixels
    // Fonts 0 .. FontCount() - 1, tried in order for each character.
    virtual int FontCount() const { return 2; }
};

struct TextRun {
    int font = 0;
    std::string utf8;
    int x = 0;  // from the line's left edge
    int width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;  // empty for a blank line
    int width = 0;              // without trailing spaces
};

class TextLayout {
public:
    static constexpr int kMainFont = 0;
    static constexpr int kFallbackFont = 1;  // the second of the chain

    // wrapWidth <= 0: lines break only at line breaks.
    static std::vector<TextLine> Lay(std::string_view utf8, int wrapWidth, const TextMetrics& metrics);

    // Valid UTF-8 (bad bytes become U+FFFD), CR LF and CR as LF, tabs as spaces, no other controls.
    static std::string Normalize(std::string_view utf8);
    static std::u32string Decode(std::string_view utf8);
    static void AppendUtf8(std::string& out, char32_t codepoint);

    // Scripts written without spaces, which may break between any two characters.
    static bool BreaksAnywhere(char32_t codepoint);
};

}  // namespace flasko
