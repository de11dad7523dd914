#pragma once
// The game's text: a Text with a small palette of named colours and two weights. It fits its
// rect: a text too long for it (a longer translation) shrinks, down to kMinShare of its size;
// its owner can choose otherwise (Text::SetBestFit).
#include "engine/Text.h"

namespace flasko {

class TextBase : public Clonable<TextBase, Text> {
public:
    enum class TextColor {
        White = 0,
        Black = 1,
        Yellow = 2,
        Red = 3,
        Other = 4,
        Brown = 5,
        Green = 6,
        Clear = 7
    };
    enum class TextFont { Medium = 0, Bold = 1 };

    static constexpr float kMinShare = 0.6f;

    TextBase() { SetBestFitShare(kMinShare); }
    explicit TextBase(std::string text, TextColor color = TextColor::White);

    TextColor ColorType() const { return _colorType; }
    // Recolours at once; Other keeps the colour the text has.
    void SetColorType(TextColor color);
    TextFont Font() const { return Bold() ? TextFont::Bold : TextFont::Medium; }
    void SetFont(TextFont font) { SetBold(font == TextFont::Bold); }

    // The palette entry; Other has none and answers white.
    static Color PaletteColor(TextColor color);

private:
    TextColor _colorType = TextColor::White;
};

}  // namespace flasko
