// Textured triangle lists drawn straight into a software frame against SDL's own software
// renderer drawing the same lists: byte for byte, for random lists, slivers, shared edges,
// texels at the texture's edges, vertex colours, clips, frames with and without alpha.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/SoftwareTexturedTriangles.h"
#include "engine/SoftwareTriangles.h"

using namespace flasko;

// Its own namespace: the unity builds put these helpers beside the copy tests' own.
namespace textured_triangle_tests {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Random vertices reach 20 pixels past these on every side, so the lists also cross the frame's
// borders.
constexpr int kFrameW = 160, kFrameH = 120;

// Serves both formats used here, since ARGB8888 and RGB888 each take 32 bits a pixel. Rows step by
// pitch in bytes, and x and y must be inside.
uint32_t& PixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// Half gives every texel the alpha 0x80. Mixed is noise with clear columns and opaque diagonals
// laid over it.
enum class Alphas { Mixed, Opaque, Half };

Surface Noise(int w, int h, Uint32 format, uint32_t seed, Alphas alphas) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = rng();
            if (alphas == Alphas::Opaque) p |= 0xFF000000u;
            if (alphas == Alphas::Half) p = (p & 0x00FFFFFFu) | 0x80000000u;
            // Clear comes before opaque, so where the two patterns meet, as at (0, 0), the pixel
            // ends up opaque. Clear pixels keep their colour.
            if (alphas == Alphas::Mixed && x % 5 == 0) p &= 0x00FFFFFFu;        // clear
            if (alphas == Alphas::Mixed && (x + y) % 7 == 0) p |= 0xFF000000u;  // opaque
            PixelAt(s.get(), x, y) = p;
        }
    return s;
}

// One memcpy of all rows works because both surfaces have the same width and format and SDL chose
// both pitches. A surface with a pitch of its own would need copying row by row.
Surface Copy(const SDL_Surface* s) {
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, s->format->format));
    std::memcpy(out->pixels, s->pixels, static_cast<size_t>(s->pitch) * s->h);
    return out;
}

// Compares whole 32-bit words, so in a frame without alpha the unused top byte has to match SDL's
// as well. Both surfaces must have the same size.
long long Differing(SDL_Surface* a, SDL_Surface* b) {
    long long n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            n += PixelAt(a, x, y) != PixelAt(b, x, y);
    return n;
}

// Without indices the vertices are taken in order, three to a triangle.
struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// The designated initialisers in the test must name these fields in the order declared here. The
// mesh is a function of the generator, so each round gets a new list from the same recipe.
struct Case {
    const char* name;
    std::function<Mesh(std::mt19937&)> mesh;
    int textureW = 23, textureH = 17;
    Alphas alphas = Alphas::Mixed;
    bool blend = true;
    Uint32 frameFormat = SDL_PIXELFORMAT_ARGB8888;
    // Without a clip, SDL is given none and our drawing gets the whole frame.
    std::optional<SDL_Rect> clip = std::nullopt;
    bool streaming = true;
    bool exact = true;  // drawn here rather than left to SDL
};

float Uniform(std::mt19937& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// A single draw is split into four bytes, so the alpha is random as well.
SDL_Color RandomColour(std::mt19937& rng) {
    const auto c = rng();
    return {static_cast<Uint8>(c), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c >> 16),
            static_cast<Uint8>(c >> 24)};
}

// PerTriangle gives the three corners one shared colour, while the two PerVertex kinds make it
// vary across the triangle; AlphaPerVertex keeps the colour white.
enum class Colours { White, PerTriangle, PerVertex, AlphaPerVertex };

// Draws from the generator just for the two per-vertex kinds; the triangle's colour matters for
// PerTriangle alone.
SDL_Color ColourFor(std::mt19937& rng, Colours colours, SDL_Color triangle) {
    switch (colours) {
        case Colours::White:
            return {255, 255, 255, 255};
        case Colours::PerTriangle:
            return triangle;
        case Colours::PerVertex:
            return RandomColour(rng);
        case Colours::AlphaPerVertex:
            return {255, 255, 255, static_cast<Uint8>(rng())};
    }
    return {};
}

// The braces fix the order of the draws from left to right, so one seed gives the same vertex each
// time.
SDL_Vertex RandomVertex(std::mt19937& rng, Colours colours, SDL_Color triangle) {
    return {{Uniform(rng, -20, kFrameW + 20), Uniform(rng, -20, kFrameH + 20)},
            ColourFor(rng, colours, triangle),
            {Uniform(rng, 0, 1), Uniform(rng, 0, 1)}};
}

