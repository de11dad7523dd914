/*
 * Draws the stream as one quad that shows the top part of a sprite requested at a fixed length,
 * then lays the symbols over it. Their places come from the game clock alone, so no position is
 * stored between frames.
 */
#include "view/WaterFallImage.h"

#include <algorithm>
#include <cmath>

#include "engine/GameClock.h"
#include "engine/Node.h"
#include "engine/SceneRenderer.h"

namespace flasko {

void WaterFallImage::Draw(RenderContext& context) {
    const Rect rect = GetNode()->LocalRect();
    if (rect.w <= 0 || rect.h <= 0) return;
    // A stream of 200 with a full length of 500 shows the top 0.4 of the sprite.
    const float full = std::max(rect.h, _fullLength);
    const Texture* texture = HasSprite() ? context.Sprite(Sprite(), {rect.w, full}) : nullptr;
    Mesh& mesh = context.ScratchMesh();
    // The top rect.h / full of the sprite (uv y runs down the texture).
    mesh.AddQuad(rect, Color::White(), {0, 0, 1, rect.h / full});
    context.DrawMesh(texture, mesh, GetColor());
    if (!_symbol->empty()) DrawSymbols(context, rect);
}

void WaterFallImage::SetSymbol(std::string sprite) {
    if (*_symbol == sprite) return;
    _symbol = std::move(sprite);
    MarkChanged();
}

// Symbols wholly inside the stream, from its top down, moving with the flow.
void WaterFallImage::DrawSymbols(RenderContext& context, const Rect& rect) {
    const Texture* symbol = context.Sprite(*_symbol, {kSymbolSize, kSymbolSize});
    if (!symbol) return;
    const float half = kSymbolSize / 2;
    const float top = rect.y + rect.h;
    const float travelled = static_cast<float>(std::fmod(GameClock::Time() * kSymbolSpeed, kSymbolSpacing));
    const float cx = rect.x + rect.w / 2;
    // It starts one spacing above the first full place, so when the travelled distance wraps at
    // 120 (every 0.24 seconds) the next symbol takes over without a jump. Symbols still sticking
    // out at the top are skipped.
    for (float y = top - half - kSymbolSpacing + travelled; y - half >= rect.y; y -= kSymbolSpacing) {
        if (y + half > top) continue;
        Mesh& mesh = context.ScratchMesh();
        mesh.AddQuad({cx - half, y - half, kSymbolSize, kSymbolSize}, Color::White());
        context.DrawMesh(symbol, mesh, Color::White().WithAlpha(GetColor().a));
    }
}

}  // namespace flasko
