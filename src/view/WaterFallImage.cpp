#include "view/WaterFallImage.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/SceneRenderer.h"

namespace flasko {

void WaterFallImage::Draw(RenderContext& context) {
    const Rect rect = GetNode()->LocalRect();
    if (rect.w <= 0 || rect.h <= 0) return;
    const float full = std::max(rect.h, _fullLength);
    const Texture* texture = HasSprite() ? context.Sprite(Sprite(), {rect.w, full}) : nullptr;
    Mesh& mesh = context.ScratchMesh();
    // The top rect.h / full of the sprite (uv y runs down the texture).
    mesh.AddQuad(rect, Color::White(), {0, 0, 1, rect.h / full});
    context.DrawMesh(texture, mesh, GetColor());
}

}  // namespace flasko