// Triangles anywhere, of any size and winding.
std::function<Mesh(std::mt19937&)> RandomList(int triangles, Colours colours, bool indexed) {
    // Captures by value because the returned function is called long after these parameters are
    // gone.
    return [=](std::mt19937& rng) {
        Mesh m;
        for (int t = 0; t < triangles; ++t) {
            // Drawn whether or not the colour kind uses it, so the generator advances the same way
            // for White and PerTriangle.
            const SDL_Color c = RandomColour(rng);
            for (int i = 0; i < 3; ++i) {
                // Takes the size before the push, which gives 0, 1, 2 and so on: the same
                // triangles as without indices, reached through the indexed path.
                if (indexed) m.indices.push_back(static_cast<int>(m.vertices.size()));
                m.vertices.push_back(RandomVertex(rng, colours, c));
            }
        }
        return m;
    };
}

// A fan around a centre, as the masked water surfaces are: shared edges, both windings.
std::function<Mesh(std::mt19937&)> Fan(int corners, bool clockwise, Colours colours) {
    return [=](std::mt19937& rng) {
        Mesh m;
        const float cx = Uniform(rng, 40, 120), cy = Uniform(rng, 30, 90);
        const SDL_Color c = RandomColour(rng);
        for (int i = 0; i < corners; ++i) {
            // Screen y points down, so a growing angle runs clockwise.
            const float angle = (clockwise ? 1.0f : -1.0f) * 6.2831853f * static_cast<float>(i) / corners;
            // Every corner gets its own radius, so the outline may be dented and the triangles may
            // overlap or turn over.
            const float r = Uniform(rng, 20, 60);
            const float x = cx + r * std::cos(angle), y = cy + r * std::sin(angle);
            // Texture coordinates follow from the position, so they run on smoothly across shared
            // edges. x stays within -20 to 180, which maps to 0 to 1, but y can reach -30 or 150,
            // and without the clamp it would leave the range that is drawn here.
            m.vertices.push_back(
                {{x, y},
                 ColourFor(rng, colours, c),
                 {std::clamp((x + 20) / 200, 0.0f, 1.0f), std::clamp((y + 10) / 140, 0.0f, 1.0f)}});
        }
        // All triangles start at corner 0; the centre is not a vertex. Nine corners give seven
        // triangles.
        for (int i = 1; i + 1 < corners; ++i)
            m.indices.insert(m.indices.end(), {0, i, i + 1});
        return m;
    };
}

// Long thin triangles, degenerate ones (a point twice, three in a row) and tiny ones.
std::function<Mesh(std::mt19937&)> Slivers(Colours colours) {
    return [=](std::mt19937& rng) {
        Mesh m;
        auto add = [&](SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) {
            const SDL_Color col = RandomColour(rng);
            for (SDL_FPoint p : {a, b, c})
                m.vertices.push_back(
                    {p, ColourFor(rng, colours, col), {Uniform(rng, 0, 1), Uniform(rng, 0, 1)}});
        };
        for (int i = 0; i < 30; ++i) {
            const float x = Uniform(rng, 0, kFrameW), y = Uniform(rng, 0, kFrameH);
            // Nearly flat: up to 90 pixels to either side but at most 1.5 up or down, so many rows
            // or columns catch no pixel centre or just a few.
            add({x, y}, {x + Uniform(rng, -90, 90), y + Uniform(rng, -0.9f, 0.9f)},
                {x + Uniform(rng, -90, 90), y + Uniform(rng, -1.5f, 1.5f)});
            // The same idea upright, with long edges that move sideways by little more than a
            // pixel.
            add({x, y}, {x + Uniform(rng, -1.2f, 1.2f), y + Uniform(rng, -80, 80)},
                {x + Uniform(rng, -0.7f, 0.7f), y + Uniform(rng, -80, 80)});
            // The repeated point and then the three points on one diagonal have no area, so any
            // division by the area has to be avoided for them.
            add({x, y}, {x, y}, {x + 30, y + 7});
            add({x, y}, {x + 10, y + 10}, {x + 20, y + 20});
            // Legs of up to 2 pixels, so a triangle may fall between pixel centres and cover none.
            add({x, y}, {x + Uniform(rng, 0, 2), y}, {x, y + Uniform(rng, 0, 2)});
        }
        return m;
    };
}

