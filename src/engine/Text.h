#pragma once
// A line or block of text laid into the node's rect. Sizes are canvas units; the renderer
// rasterises at the current canvas scale. Presses pass through texts unless raycast target is on.
// A text too large for its rect overflows, unless its owner turns on the best fit: then it
// shrinks, down to a smallest size, until it fits (wrapped at the rect's width when wrapping is
// on too). The fit is measured in canvas units, so it is the same at every window size.
#include <string>

#include "engine/Graphic.h"
#include "engine/RenderDevice.h"
#include "engine/TextMeasure.h"

namespace flasko {

class Text : public Clonable<Text, Graphic> {
public:
    Text() : Clonable(false) {}
    explicit Text(std::string text) : Clonable(false), _text(std::move(text)) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    bool Bold() const { return _bold; }
    void SetBold(bool bold);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAlign Alignment() const { return _alignment; }
    void SetAlignment(TextAlign alignment);
    Color OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color color);
    float OutlineWidth() const { return _outlineWidth; }  // 0 = no outline
    void SetOutlineWidth(float width);
    bool Wrap() const { return _wrap; }  // break lines at the rect's width
    void SetWrap(bool wrap);
    TextFace Face() const { return _face; }
    void SetFace(TextFace face);

    // Best fit down to `minSize` (canvas units), or down to a share of whatever font size the
    // text has; 0 turns it off.
    float MinFontSize() const { return _minFontSize > 0 ? _minFontSize : _minShare * _fontSize; }
    void SetBestFit(float minSize);
    void SetBestFitShare(float share);
    bool BestFit() const { return MinFontSize() > 0; }
    // The size drawn: the font size, or what the best fit chose.
    float FittedFontSize() const;
    // The glyphs at the fitted size where the alignment puts them in the node's rect (node
    // units), from the first line's em to the last's; empty for an empty text.
    Rect MeasuredRect() const;

    void Draw(RenderContext& context) override;
    bool DrawsOnlyItsState() const override { return true; }

private:
    std::string _text;
    bool _bold = false;
    float _fontSize = 40;
    TextAlign _alignment = TextAlign::MiddleCenter;
    Color _outlineColor = Color::Black();
    float _outlineWidth = 0;
    bool _wrap = false;
    TextFace _face = TextFace::Body;
    float _minFontSize = 0;
    float _minShare = 0;
    // The last fit, remeasured only when the text, its size, font or rect change.
    struct Fit {
        std::string text;
        float fontSize = -1, minSize = 0;
        Vec2 rect;
        bool wrap = false, bold = false;
        TextFace face = TextFace::Body;
        float fitted = 0;
        TextBlock block;
    };
    const Fit& CurrentFit() const;
    mutable Fit _fit;
    // Kept between frames so drawing an unchanged text builds nothing.
    TextRequest _request;
};

}  // namespace flasko
