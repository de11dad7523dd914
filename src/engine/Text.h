#pragma once
// A line or block of text laid into the node's rect. Sizes are canvas units; the renderer
// rasterises at the current canvas scale. Presses pass through texts unless raycast target is on.
#include <string>

#include "engine/Graphic.h"
#include "engine/RenderDevice.h"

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

    void Draw(RenderContext& context) override;

private:
    std::string _text;
    bool _bold = false;
    float _fontSize = 40;
    TextAlign _alignment = TextAlign::MiddleCenter;
    Color _outlineColor = Color::Black();
    float _outlineWidth = 0;
    bool _wrap = false;
    // Kept between frames so drawing an unchanged text builds nothing.
    TextRequest _request;
};

}  // namespace flasko