// Texture coordinates at 0 and 1, all of a triangle on one texel row or column, or one texel.
std::function<Mesh(std::mt19937&)> TextureEdges() {
    return [](std::mt19937& rng) {
        Mesh m;
        // 0.999 of 447 rows is 446.55, still in the last row, 446, while 1.0 is exactly one past
        // it.
        const float us[] = {0.0f, 1.0f, 0.5f, 0.999f, 0.0001f};
        for (int i = 0; i < 40; ++i) {
            SDL_FPoint uv[3];
            for (auto& p : uv)
                p = {us[rng() % 5], us[rng() % 5]};
            // One texel column or row, not the one past the last (which SDL reads outside).
            if (i % 4 == 1) uv[1].x = uv[2].x = uv[0].x = us[2 + rng() % 3];
            // Index 2 and up leaves out 0.0 and 1.0, so a triangle squeezed into one row stays
            // inside the texture.
            if (i % 4 == 2) uv[1].y = uv[2].y = uv[0].y = us[2 + rng() % 3];
            // All three corners at one point of the texture, so the coordinates do not change
            // anywhere in the triangle.
            if (i % 8 == 3) uv[1] = uv[2] = uv[0] = {0.999f, 0.0f};
            // The random picks can all come out as 1.0, which would make the list one that is left
            // to SDL. Moving one corner to 0.5 keeps the case exact; the next line does the same
            // for rows.
            if (uv[0].x == 1.0f && uv[1].x == 1.0f && uv[2].x == 1.0f) uv[0].x = 0.5f;
            if (uv[0].y == 1.0f && uv[1].y == 1.0f && uv[2].y == 1.0f) uv[0].y = 0.5f;
            for (int k = 0; k < 3; ++k) {
                SDL_Vertex v = RandomVertex(rng, Colours::White, {});
                v.tex_coord = uv[k];
                m.vertices.push_back(v);
            }
        }
        return m;
    };
}

// Whole pixel corners, where the top-left rule decides every shared edge.
std::function<Mesh(std::mt19937&)> Grid(Colours colours) {
    return [=](std::mt19937& rng) {
        Mesh m;
        const int n = 6;
        for (int y = 0; y <= n; ++y)
            for (int x = 0; x <= n; ++x) {
                // Odd columns sit half a pixel over and two rows in three a quarter pixel up, so
                // corners fall on pixel borders, on centres and in between before the shear.
                const float px = 7.0f + 23.0f * x + (x % 2 ? 0.5f : 0.0f),
                            py = 3.0f + 19.0f * y - (y % 3 ? 0.25f : 0.0f);
                m.vertices.push_back({{px, py},
                                      ColourFor(rng, colours, {200, 180, 90, 160}),
                                      {static_cast<float>(x) / n, static_cast<float>(y) / n}});
            }
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Upper left, upper right, lower left and lower right of a cell; a row holds n + 1
                // vertices, so the one below is n + 1 further on.
                const int a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
                // Diagonal quads: never the upright rectangles SDL copies.
                if ((x + y) % 2) {
                    // Cells alternate like a chessboard: these are cut from a to d and wound
                    // clockwise, the others from b to c and wound the other way, so neighbours
                    // meet with both windings.
                    m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
                } else {
                    m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
                }
            }
        // Shear the grid so no two triangles make an upright rectangle.
        for (auto& v : m.vertices)
            v.position.x += v.position.y * 0.37f;
        return m;
    };
}

// A large triangle of a wide texture that SDL would overflow on: cut smaller first.
std::function<Mesh(std::mt19937&)> SplitLarge() {
    return [](std::mt19937& rng) {
        Mesh whole;
        // Alpha from 120 to 219, so a pixel blended twice or missed along a cut shows up as a
        // difference.
        const SDL_Color c{255, 255, 255, static_cast<Uint8>(120 + rng() % 100)};
        // The corners lie hundreds of pixels outside the frame, which makes the edges long while
        // the visible part stays small.
        whole.vertices = {{{-330.5f, -210.25f}, c, {0, 0}},
                          {{kFrameW + 340.0f, 5.5f}, c, {1, 0.1f}},
                          {{20.75f, kFrameH + 360.0f}, c, {0.3f, 1}},
                          {{kFrameW + 335.0f, kFrameH + 330.0f}, c, {1, 1}}};
        whole.indices = {0, 1, 2, 1, 3, 2};
        Mesh m;
        // Makes sure the uncut list really is too large, or the case would no longer test
        // splitting. The 4096 x 16 here must match the texture size given in the cases that use
        // this mesh.
        EXPECT_FALSE(SoftwareTrianglesFit(whole.vertices, whole.indices, 4096, 16));
        // SDL and our drawing both get the cut list, so the comparison covers the pieces and the
        // seams between them.
        SplitSoftwareTriangles(whole.vertices, whole.indices, 4096, 16, m.vertices, m.indices);
        return m;
    };
}

