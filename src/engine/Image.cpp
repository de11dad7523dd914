/*
 * Draws a sprite or flat colour as a mesh over the node's rect. Draw settles the target rect and
 * texture, PopulateMesh supplies the shape, and the context tints it; setters mark the node
 * changed so a recorded draw is renewed.
 */
#include "engine/Image.h"

#include "engine/SceneRenderer.h"

namespace flasko {

void Image::SetSprite(std::string sprite) {
    if (_sprite == sprite) return;
    _sprite = std::move(sprite);
    MarkChanged();
}

void Image::SetPreserveAspect(bool on) {
    if (_preserveAspect == on) return;
    _preserveAspect = on;
    MarkChanged();
}

void Image::SetPolygon(std::vector<Vec2> points) {
    _polygon = std::move(points);
    MarkChanged();
}

void Image::PopulateMesh(Mesh& mesh, const Rect& drawRect, Color color) const {
    if (_polygon.empty()) {
        mesh.AddQuad(drawRect, color);
    } else {
        mesh.AddConvexPolygon(_polygon, color, drawRect);
    }
}

void Image::Draw(RenderContext& context) {
    Rect rect = GetNode()->LocalRect();
    if (rect.w <= 0 || rect.h <= 0) return;
    const Texture* texture = nullptr;
    if (!_sprite.empty()) {
        if (_preserveAspect) {
            if (auto natural = context.SpriteSize(_sprite); natural && natural->x > 0 && natural->y > 0) {
                // The smaller ratio fits both sides: a 200x100 sprite in a 100x100 rect gets k
                // 0.5, becomes 100x50 and moves 25 along y. An unknown or zero size keeps the full
                // rect.
                const float k = std::min(rect.w / natural->x, rect.h / natural->y);
                const float w = natural->x * k, h = natural->y * k;
                rect = {rect.x + (rect.w - w) * 0.5f, rect.y + (rect.h - h) * 0.5f, w, h};
            }
        }
        texture = context.Sprite(_sprite, {rect.w, rect.h});
    }
    Mesh& mesh = context.ScratchMesh();
    // The vertices stay white because DrawMesh receives the graphic's colour separately.
    PopulateMesh(mesh, rect, Color::White());
    context.DrawMesh(texture, mesh, GetColor());
}

}  // namespace flasko
