/*
 * Turns a string into wrapped lines of single-font runs. Lay normalises the text and hands it to a
 * Layouter, which decodes it into one Item per code point and splits those at LF into paragraphs.
 * For each paragraph, Fit picks where a line ends and Build then makes its runs. Items keep byte
 * offsets into the normalised string, so run text is cut straight out of it, and widths are asked
 * of TextMetrics a whole run at a time.
 */
#include "engine/TextLayout.h"

#include <algorithm>

namespace flasko {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Item {
    char32_t cp;
    size_t begin, end;  // bytes in the normalised text
    int font;
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == 0x3000 || c == 0xA0;
}

// Marks that belong to the character before them, so they stay in its run.
bool IsAttached(char32_t c) {
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x200B && c <= 0x200D) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0x3099 || c == 0x309A;
}

// Characters that must not start a line (closing marks, small kana, prolonged sound mark).
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"、。，．：；！？）」』】〕〉》〙〗〟｝］〜ー・…‥ゝゞ々ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮ"
        U"ヵヶ"
        U",.!?:;)]}%";
    return kSet.find(c) != std::u32string_view::npos;
}

// Characters that must not end a line (opening marks).
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kSet = U"（「『【〔〈《〘〖〝｛［([{";
    return kSet.find(c) != std::u32string_view::npos;
}

// The bans are tested before the permissions, so "あ。" stays together although both characters are
// CJK, and a closing mark does not start a line even after a space. A hyphen allows a break after
// it but not inside a row of hyphens: "a--b" may break only before the b.
bool BreakBefore(const Item& prev, const Item& cur) {
    if (IsSpace(cur.cp) || IsAttached(cur.cp)) return false;
    if (NoLineStart(cur.cp) || NoLineEnd(prev.cp)) return false;
    if (IsSpace(prev.cp)) return true;
    if (TextLayout::BreaksAnywhere(cur.cp) || TextLayout::BreaksAnywhere(prev.cp)) return true;
    return prev.cp == U'-' && cur.cp != U'-';
}

class Layouter {
public:
    // Expects text that has been through Normalize, since Decode works out byte lengths from the
    // code points. The metrics are kept by reference and must outlive the object.
    Layouter(std::string text, int wrapWidth, const TextMetrics& metrics)
        : _text(std::move(text)), _wrap(wrapWidth), _metrics(metrics) {}

    std::vector<TextLine> Run() {
        Decode();
        std::vector<TextLine> lines;
        size_t p = 0;
        // The end test sits after LayParagraph so that empty text still gives one blank line and
        // "a\n" gives two lines, the second blank.
        while (true) {
            size_t q = p;
            while (q < _items.size() && _items[q].cp != U'\n')
                ++q;
            LayParagraph(p, q, lines);
            if (q >= _items.size()) break;
            p = q + 1;
        }
        return lines;
    }

private:
    void Decode() {
        size_t i = 0;
        const std::u32string cps = TextLayout::Decode(_text);
        for (char32_t cp : cps) {
            // The length the code point takes in UTF-8. It matches the bytes in _text only because
            // bad input was already replaced there by an encoded U+FFFD.
            const size_t len = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
            _items.push_back({cp, i, i + len, ChooseFont(cp)});
            i += len;
        }
    }

    int ChooseFont(char32_t cp) const {
        // Spaces and marks follow the font of the character before them, so they don't cut a run
        // in two. A space does so only if that font has it; a mark does so regardless. Nothing
        // carries over a line break.
        if ((IsSpace(cp) || IsAttached(cp)) && !_items.empty() && _items.back().cp != U'\n') {
            const int previous = _items.back().font;
            if (_metrics.HasGlyph(previous, cp) || IsAttached(cp)) return previous;
        }
        if (cp == U'\n') return TextLayout::kMainFont;
        for (int font = 0; font < _metrics.FontCount(); ++font) {
            if (_metrics.HasGlyph(font, cp)) return font;
        }
        return TextLayout::kMainFont;  // shows the main font's missing-glyph box
    }

    // Drops trailing spaces from [begin, end).
    size_t TrimEnd(size_t begin, size_t end) const {
        while (end > begin && IsSpace(_items[end - 1].cp))
            --end;
        return end;
    }

    // Groups neighbouring items of the same font into runs placed end to end. A range of nothing
    // but spaces gives a line with no runs and width 0.
    TextLine Build(size_t begin, size_t end) const {
        TextLine line;
        end = TrimEnd(begin, end);
        size_t i = begin;
        int x = 0;
        while (i < end) {
            size_t j = i + 1;
            while (j < end && _items[j].font == _items[i].font)
                ++j;
            TextRun run;
            run.font = _items[i].font;
            run.utf8 = _text.substr(_items[i].begin, _items[j - 1].end - _items[i].begin);
            run.x = x;
            run.width = _metrics.Width(run.font, run.utf8);
            x += run.width;
            line.runs.push_back(std::move(run));
            i = j;
        }
        line.width = x;
        return line;
    }