// Two triangles making an upright rectangle of one colour: SDL copies those when the second
// triangle's corners come in the order it looks for, and draws the triangles otherwise.
Mesh Rectangle(std::mt19937&, std::initializer_list<int> indices) {
    // One opaque white for all corners, as differing colours would take the pair out of what SDL
    // copies.
    const SDL_Color c{255, 255, 255, 255};
    Mesh m;
    m.vertices = {{{10, 10}, c, {0, 0}}, {{50, 10}, c, {1, 0}}, {{50, 40}, c, {1, 1}}, {{10, 40}, c, {0, 1}}};
    m.indices = indices;
    return m;
}

// The generator goes unused but keeps the signature a Case's mesh needs. Both triangles start at
// corner 0 and share the diagonal to corner 2.
Mesh CopiedRectangle(std::mt19937& rng) {
    return Rectangle(rng, {0, 1, 2, 0, 2, 3});
}

// The same four corners cut along the other diagonal, from 1 to 3, so the two cases differ in
// nothing but the indices.
Mesh DrawnRectangle(std::mt19937& rng) {
    return Rectangle(rng, {0, 1, 3, 1, 2, 3});
}

// All of a triangle at v = 1: SDL reads the row past the texture's last.
Mesh PastTheEdge(std::mt19937& rng) {
    Mesh m = RandomList(3, Colours::White, false)(rng);
    // Vertices 3 to 5 are the second of three triangles, so the check has to look beyond the
    // first, and one such triangle is enough to hand over the whole list.
    for (int i = 3; i < 6; ++i)
        m.vertices[static_cast<size_t>(i)].tex_coord.y = 1.0f;
    return m;
}

Mesh OutOfRange(std::mt19937& rng) {
    Mesh m = RandomList(3, Colours::White, false)(rng);
    // A single corner of the second triangle, with everything else in range.
    m.vertices[4].tex_coord.x = 1.25f;
    return m;
}

// Returns void because the ASSERT macros need it. The renderer draws right into the frame's own
// pixels, so there is nothing to read back.
void DrawWithSdl(SDL_Surface* frame, const SDL_Surface* texture, const Case& c, const Mesh& m) {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       c.streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       texture->w, texture->h);
    ASSERT_NE(t, nullptr);
    SDL_UpdateTexture(t, nullptr, texture->pixels, texture->pitch);
    SDL_SetTextureBlendMode(t, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // The clip has to be set before the geometry is queued, as it applies to what follows.
    if (c.clip) SDL_RenderSetClipRect(renderer, &*c.clip);
    // A null index pointer with a count of 0 makes SDL take the vertices in order, the same
    // meaning an empty list has for our drawing.
    SDL_RenderGeometry(renderer, t, m.vertices.data(), static_cast<int>(m.vertices.size()),
                       m.indices.empty() ? nullptr : m.indices.data(), static_cast<int>(m.indices.size()));
    // SDL may hold draw commands back in a batch; this carries them out before the frame is
    // compared.
    SDL_RenderFlush(renderer);
    // The texture goes first, because destroying the renderer frees its remaining textures and the
    // pointer would then be stale.
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
}

