/*
 * Recognises rectangles and parallelograms in a mesh of four vertices and six indices, so that the
 * render device can pick a copy or fill over triangles. AsAxisQuad and AsCroppedQuad share one
 * test for upright rectangles and differ in the texture coordinates they demand, while
 * AsTurnedQuad finds its corners by texture coordinate instead of position. OneToOneRect then
 * turns an accepted rectangle into whole pixels. Nothing here draws or keeps state; an empty
 * result leaves the caller to try another way of drawing.
 */
#include "engine/SdlQuads.h"

#include <algorithm>
#include <cmath>

namespace flasko {

namespace {

// The texture coordinates a corner of the rectangle must have: whole (0..1), or cropped to `uv`.
bool CornerUv(const Vertex& p, bool right, bool bottom, const SDL_FRect* uv) {
    if (!uv) return p.uv.x == (right ? 1.0f : 0.0f) && p.uv.y == (bottom ? 1.0f : 0.0f);
    return p.uv.x == (right ? uv->x + uv->w : uv->x) && p.uv.y == (bottom ? uv->y + uv->h : uv->y);
}

std::optional<AxisQuad> Upright(std::span<const Vertex> v, std::span<const int> indices, bool textured,
                                const SDL_FRect* uv) {
    // The size test also makes the reads of v[0] below valid.
    if (v.size() != 4 || indices.size() != 6) return std::nullopt;
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (const Vertex& p : v) {
        if (!(p.color == v[0].color)) return std::nullopt;
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
    }
    if (maxX - minX < 1 || maxY - minY < 1) return std::nullopt;
    int corners = 0;
    for (const Vertex& p : v) {
        // Exact comparison works here because the bounds are copies of vertex coordinates, not
        // computed values.
        const bool left = p.position.x == minX, right = p.position.x == maxX;
        const bool top = p.position.y == minY, bottom = p.position.y == maxY;
        if (!(left || right) || !(top || bottom)) return std::nullopt;
        // Each corner sets its own bit: top-left 1, top-right 2, bottom-left 4, bottom-right 8.
        // Only four different corners add up to 15, so two vertices on one corner are refused
        // below.
        corners |= 1 << ((right ? 1 : 0) + (bottom ? 2 : 0));
        if (textured && !CornerUv(p, right, bottom, uv)) return std::nullopt;
    }
    if (corners != 15) return std::nullopt;
    // The two triangles must cover the rectangle: their areas add up to its area.
    auto area = [&](int a, int b, int c) {
        // Real areas are never negative, so -1 marks an index outside the four vertices.
        if (a < 0 || b < 0 || c < 0 || a > 3 || b > 3 || c > 3) return -1.0f;
        const Vec2 p = v[a].position, q = v[b].position, r = v[c].position;
        return std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    };
    const float a1 = area(indices[0], indices[1], indices[2]);
    const float a2 = area(indices[3], indices[4], indices[5]);
    const float full = (maxX - minX) * (maxY - minY);
    // Three different corners of a 10 by 4 rectangle span 20, half of its 40. A triangle that
    // repeats a corner spans 0 and fails the quarter test.
    if (a1 < 0 || a2 < 0 || std::abs(a1 + a2 - full) > 0.01f * full || a1 < 0.25f * full || a2 < 0.25f * full)
        return std::nullopt;
    return AxisQuad{SDL_FRect{minX, minY, maxX - minX, maxY - minY}, v[0].color};
}

}  // namespace

std::optional<AxisQuad> AsAxisQuad(std::span<const Vertex> v, std::span<const int> indices, bool textured) {
    return Upright(v, indices, textured, nullptr);
}

std::optional<CroppedQuad> AsCroppedQuad(std::span<const Vertex> v, std::span<const int> indices) {
    if (v.empty()) return std::nullopt;
    float u0 = v[0].uv.x, u1 = u0, v0 = v[0].uv.y, v1 = v0;
    for (const Vertex& p : v) {
        u0 = std::min(u0, p.uv.x);
        u1 = std::max(u1, p.uv.x);
        v0 = std::min(v0, p.uv.y);
        v1 = std::max(v1, p.uv.y);
    }
    const SDL_FRect uv{u0, v0, u1 - u0, v1 - v0};
    // Written as negated comparisons so that NaN is refused along with an empty range.
    if (!(uv.w > 0) || !(uv.h > 0)) return std::nullopt;
    // The bounds found above go back in as the required corners, which refuses flipped or rotated
    // texture coordinates.
    const auto quad = Upright(v, indices, true, &uv);
    if (!quad) return std::nullopt;
    return CroppedQuad{quad->rect, uv, quad->color};
}

std::optional<SDL_Rect> OneToOneRect(const SDL_FRect& quad, int textureWidth, int textureHeight) {
    if (!(std::fabs(quad.w - static_cast<float>(textureWidth)) < 1) ||
        !(std::fabs(quad.h - static_cast<float>(textureHeight)) < 1))
        return std::nullopt;
    const auto start = [](float from, float size, int pixels) {
        // Centres, then rounds to the nearest pixel: 32 pixels on a quad at 10.25, 31.5 wide, give
        // 10.25 - 0.25 + 0.5 = 10.5, so 10. Floor keeps the same rounding direction left of zero,
        // where a plain cast would not.
        return static_cast<int>(std::floor(from + (size - static_cast<float>(pixels)) * 0.5f + 0.5f));
    };
    return SDL_Rect{start(quad.x, quad.w, textureWidth), start(quad.y, quad.h, textureHeight), textureWidth,
                    textureHeight};
}

std::optional<TurnedQuad> AsTurnedQuad(std::span<const Vertex> v, std::span<const int> indices) {
    if (v.size() != 4 || indices.size() != 6) return std::nullopt;
    const Vertex *topLeft = nullptr, *topRight = nullptr, *bottomLeft = nullptr, *bottomRight = nullptr;
    for (const Vertex& p : v) {
        if (!(p.color == v[0].color)) return std::nullopt;
        const Vertex** slot = p.uv == Vec2{0, 0}   ? &topLeft
                              : p.uv == Vec2{1, 0} ? &topRight
                              : p.uv == Vec2{0, 1} ? &bottomLeft
                              : p.uv == Vec2{1, 1} ? &bottomRight
                                                   : nullptr;
        // Refuses a coordinate that is no texture corner, or one seen twice. Four vertices that
        // pass must therefore fill all four pointers, which are dereferenced below.
        if (!slot || *slot) return std::nullopt;
        *slot = &p;
    }
    const Vec2 across = topRight->position - topLeft->position;
    const Vec2 down = bottomLeft->position - topLeft->position;
    const float w = std::hypot(across.x, across.y), h = std::hypot(down.x, down.y);
    if (w < 1 || h < 1) return std::nullopt;
    // Three corners fix a parallelogram; the fourth must lie where they put it, within a hundredth
    // of a pixel.
    const Vec2 far = topLeft->position + across + down;
    const bool parallelogram = std::fabs(far.x - bottomRight->position.x) < 0.01f &&
                               std::fabs(far.y - bottomRight->position.y) < 0.01f;
    // The cross product of the two edges is the area, so long edges sheared almost flat are still
    // refused.
    const float full = std::fabs(across.x * down.y - across.y * down.x);
    if (!parallelogram || full < 1) return std::nullopt;
    // Both triangles inside the parallelogram, covering it.
    float area = 0;
    for (size_t t = 0; t < 6; t += 3) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a < 0 || b < 0 || c < 0 || a > 3 || b > 3 || c > 3) return std::nullopt;
        const Vec2 p = v[a].position, q = v[b].position, r = v[c].position;
        area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    if (std::fabs(area - full) > 0.01f * full) return std::nullopt;
    return TurnedQuad{topLeft->position, across, down, v[0].color};
}

}  // namespace flasko
