#pragma once
// The pour's stream: hangs from its top and grows or shrinks every frame. Its sprite is drawn
// at one fixed length and only the top part is shown, so a changing length never rasterises
// the sprite again; the stream's end is cut flat where it meets the liquid. In the colour-blind
// mode the colour's symbol rides down the stream, one every so often, the stream's speed.
#include <string>

#include "engine/Image.h"
#include "engine/Part.h"

namespace flasko {

class WaterFallImage : public Clonable<WaterFallImage, Image> {
public:
    WaterFallImage() = default;
    WaterFallImage(std::string sprite, float fullLength)
        : Clonable(std::move(sprite)), _fullLength(fullLength) {}

    // The length the sprite is drawn at; a longer stream stretches it.
    float FullLength() const { return _fullLength; }
    // The symbol sprite that rides the stream; empty: none.
    const std::string& Symbol() const { return *_symbol; }
    void SetSymbol(std::string sprite);

    static constexpr float kSymbolSize = 40;
    static constexpr float kSymbolSpacing = 120;
    static constexpr float kSymbolSpeed = 500;  // units per second of game time, downwards

    void Draw(RenderContext& context) override;
    bool DrawsOnlyItsState() const override { return false; }  // its symbols flow with the clock

private:
    void DrawSymbols(RenderContext& context, const Rect& rect);

    float _fullLength = 0;
    Fresh<std::string> _symbol;
};

}  // namespace flasko