TEST(SoftwareTexturedTriangles, GiveSdlsPixels) {
    const SDL_Rect clip{37, 21, 61, 45};
    const Case cases[] = {
        {.name = "random, white", .mesh = RandomList(40, Colours::White, false)},
        {.name = "random, white, no blending", .mesh = RandomList(40, Colours::White, false), .blend = false},
        {.name = "random, white, opaque texture, no blending",
         .mesh = RandomList(40, Colours::White, true),
         .textureW = 31,
         .textureH = 9,
         .alphas = Alphas::Opaque,
         .blend = false},
        {.name = "random, one colour a triangle", .mesh = RandomList(40, Colours::PerTriangle, true)},
        {.name = "random, one colour a triangle, no blending",
         .mesh = RandomList(40, Colours::PerTriangle, false),
         .alphas = Alphas::Half,
         .blend = false},
        {.name = "random, vertex colours", .mesh = RandomList(40, Colours::PerVertex, false)},
        {.name = "random, vertex alpha, half alpha texture",
         .mesh = RandomList(40, Colours::AlphaPerVertex, true),
         .textureW = 14,
         .textureH = 14,
         .alphas = Alphas::Half},
        {.name = "random, vertex colours, no blending",
         .mesh = RandomList(40, Colours::PerVertex, true),
         .blend = false},
        {.name = "random, clipped", .mesh = RandomList(40, Colours::PerTriangle, false), .clip = clip},
        {.name = "random, static texture",
         .mesh = RandomList(40, Colours::PerVertex, false),
         .streaming = false},
        {.name = "random into a frame without alpha",
         .mesh = RandomList(40, Colours::PerTriangle, false),
         .frameFormat = SDL_PIXELFORMAT_RGB888},
        {.name = "white into a frame without alpha, no blending",
         .mesh = RandomList(40, Colours::White, false),
         .blend = false,
         .frameFormat = SDL_PIXELFORMAT_RGB888},
        {.name = "vertex colours into a frame without alpha, clipped",
         .mesh = RandomList(40, Colours::PerVertex, true),
         .frameFormat = SDL_PIXELFORMAT_RGB888,
         .clip = clip},
        {.name = "clockwise fan", .mesh = Fan(9, true, Colours::PerTriangle)},
        {.name = "anticlockwise fan, a wide texture",
         .mesh = Fan(9, false, Colours::White),
         .textureW = 4096,
         .textureH = 8},
        {.name = "fan with vertex alpha, clipped",
         .mesh = Fan(8, true, Colours::AlphaPerVertex),
         .textureW = 14,
         .textureH = 14,
         .clip = clip},
        {.name = "slivers and degenerate triangles", .mesh = Slivers(Colours::PerTriangle)},
        {.name = "slivers with vertex colours, no blending",
         .mesh = Slivers(Colours::PerVertex),
         .blend = false},
        {.name = "texture edges", .mesh = TextureEdges(), .textureW = 13, .textureH = 447},
        {.name = "texture edges, no blending",
         .mesh = TextureEdges(),
         .textureW = 5,
         .textureH = 3,
         .alphas = Alphas::Opaque,
         .blend = false},
        {.name = "sheared grid", .mesh = Grid(Colours::White)},
        {.name = "sheared grid, vertex colours, clipped", .mesh = Grid(Colours::PerVertex), .clip = clip},
        {.name = "large triangles split", .mesh = SplitLarge(), .textureW = 4096, .textureH = 16},
        {.name = "large triangles split, no alpha frame",
         .mesh = SplitLarge(),
         .textureW = 4096,
         .textureH = 16,
         .alphas = Alphas::Half,
         .frameFormat = SDL_PIXELFORMAT_RGB888},
        {.name = "an upright rectangle SDL copies is SDL's", .mesh = CopiedRectangle, .exact = false},
        {.name = "an upright rectangle SDL draws as triangles", .mesh = DrawnRectangle},
        {.name = "a triangle past the texture's last row is SDL's", .mesh = PastTheEdge, .exact = false},
        {.name = "a texture coordinate beyond 1 is SDL's", .mesh = OutOfRange, .exact = false},
    };
    // Each mesh, texture and frame takes the next seed, so a case added in the middle changes the
    // random input of those after it.
    uint32_t seed = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 6; ++round) {
            std::mt19937 rng(++seed);
            const Mesh m = c.mesh(rng);
            const Surface texture = Noise(c.textureW, c.textureH, SDL_PIXELFORMAT_ARGB8888, ++seed, c.alphas);
            const Surface sdl = Noise(kFrameW, kFrameH, c.frameFormat, ++seed, Alphas::Mixed);
            // Copied before SDL draws, so both drawings begin from the same pixels; the next copy
            // keeps that start for the last check.
            const Surface ours = Copy(sdl.get());
            const Surface before = Copy(sdl.get());
            // Points into the texture's pixels without owning them, so the texture has to outlive
            // it.
            const PixelRows rows{static_cast<const uint8_t*>(texture->pixels), texture->pitch, texture->w,
                                 texture->h};
            // Asked before any drawing: DrawTexturedTriangles runs just for lists this accepts,
            // and a refused list is left to SDL.
            const bool exact = TexturedTrianglesExact(ours.get(), rows, m.vertices, m.indices);
            ASSERT_EQ(exact, c.exact);
            // For a list left to SDL the answer is all there is to test, so one round is enough.
            if (!exact) break;
            DrawWithSdl(sdl.get(), texture.get(), c, m);
            const SDL_Rect bounds{0, 0, kFrameW, kFrameH};
            DrawTexturedTriangles(ours.get(), c.clip.value_or(bounds), rows, c.blend, m.vertices, m.indices);
            ASSERT_EQ(Differing(sdl.get(), ours.get()), 0) << "round " << round;
            // Shows that SDL changed at least one pixel, since two untouched frames would also be
            // equal.
            EXPECT_GT(Differing(sdl.get(), before.get()), 0) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace textured_triangle_tests
