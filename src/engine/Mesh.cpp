/*
 * Appends shapes to a mesh as vertices and triangle indices. Indices are offset by the vertices
 * already present, so several shapes can share one mesh.
 */
#include "engine/Mesh.h"

namespace flasko {

void Mesh::AddQuad(const Rect& r, Color color, const Rect& uv) {
    const int base = static_cast<int>(vertices.size());
    // uv y runs down the texture while node y runs up.
    vertices.push_back({{r.x, r.y}, color, {uv.x, uv.y + uv.h}});
    vertices.push_back({{r.x + r.w, r.y}, color, {uv.x + uv.w, uv.y + uv.h}});
    vertices.push_back({{r.x + r.w, r.y + r.h}, color, {uv.x + uv.w, uv.y}});
    vertices.push_back({{r.x, r.y + r.h}, color, {uv.x, uv.y}});
    // Two triangles sharing the diagonal from corner 0 to corner 2; with base 4 they become 4, 5,
    // 6 and 4, 6, 7.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i : idx)
        indices.push_back(base + i);
}

void Mesh::AddConvexPolygon(const std::vector<Vec2>& points, Color color, const Rect& uvRect) {
    if (points.size() < 3) return;
    const int base = static_cast<int>(vertices.size());
    for (const Vec2& p : points) {
        const float u = uvRect.w != 0 ? (p.x - uvRect.x) / uvRect.w : 0;
        // Flipped so the bottom of uvRect gets 1 and the top 0; a zero height gives 0 instead of a
        // division by zero.
        const float v = uvRect.h != 0 ? 1 - (p.y - uvRect.y) / uvRect.h : 0;
        vertices.push_back({p, color, {u, v}});
    }
    // Every triangle starts at the first point, so n points give n - 2 triangles: five points give
    // three.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

}  // namespace flasko
