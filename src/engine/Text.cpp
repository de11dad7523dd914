#include "engine/Text.h"

#include <cmath>

#include "engine/SceneRenderer.h"

namespace flasko {

void Text::SetText(std::string text) {
    if (_text == text) return;
    _text = std::move(text);
    Node::MarkSceneChanged();
}
void Text::SetBold(bool bold) {
    if (_bold == bold) return;
    _bold = bold;
    Node::MarkSceneChanged();
}
void Text::SetFontSize(float size) {
    if (_fontSize == size) return;
    _fontSize = size;
    Node::MarkSceneChanged();
}
void Text::SetAlignment(TextAlign alignment) {
    if (_alignment == alignment) return;
    _alignment = alignment;
    Node::MarkSceneChanged();
}
void Text::SetOutlineColor(Color color) {
    if (_outlineColor == color) return;
    _outlineColor = color;
    Node::MarkSceneChanged();
}
void Text::SetOutlineWidth(float width) {
    if (_outlineWidth == width) return;
    _outlineWidth = width;
    Node::MarkSceneChanged();
}
void Text::SetWrap(bool wrap) {
    if (_wrap == wrap) return;
    _wrap = wrap;
    Node::MarkSceneChanged();
}

namespace {

// Where a block of size `size` sits inside `rect` for an alignment.
Rect Place(const Rect& rect, Vec2 size, TextAlign align) {
    const int i = static_cast<int>(align);
    const int col = i % 3, row = i / 3;  // row 0 = upper
    const float x = rect.x + (rect.w - size.x) * (col * 0.5f);
    const float y = rect.y + (rect.h - size.y) * (1 - row * 0.5f);
    return {x, y, size.x, size.y};
}

void Assign(TextRequest& r, const std::string& text, bool bold, int px, int wrap, TextAlign align,
            int outline, Color outlineColor) {
    if (r.text != text) r.text = text;  // only copies when the text really changed
    r.bold = bold;
    r.pixelSize = px;
    r.wrapWidth = wrap;
    r.align = align;
    r.outlinePixels = outline;
    r.outlineColor = outlineColor;
}

}  // namespace

void Text::Draw(RenderContext& context) {
    if (_text.empty()) return;
    const Rect rect = GetNode()->LocalRect();
    const float ppu = context.PixelsPerUnit();
    if (ppu <= 0) return;
    const int px = std::max(1, static_cast<int>(std::lround(_fontSize * ppu)));
    const int wrap = _wrap ? std::max(1, static_cast<int>(std::lround(rect.w * ppu))) : 0;
    const Color color = GetColor();

    Assign(_request, _text, _bold, px, wrap, _alignment, 0, Color::Black());
    const Texture* glyphs = context.Device().Text(_request);
    if (!glyphs) return;
    const Vec2 glyphSize{glyphs->Width() / ppu, glyphs->Height() / ppu};

    if (_outlineWidth > 0 && _outlineColor.a > 0) {
        // The outlined raster has white glyphs over the outline; the plain raster is drawn on top
        // tinted with the text colour, centred on it, so both colours come out right.
        const int outline = std::max(1, static_cast<int>(std::lround(_outlineWidth * ppu)));
        Assign(_outlineRequest, _text, _bold, px, wrap, _alignment, outline, _outlineColor);
        if (const Texture* outlined = context.Device().Text(_outlineRequest)) {
            const Vec2 size{outlined->Width() / ppu, outlined->Height() / ppu};
            const Rect box = Place(rect, size, _alignment);
            Mesh& m = context.ScratchMesh();
            m.AddQuad(box, Color::White());
            context.DrawMesh(outlined, m, Color::White().WithAlpha(color.a));
            const Rect inner{box.x + (box.w - glyphSize.x) * 0.5f, box.y + (box.h - glyphSize.y) * 0.5f,
                             glyphSize.x, glyphSize.y};
            Mesh& g = context.ScratchMesh();
            g.AddQuad(inner, Color::White());
            context.DrawMesh(glyphs, g, color);
            return;
        }
    }
    Mesh& m = context.ScratchMesh();
    m.AddQuad(Place(rect, glyphSize, _alignment), Color::White());
    context.DrawMesh(glyphs, m, color);
}

}  // namespace flasko
