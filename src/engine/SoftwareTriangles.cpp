#include "engine/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace flasko {

namespace {

// SDL places vertices on a grid of half pixels (one fraction bit), so its area is four times the
// cross product in pixels; the texel coordinate times that area must stay in an int. Half the
// int's range leaves room for SDL's rounding of the corners to whole pixels.
constexpr double kLimit = 1073741824.0;  // 2^30
constexpr int kMaxDepth = 8;

template <typename F>
void EachTriangle(std::span<const SDL_Vertex> vertices, std::span<const int> indices, F&& f) {
    const int count = static_cast<int>(vertices.size());
    if (indices.empty()) {
        for (int i = 0; i + 2 < count; i += 3)
            f(vertices[static_cast<size_t>(i)], vertices[static_cast<size_t>(i + 1)],
              vertices[static_cast<size_t>(i + 2)]);
        return;
    }
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        f(vertices[static_cast<size_t>(a)], vertices[static_cast<size_t>(b)],
          vertices[static_cast<size_t>(c)]);
    }
}

// What SDL computes for the triangle, in doubles: its fixed-point area times the largest texel
// coordinate of its corners.
double Product(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int tw, int th) {
    const double cross =
        std::fabs(static_cast<double>(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                  static_cast<double>(c.position.x - a.position.x) * (b.position.y - a.position.y));
    double texel = 1;
    for (const SDL_Vertex* v : {&a, &b, &c})
        texel = std::max({texel, std::fabs(static_cast<double>(v->tex_coord.x) * tw),
                          std::fabs(static_cast<double>(v->tex_coord.y) * th)});
    return 4.0 * cross * texel;
}

SDL_Vertex Mid(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto half = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((static_cast<int>(x) + y + 1) / 2); };
    return SDL_Vertex{{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
                      {half(a.color.r, b.color.r), half(a.color.g, b.color.g), half(a.color.b, b.color.b),
                       half(a.color.a, b.color.a)},
                      {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

void Emit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth,
          std::vector<SDL_Vertex>& out, std::vector<int>& indices) {
    if (depth == 0) {
        const int base = static_cast<int>(out.size());
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
        indices.insert(indices.end(), {base, base + 1, base + 2});
        return;
    }
    // The midpoints of a shared edge come out the same from both sides: (a + b) / 2 == (b + a) / 2.
    const SDL_Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
    Emit(a, ab, ca, depth - 1, out, indices);
    Emit(ab, b, bc, depth - 1, out, indices);
    Emit(ca, bc, c, depth - 1, out, indices);
    Emit(ab, bc, ca, depth - 1, out, indices);
}

}  // namespace

bool SoftwareTrianglesFit(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                          int textureWidth, int textureHeight) {
    bool fit = true;
    EachTriangle(vertices, indices, [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        fit = fit && Product(a, b, c, textureWidth, textureHeight) <= kLimit;
    });
    return fit;
}

void SplitSoftwareTriangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                            int textureWidth, int textureHeight, std::vector<SDL_Vertex>& outVertices,
                            std::vector<int>& outIndices) {
    outVertices.clear();
    outIndices.clear();
    double worst = 0;
    EachTriangle(vertices, indices, [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        worst = std::max(worst, Product(a, b, c, textureWidth, textureHeight));
    });
    int depth = 0;
    while (worst > kLimit && depth < kMaxDepth) {
        worst /= 4;  // each cut quarters the area
        ++depth;
    }
    EachTriangle(vertices, indices, [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        Emit(a, b, c, depth, outVertices, outIndices);
    });
}

}  // namespace flasko
