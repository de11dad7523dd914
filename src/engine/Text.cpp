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
            int outline, Color outlineColor, Color color) {
    if (r.text != text) r.text = text;  // only copies when the text really changed
    r.bold = bold;
    r.pixelSize = px;
    r.wrapWidth = wrap;
    r.align = align;
    r.outlinePixels = outline;
    r.outlineColor = outlineColor;
    r.color = color;
}

}  // namespace

void Text::Draw(RenderContext& context) {
    if (_text.empty()) return;
    const Rect rect = GetNode()->LocalRect();
    // Rasterised at this scale, which a size animation makes coarser than the node's own.
    const float ppu = context.TextPixelsPerUnit(_fontSize);
    if (ppu <= 0) return;
    const int px = std::max(1, static_cast<int>(std::lround(_fontSize * ppu)));
    const int wrap = _wrap ? std::max(1, static_cast<int>(std::lround(rect.w * ppu))) : 0;
    const Color color = GetColor();
    const bool outlined = _outlineWidth > 0 && _outlineColor.a > 0;
    const int outline = outlined ? std::max(1, static_cast<int>(std::lround(_outlineWidth * ppu))) : 0;

    // Plain glyphs come white and take the colour from the vertices; outlined ones come in their
    // colours and only take the alpha.
    Assign(_request, _text, _bold, px, wrap, _alignment, outline, _outlineColor, color.WithAlpha(1));
    const Texture* texture = context.Device().Text(_request);
    if (!texture) return;
    const float pad = static_cast<float>(outline) / ppu;
    const Vec2 glyphs{texture->Width() / ppu - 2 * pad, texture->Height() / ppu - 2 * pad};
    const Rect box = Place(rect, glyphs, _alignment);
    Mesh& m = context.ScratchMesh();
    m.AddQuad({box.x - pad, box.y - pad, box.w + 2 * pad, box.h + 2 * pad}, Color::White());
    context.DrawMesh(texture, m, outlined ? Color::White().WithAlpha(color.a) : color);
}

}  // namespace flasko
