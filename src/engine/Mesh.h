#pragma once
// Triangles in a node's own space (canvas units, y up), handed to the renderer by graphics.
// Kept and reused by the renderer, so filling it every frame allocates nothing once warm.
#include <vector>

#include "engine/Math.h"

namespace flasko {

struct MeshVertex {
    Vec2 position;  // node space
    Color color;
    Vec2 uv;  // 0..1 over the texture, v down (0 = top of the sprite)
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // A rectangle with its texture spread over it.
    void AddQuad(const Rect& r, Color color, const Rect& uv = {0, 0, 1, 1});
    // A convex polygon drawn as a fan, its texture spread over `uvRect` (node space).
    void AddConvexPolygon(const std::vector<Vec2>& points, Color color, const Rect& uvRect);
};

}  // namespace flasko