    // Splits runs exactly as Build does, so the width Fit tests is the width the line ends up
    // with. Change the two together.
    int Width(size_t begin, size_t end) const {
        end = TrimEnd(begin, end);
        int width = 0;
        size_t i = begin;
        while (i < end) {
            size_t j = i + 1;
            while (j < end && _items[j].font == _items[i].font)
                ++j;
            width += _metrics.Width(
                _items[i].font,
                std::string_view(_text).substr(_items[i].begin, _items[j - 1].end - _items[i].begin));
            i = j;
        }
        return width;
    }

    // The end of the line that starts at `start` (exclusive).
    size_t Fit(size_t start, size_t stop) const {
        if (_wrap <= 0) return stop;
        // Zero means no break found yet, as a real one is at least start + 1.
        size_t lastBreak = 0;
        for (size_t i = start + 1; i <= stop; ++i) {
            if (Width(start, i) > _wrap) {
                if (lastBreak > start) return lastBreak;
                // One word (or one CJK run without a break) wider than the block: split it, keeping
                // marks with their character and at least one character on the line.
                size_t cut = std::max(i - 1, start + 1);
                // Steps back so that a mark is not parted from its character; if that reaches the
                // first character, the next loop goes forward past its marks instead, and the line
                // may exceed the wrap width.
                while (cut > start + 1 && cut < stop && IsAttached(_items[cut].cp))
                    --cut;
                while (cut < stop && IsAttached(_items[cut].cp))
                    ++cut;
                return cut;
            }
            // Noted only after the items before i have been found to fit, so lastBreak is the
            // furthest usable break. Trailing spaces don't count in Width, so they can hang past
            // the edge.
            if (i < stop && BreakBefore(_items[i - 1], _items[i])) lastBreak = i;
        }
        return stop;
    }

    void LayParagraph(size_t begin, size_t end, std::vector<TextLine>& lines) const {
        if (begin == end) {
            lines.emplace_back();
            return;
        }
        size_t start = begin;
        while (start < end) {
            const size_t stop = Fit(start, end);
            lines.push_back(Build(start, stop));
            // Only spaces at a wrap are skipped; those that open a paragraph stay and indent it.
            start = stop;
            while (start < end && IsSpace(_items[start].cp))
                ++start;  // a wrapped line starts with a word
        }
    }

    std::string _text;
    int _wrap;
    const TextMetrics& _metrics;
    std::vector<Item> _items;
};

}  // namespace

std::u32string TextLayout::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = 0;
        // The smallest value that needs this many bytes; anything below it is an overlong form. C0
        // 80 decodes to 0, under 0x80, and is replaced.
        char32_t cp = 0, min = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        int k = 1;
        for (; k < len && i + k < s.size(); ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) break;
            // Each continuation byte adds six bits: E3 82 AB goes 0x3, 0xC2, 0x30AB.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Skips the lead and the continuation bytes that were read, but not the byte that
            // stopped the loop, which may start a character: E3 81 41 gives one U+FFFD and then
            // "A".
            i += static_cast<size_t>(std::max(k, 1));
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

void TextLayout::AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string TextLayout::Normalize(std::string_view utf8) {
    const std::u32string cps = Decode(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        char32_t cp = cps[i];
        if (cp == U'\r') {
            // The LF that follows is written on the next pass, so CR LF gives one break, while CR
            // CR LF gives two.
            if (i + 1 < cps.size() && cps[i + 1] == U'\n') continue;
            cp = U'\n';
        } else if (cp == U'\t') {
            cp = U' ';
        } else if ((cp < 0x20 && cp != U'\n') || cp == 0x7F) {
            continue;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

bool TextLayout::BreaksAnywhere(char32_t c) {
    // Hangul syllables are in none of these ranges, so Korean text wraps at its spaces.
    return (c >= 0x2E80 && c <= 0x2FDF) ||  // CJK radicals
           (c >= 0x3000 && c <= 0x303F) ||  // CJK punctuation
           (c >= 0x3040 && c <= 0x30FF) ||  // kana
           (c >= 0x31F0 && c <= 0x31FF) ||  // kana extensions
           (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full- and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

std::vector<TextLine> TextLayout::Lay(std::string_view utf8, int wrapWidth, const TextMetrics& metrics) {
    return Layouter(Normalize(utf8), wrapWidth, metrics).Run();
}

}  // namespace flasko
