/*
 * Sets up the palette text: the constructor applies the shrink limit, the string and the colour,
 * and SetColorType looks the colour up in PaletteColor.
 */
#include "view/TextBase.h"

namespace flasko {

TextBase::TextBase(std::string text, TextColor color) {
    SetBestFitShare(kMinShare);
    SetText(std::move(text));
    SetColorType(color);
}

Color TextBase::PaletteColor(TextColor color) {
    switch (color) {
        case TextColor::White:
            return Color::White();
        case TextColor::Black:
            return Color::FromHex(0x252525);
        case TextColor::Yellow:
            return Color::FromHex(0xF7B638);
        case TextColor::Red:
            return Color::FromHex(0xDB1F0E);
        case TextColor::Brown:
            return Color::FromHex(0x3A2311);
        case TextColor::Green:
            return Color::FromHex(0x08390F);
        case TextColor::Clear:
            return Color::Clear();
        case TextColor::Other:
            break;
    }
    // Reached by Other, and by a value outside the enum.
    return Color::White();
}

// The type is stored even for Other. A direct SetColor does not update it, so ColorType tells the
// last type chosen, not necessarily the colour on screen.
void TextBase::SetColorType(TextColor color) {
    _colorType = color;
    if (color != TextColor::Other) SetColor(PaletteColor(color));
}

}  // namespace flasko
