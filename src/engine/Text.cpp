#include "engine/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneRenderer.h"

namespace flasko {

void Text::SetText(std::string text) {
    if (_text == text) return;
    _text = std::move(text);
    MarkChanged();
}
void Text::SetBold(bool bold) {
    if (_bold == bold) return;
    _bold = bold;
    MarkChanged();
}
void Text::SetFontSize(float size) {
    if (_fontSize == size) return;
    _fontSize = size;
    MarkChanged();
}
void Text::SetAlignment(TextAlign alignment) {
    if (_alignment == alignment) return;
    _alignment = alignment;
    MarkChanged();
}
void Text::SetOutlineColor(Color color) {
    if (_outlineColor == color) return;
    _outlineColor = color;
    MarkChanged();
}
void Text::SetOutlineWidth(float width) {
    if (_outlineWidth == width) return;
    _outlineWidth = width;
    MarkChanged();
}
void Text::SetWrap(bool wrap) {
    if (_wrap == wrap) return;
    _wrap = wrap;
    MarkChanged();
}

void Text::SetFace(TextFace face) {
    if (_face == face) return;
    _face = face;
    MarkChanged();
}
void Text::SetBestFit(float minSize) {
    minSize = std::max(minSize, 0.0f);
    if (_minFontSize == minSize && _minShare == 0) return;
    _minFontSize = minSize;
    _minShare = 0;
    MarkChanged();
}
void Text::SetBestFitShare(float share) {
    share = std::clamp(share, 0.0f, 1.0f);
    if (_minShare == share && _minFontSize == 0) return;
    _minShare = share;
    _minFontSize = 0;
    MarkChanged();
}

namespace {

// Lines drawn at another scale than the measure come out a little wider or narrower (hinting):
// the fit leaves this much of the width spare.
constexpr float kWidthSlack = 0.98f;

bool Fits(const TextBlock& block, float fontSize, Vec2 rect) {
    if (rect.x > 0 && block.size.x > rect.x * kWidthSlack) return false;
    if (rect.y > 0 && block.InkHeight(fontSize) > rect.y) return false;
    return true;
}

// Where a block of size `size` sits inside `rect` for an alignment.
Rect Place(const Rect& rect, Vec2 size, TextAlign align) {
    const int i = static_cast<int>(align);
    const int col = i % 3, row = i / 3;  // row 0 = upper
    const float x = rect.x + (rect.w - size.x) * (col * 0.5f);
    const float y = rect.y + (rect.h - size.y) * (1 - row * 0.5f);
    return {x, y, size.x, size.y};
}

void Assign(TextRequest& r, const std::string& text, TextFace face, bool bold, int px, int wrap,
            TextAlign align, int outline, Color outlineColor, Color color) {
    if (r.text != text) r.text = text;  // only copies when the text really changed
    r.face = face;
    r.bold = bold;
    r.pixelSize = px;
    r.wrapWidth = wrap;
    r.align = align;
    r.outlinePixels = outline;
    r.outlineColor = outlineColor;
    r.color = color;
}

}  // namespace

const Text::Fit& Text::CurrentFit() const {
    const Rect local = GetNode() ? GetNode()->LocalRect() : Rect{};
    const Vec2 rect{local.w, local.h};
    Fit& f = _fit;
    const float minSize = MinFontSize();
    if (f.fontSize == _fontSize && f.minSize == minSize && f.rect == rect && f.wrap == _wrap &&
        f.bold == _bold && f.face == _face && f.text == _text)
        return f;
    if (f.text != _text) f.text = _text;
    f.fontSize = _fontSize;
    f.minSize = minSize;
    f.rect = rect;
    f.wrap = _wrap;
    f.bold = _bold;
    f.face = _face;
    // Wrapped lines break inside the spare width too, or a line that fills the rect would never fit.
    const float wrapWidth = _wrap ? rect.x * kWidthSlack : 0.0f;
    auto measure = [&](float size) { return TextMeasure::Measure(_text, _face, _bold, size, wrapWidth); };
    f.fitted = _fontSize;
    f.block = _text.empty() ? TextBlock{} : measure(_fontSize);
    if (minSize <= 0 || _text.empty() || Fits(f.block, _fontSize, rect)) return f;
    // The largest whole size from the smallest up to the font size that fits; the smallest when
    // none does.
    int lo = static_cast<int>(std::ceil(std::min(minSize, _fontSize)));
    int hi = static_cast<int>(std::ceil(_fontSize)) - 1;
    f.fitted = static_cast<float>(lo);
    f.block = measure(f.fitted);
    if (!Fits(f.block, f.fitted, rect)) return f;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        const TextBlock b = measure(static_cast<float>(mid));
        if (Fits(b, static_cast<float>(mid), rect)) {
            lo = mid;
            f.fitted = static_cast<float>(mid);
            f.block = b;
        } else {
            hi = mid - 1;
        }
    }
    return f;
}

float Text::FittedFontSize() const {
    return BestFit() ? CurrentFit().fitted : _fontSize;
}

Rect Text::MeasuredRect() const {
    if (_text.empty() || !GetNode()) return {};
    const Fit& f = CurrentFit();
    const Rect placed = Place(GetNode()->LocalRect(), f.block.size, _alignment);
    const float gap = (f.block.size.y - f.block.InkHeight(f.fitted)) * 0.5f;
    return {placed.x, placed.y + gap, placed.w, placed.h - 2 * gap};
}

void Text::Draw(RenderContext& context) {
    if (_text.empty()) return;
    const Rect rect = GetNode()->LocalRect();
    // Rasterised at this scale, which a size animation makes coarser than the node's own.
    const float ppu = context.TextPixelsPerUnit(_fontSize);
    if (ppu <= 0) return;
    const int px = std::max(1, static_cast<int>(std::lround(FittedFontSize() * ppu)));
    const int wrap = _wrap ? std::max(1, static_cast<int>(std::lround(rect.w * kWidthSlack * ppu))) : 0;
    const Color color = GetColor();
    const bool outlined = _outlineWidth > 0 && _outlineColor.a > 0;
    const int outline = outlined ? std::max(1, static_cast<int>(std::lround(_outlineWidth * ppu))) : 0;

    // Plain glyphs come white and take the colour from the vertices; outlined ones come in their
    // colours and only take the alpha.
    Assign(_request, _text, _face, _bold, px, wrap, _alignment, outline, _outlineColor, color.WithAlpha(1));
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
