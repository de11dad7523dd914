// The row-by-row fill of one-colour triangles against SDL's own software renderer: each case is
// drawn both ways over the same noise, and every byte of the two frames must agree.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SoftwareFill.h"

using namespace flasko;

namespace {

constexpr int kFillWidth = 97, kFillHeight = 83;  // odd sizes, so no row is a round number of words

struct FillSurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using FillSurface = std::unique_ptr<SDL_Surface, FillSurfaceFree>;

struct FillRendererFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using FillRenderer = std::unique_ptr<SDL_Renderer, FillRendererFree>;

FillSurface NoiseSurface(Uint32 format, uint32_t seed) {
    FillSurface s(SDL_CreateRGBSurfaceWithFormat(0, kFillWidth, kFillHeight, 32, format));
    std::mt19937 rng(seed);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            row[x] = rng();
    }
    return s;
}

struct FillMesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;  // none: the vertices three by three
};

using FillMeshMaker = std::function<FillMesh(std::mt19937&)>;

float FillUniform(std::mt19937& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

SDL_Vertex FillVertex(float x, float y) {
    return SDL_Vertex{{x, y}, {0, 0, 0, 255}, {0, 0}};
}

// `count` triangles of their own vertices anywhere in [lo, hi] on both axes.
FillMeshMaker ScatteredFill(int count, float lo, float hi) {
    return [=](std::mt19937& rng) {
        FillMesh m;
        for (int i = 0; i < 3 * count; ++i) {
            m.vertices.push_back(FillVertex(FillUniform(rng, lo, hi), FillUniform(rng, lo, hi)));
            m.indices.push_back(i);
        }
        return m;
    };
}

// Triangles with a corner on the frame and two far off it, thousands of pixels away.
FillMesh FarReachingFill(std::mt19937& rng) {
    FillMesh m;
    for (int i = 0; i < 12; ++i) {
        m.vertices.insert(m.vertices.end(),
                          {FillVertex(FillUniform(rng, 0, 97), FillUniform(rng, 0, 83)),
                           FillVertex(FillUniform(rng, -7999, 7999), FillUniform(rng, -7999, 7999)),
                           FillVertex(FillUniform(rng, -7999, 7999), FillUniform(rng, -7999, 7999))});
        m.indices.insert(m.indices.end(), {3 * i, 3 * i + 1, 3 * i + 2});
    }
    return m;
}

// Triangles picking from a small pool of vertices: shared edges, repeated corners.
FillMesh SharedPoolFill(std::mt19937& rng) {
    FillMesh m;
    for (int i = 0; i < 12; ++i)
        m.vertices.push_back(FillVertex(FillUniform(rng, -5, 100), FillUniform(rng, -5, 90)));
    for (int i = 0; i < 3 * 30; ++i)
        m.indices.push_back(static_cast<int>(rng() % 12));
    return m;
}

// Long triangles under a pixel wide, lying, standing and slanted.
FillMesh SliverFill(std::mt19937& rng) {
    FillMesh m;
    for (int i = 0; i < 24; ++i) {
        const float x = FillUniform(rng, 0, 97), y = FillUniform(rng, 0, 83),
                    thin = FillUniform(rng, 0.01f, 1.5f);
        const float dx = FillUniform(rng, -80, 80), dy = FillUniform(rng, -80, 80);
        switch (i % 3) {
            case 0:
                m.vertices.insert(m.vertices.end(),
                                  {FillVertex(x, y), FillVertex(x + dx, y), FillVertex(x, y + thin)});
                break;
            case 1:
                m.vertices.insert(m.vertices.end(),
                                  {FillVertex(x, y), FillVertex(x + thin, y), FillVertex(x, y + dy)});
                break;
            default:
                m.vertices.insert(m.vertices.end(), {FillVertex(x, y), FillVertex(x + dx, y + dy),
                                                     FillVertex(x + dx + thin, y + dy)});
        }
    }
    for (int i = 0; i < static_cast<int>(m.vertices.size()); ++i)
        m.indices.push_back(i);
    return m;
}

// Triangles without area, or with none left once SDL drops the fractions, among ones with area.
FillMesh DegenerateFill(std::mt19937& rng) {
    FillMesh m;
    for (int i = 0; i < 10; ++i) {
        const float x = FillUniform(rng, 0, 90), y = FillUniform(rng, 0, 80);
        const float dx = FillUniform(rng, -30, 30), dy = FillUniform(rng, -30, 30);
        m.vertices.insert(m.vertices.end(), {FillVertex(x, y), FillVertex(x + dx, y + dy),
                                             FillVertex(x + 2 * dx, y + 2 * dy)});  // a line
        m.vertices.insert(m.vertices.end(),
                          {FillVertex(x, y), FillVertex(x, y), FillVertex(x, y)});  // a point
        const float px = std::floor(x), py = std::floor(y);
        m.vertices.insert(m.vertices.end(),
                          {FillVertex(px + 0.1f, py + 0.2f), FillVertex(px + 0.9f, py + 0.3f),
                           FillVertex(px + 0.5f, py + 0.95f)});  // inside one pixel
        m.vertices.insert(m.vertices.end(),
                          {FillVertex(x, y), FillVertex(x + dx, y + dy), FillVertex(x - dy, y + dx)});
    }
    for (int i = 0; i < static_cast<int>(m.vertices.size()); ++i)
        m.indices.push_back(i);
    m.indices.insert(m.indices.end(), {0, 0, 1, 3, 1, 3});  // repeated indices
    return m;
}

// A jittered grid of cells, two triangles each, split along either diagonal in either order:
// every inner edge is shared, so the top-left rule decides whose its pixels are. Without jitter
// the cells are axis-aligned rectangles, which SDL fills as rectangles.
FillMeshMaker GridFill(float jitter) {
    return [=](std::mt19937& rng) {
        FillMesh m;
        const int columns = 7, rows = 6;
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c)
                m.vertices.push_back(FillVertex(-3.3f + c * 14.7f + FillUniform(rng, -jitter, jitter),
                                                -2.6f + r * 15.1f + FillUniform(rng, -jitter, jitter)));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const int a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
                switch (rng() % 4) {
                    case 0:
                        m.indices.insert(m.indices.end(), {a, b, e, a, e, d});
                        break;
                    case 1:
                        m.indices.insert(m.indices.end(), {a, b, d, b, e, d});
                        break;
                    case 2:
                        m.indices.insert(m.indices.end(), {e, d, a, b, e, a});
                        break;
                    default:
                        m.indices.insert(m.indices.end(), {d, a, b, e, d, b});
                }
            }
        return m;
    };
}

// Axis-aligned rectangles as two triangles, corners in any order, some under a pixel across,
// some past the frame's edges: SDL's rectangle fills.
FillMesh RectangleFill(std::mt19937& rng) {
    FillMesh m;
    for (int i = 0; i < 16; ++i) {
        const float x = FillUniform(rng, -20, 100), y = FillUniform(rng, -20, 90);
        const float w = i % 4 == 0 ? FillUniform(rng, 0.05f, 1.5f) : FillUniform(rng, 1, 40);
        const float h = i % 5 == 0 ? FillUniform(rng, 0.05f, 1.5f) : FillUniform(rng, 1, 40);
        const int base = static_cast<int>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), {FillVertex(x, y), FillVertex(x + w, y), FillVertex(x + w, y + h),
                                             FillVertex(x, y + h)});
        int order[4] = {0, 1, 2, 3};
        std::shuffle(order, order + 4, rng);
        // Two triangles on one diagonal of the shuffled corners, each in a random winding.
        const int p = order[0], q = (order[0] + 2) % 4, s = (order[0] + 1) % 4, t = (order[0] + 3) % 4;
        if (rng() % 2) {
            m.indices.insert(m.indices.end(), {base + p, base + s, base + q});
        } else {
            m.indices.insert(m.indices.end(), {base + q, base + s, base + p});
        }
        if (i % 7 == 3) {
            const std::vector<int> again(m.indices.end() - 3, m.indices.end());  // the same one twice
            m.indices.insert(m.indices.end(), again.begin(), again.end());
        } else if (rng() % 2) {
            m.indices.insert(m.indices.end(), {base + q, base + t, base + p});
        } else {
            m.indices.insert(m.indices.end(), {base + t, base + p, base + q});
        }
    }
    return m;
}

// Triangles (0, i, i + 1) around the corners, appended to the mesh.
void AddFillFan(FillMesh& m, const std::vector<SDL_FPoint>& corners) {
    const int base = static_cast<int>(m.vertices.size());
    for (const SDL_FPoint& p : corners)
        m.vertices.push_back(FillVertex(p.x, p.y));
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i)
        m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
}

// A liquid's layer as the tube's mask cuts it: the level's straight line and a tilted round
// bottom, a convex polygon of `least` to `least + 15` corners split into a fan from its first
// corner, `radius` pixels across, twice in a list as a cut quad gives two.
FillMeshMaker LiquidFanFill(bool reversed, float minRadius, float maxRadius, int least) {
    return [=](std::mt19937& rng) {
        FillMesh m;
        for (int half = 0; half < 2; ++half) {
            const float cx = FillUniform(rng, 30, 70), cy = FillUniform(rng, 30, 55),
                        radius = FillUniform(rng, minRadius, maxRadius);
            const float turn = FillUniform(rng, -0.6f, 0.6f), level = FillUniform(rng, -10, 10);
            const float c = std::cos(turn), s = std::sin(turn);
            std::vector<SDL_FPoint> corners;
            const int n = least + static_cast<int>(rng() % 16);
            for (int i = 0; i < n; ++i) {
                const float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(n - 1);
                const float x = radius * std::cos(a), y = level + radius * std::sin(a) * 1.4f;
                corners.push_back({cx + c * x - s * y, cy + s * x + c * y});
            }
            if (reversed) std::reverse(corners.begin(), corners.end());
            // Starting anywhere around the outline.
            std::rotate(corners.begin(), corners.begin() + static_cast<long>(rng() % corners.size()),
                        corners.end());
            AddFillFan(m, corners);
        }
        return m;
    };
}

// Fans that are no convex polygon's, or whose triangles overlap: a star around its first
// corner, corners going round one and a half or two turns, a spike back along an edge; and
// convex ones with corners along straight edges, repeated corners, and the first corner in the
// middle of an edge.
FillMesh OddFansFill(std::mt19937& rng) {
    FillMesh m;
    const float cx = FillUniform(rng, 35, 60), cy = FillUniform(rng, 30, 50), r = FillUniform(rng, 12, 30);
    std::vector<SDL_FPoint> star{{cx, cy}};
    for (int i = 0; i <= 12; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 12, k = i % 2 ? r : r / 2;
        star.push_back({cx + k * std::cos(a), cy + k * std::sin(a)});
    }
    AddFillFan(m, star);
    for (const float turns : {1.5f, 2.0f}) {
        std::vector<SDL_FPoint> around;
        for (int i = 0; i < 20; ++i) {
            const float a = 6.2831853f * turns * static_cast<float>(i) / 20;
            around.push_back({cx + r * std::cos(a) + 9.3f, cy + r * std::sin(a) - 4.1f});
        }
        AddFillFan(m, around);
    }
    const float x = FillUniform(rng, 0, 50), y = FillUniform(rng, 0, 40), w = FillUniform(rng, 10, 45),
                h = FillUniform(rng, 10, 40);
    AddFillFan(m, {{x, y}, {x + w, y}, {x + w, y + h}, {x + w, y + h / 3}, {x, y + h}});  // spikes
    AddFillFan(m, {{x, y + 2}, {x + w, y + 2}, {x + w / 3, y + 2}, {x + w / 2, y + h}});
    AddFillFan(m, {{x + w / 2, y + h},
                   {x, y + h},
                   {x, y + h / 2},
                   {x, y},
                   {x, y},
                   {x + w / 3, y},
                   {x + w, y},
                   {x + w, y + h},
                   {x + w, y + h}});
    return m;
}

// Convex polygons of many corners, a full circle each: more corners than one fan is gathered in.
FillMesh RoundFansFill(std::mt19937& rng) {
    FillMesh m;
    for (int k = 0; k < 2; ++k) {
        const float cx = FillUniform(rng, 0, 97), cy = FillUniform(rng, 0, 83), r = FillUniform(rng, 20, 60);
        std::vector<SDL_FPoint> circle;
        const int n = 40 + static_cast<int>(rng() % 120);
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            circle.push_back({cx + r * std::cos(a), cy + r * std::sin(a) * 0.8f});
        }
        if (k == 1) std::reverse(circle.begin(), circle.end());
        AddFillFan(m, circle);
    }
    return m;
}

// Without indices, where SDL takes a vertex equal to one of the triangle before as that one:
// rectangles given as six vertices, and fans.
FillMesh UnindexedFill(std::mt19937& rng) {
    FillMesh m;
    for (int i = 0; i < 8; ++i) {
        const float x = FillUniform(rng, -10, 90), y = FillUniform(rng, -10, 80),
                    w = FillUniform(rng, 0.5f, 30), h = FillUniform(rng, 0.5f, 30);
        m.vertices.insert(m.vertices.end(),
                          {FillVertex(x, y), FillVertex(x + w, y), FillVertex(x + w, y + h), FillVertex(x, y),
                           FillVertex(x + w, y + h), FillVertex(x, y + h)});
        const float fx = FillUniform(rng, 0, 97), fy = FillUniform(rng, 0, 83);
        m.vertices.insert(m.vertices.end(),
                          {FillVertex(fx, fy), FillVertex(fx + 20, fy + 3), FillVertex(fx + 15, fy + 18),
                           FillVertex(fx, fy), FillVertex(fx + 15, fy + 18), FillVertex(fx - 4, fy + 22)});
    }
    return m;
}

struct FillCase {
    const char* name;
    FillMeshMaker make;
};

const FillCase kFillCases[] = {
    {"scattered within the frame", ScatteredFill(40, -10, 107)},
    {"scattered off the frame", ScatteredFill(30, -300, 400)},
    {"scattered far off the frame", ScatteredFill(20, -7999, 7999)},
    {"reaching far off the frame", FarReachingFill},
    {"around the origin", ScatteredFill(40, -3.5f, 5.5f)},
    {"shared corners", SharedPoolFill},
    {"slivers", SliverFill},
    {"degenerate", DegenerateFill},
    {"jittered grid", GridFill(4)},
    {"grid of rectangles", GridFill(0)},
    {"rectangles", RectangleFill},
    {"liquid fans", LiquidFanFill(false, 15, 35, 8)},
    {"liquid fans, other winding", LiquidFanFill(true, 15, 35, 8)},
    {"tiny fans", LiquidFanFill(false, 0.3f, 4, 4)},
    {"small fans, other winding", LiquidFanFill(true, 2, 8, 5)},
    {"odd fans", OddFansFill},
    {"round fans", RoundFansFill},
    {"without indices", UnindexedFill},
};

struct FillClip {
    const char* name;
    std::optional<SDL_Rect> rect;
};

const FillClip kFillClips[] = {
    {"no clip", std::nullopt},
    {"clip inside", SDL_Rect{13, 7, 40, 33}},
    {"clip past the frame", SDL_Rect{-5, 60, 50, 100}},
    {"clip off the frame", SDL_Rect{200, 200, 10, 10}},
    {"one pixel", SDL_Rect{48, 41, 1, 1}},
};

std::string FirstFillDifference(const SDL_Surface* a, const SDL_Surface* b) {
    int count = 0;
    std::string first;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            uint32_t pa = 0, pb = 0;
            std::memcpy(&pa, static_cast<const uint8_t*>(a->pixels) + y * a->pitch + 4 * x, 4);
            std::memcpy(&pb, static_cast<const uint8_t*>(b->pixels) + y * b->pitch + 4 * x, 4);
            if (pa == pb) continue;
            if (count++ == 0)
                first = "first at " + std::to_string(x) + ", " + std::to_string(y) + " (" +
                        std::to_string(pa) + " against " + std::to_string(pb) + ")";
        }
    return std::to_string(count) + " pixels differ, " + first;
}

bool SameFillBytes(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const uint8_t*>(b->pixels) + y * b->pitch,
                        4 * static_cast<size_t>(a->w)) != 0)
            return false;
    return true;
}

// The fill follows SDL 2.26 on x86 (and in WebAssembly); elsewhere every draw is SDL's.
bool FillFollowsThisSdl() {
#if defined(__x86_64__) || defined(__i386__) || defined(__EMSCRIPTEN__)
    SDL_version v{};
    SDL_GetVersion(&v);
    return v.major == 2 && v.minor == 26;
#else
    return false;
#endif
}

}  // namespace

// Every case, clip and seed in both formats gives SDL's bytes, and SDL's pixels did change
// (a case that draws nothing proves nothing).
TEST(SoftwareFill, GivesSdlsPixels) {
    if (!FillFollowsThisSdl()) GTEST_SKIP() << "this SDL draws every triangle itself";
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (const FillCase& c : kFillCases) {
            long changed = 0;
            for (uint32_t seed = 1; seed <= 6; ++seed) {
                std::mt19937 rng(seed * 7919);
                FillMesh mesh = c.make(rng);
                const SDL_Color colour{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                                       static_cast<Uint8>(rng()), 255};
                for (SDL_Vertex& v : mesh.vertices)
                    v.color = colour;
                for (const FillClip& clip : kFillClips) {
                    const std::string where = std::string(c.name) + ", " + clip.name + ", seed " +
                                              std::to_string(seed) + ", " + SDL_GetPixelFormatName(format);
                    FillSurface expected = NoiseSurface(format, seed);
                    FillSurface drawn = NoiseSurface(format, seed);
                    FillSurface before = NoiseSurface(format, seed);
                    FillRenderer sdl(SDL_CreateSoftwareRenderer(expected.get()));
                    ASSERT_TRUE(sdl) << SDL_GetError();
                    SDL_SetRenderDrawBlendMode(sdl.get(), SDL_BLENDMODE_NONE);
                    if (clip.rect) SDL_RenderSetClipRect(sdl.get(), &*clip.rect);
                    ASSERT_TRUE(SoftwareFillMatches(sdl.get(), drawn.get(), mesh.vertices, mesh.indices))
                        << where;
                    ASSERT_EQ(SDL_RenderGeometry(sdl.get(), nullptr, mesh.vertices.data(),
                                                 static_cast<int>(mesh.vertices.size()),
                                                 mesh.indices.empty() ? nullptr : mesh.indices.data(),
                                                 static_cast<int>(mesh.indices.size())),
                              0)
                        << where;
                    SDL_RenderFlush(sdl.get());
                    FillSoftwareGeometry(drawn.get(),
                                         clip.rect.value_or(SDL_Rect{0, 0, kFillWidth, kFillHeight}),
                                         mesh.vertices, mesh.indices);
                    EXPECT_TRUE(SameFillBytes(expected.get(), drawn.get()))
                        << where << ": " << FirstFillDifference(expected.get(), drawn.get());
                    if (!clip.rect) changed += !SameFillBytes(expected.get(), before.get());
                }
            }
            if (std::string_view(c.name) != "degenerate" &&
                std::string_view(c.name) != "scattered far off the frame") {
                EXPECT_GT(changed, 3) << c.name << " hardly draws";
            }
        }
    }
}

// Whatever the fill does not follow is left to SDL.
TEST(SoftwareFill, LeavesOtherDrawsToSdl) {
    if (!FillFollowsThisSdl()) GTEST_SKIP() << "this SDL draws every triangle itself";
    FillSurface frame = NoiseSurface(SDL_PIXELFORMAT_ARGB8888, 1);
    FillRenderer sdl(SDL_CreateSoftwareRenderer(frame.get()));
    ASSERT_TRUE(sdl) << SDL_GetError();
    const SDL_Color red{200, 10, 10, 255};
    auto triangle = [&] {
        std::vector<SDL_Vertex> v{FillVertex(1, 1), FillVertex(50, 3), FillVertex(20, 40)};
        for (SDL_Vertex& x : v)
            x.color = red;
        return v;
    };
    const std::vector<int> none;
    ASSERT_TRUE(SoftwareFillMatches(sdl.get(), frame.get(), triangle(), none));

    struct Other {
        const char* name;
        std::function<void(std::vector<SDL_Vertex>&, std::vector<int>&)> change;
    } others[] = {
        {"translucent", [](auto& v, auto&) { v[1].color.a = 254; }},
        {"two colours", [](auto& v, auto&) { v[2].color.g = 11; }},
        {"far off", [](auto& v, auto&) { v[0].position.x = -8001; }},
        {"very far off", [](auto& v, auto&) { v[1].position.y = 3e9f; }},
        {"not a number", [](auto& v, auto&) { v[2].position.x = std::numeric_limits<float>::quiet_NaN(); }},
        {"index out of range",
         [](auto&, auto& i) {
             i = {0, 1, 3};
         }},
        {"negative index",
         [](auto&, auto& i) {
             i = {0, -1, 2};
         }},
        {"indices not in threes",
         [](auto&, auto& i) {
             i = {0, 1, 2, 0};
         }},
        {"vertices not in threes", [](auto& v, auto&) { v.push_back(v[0]); }},
        {"too few vertices", [](auto& v, auto&) { v.pop_back(); }},
    };
    for (const Other& o : others) {
        std::vector<SDL_Vertex> v = triangle();
        std::vector<int> i;
        o.change(v, i);
        EXPECT_FALSE(SoftwareFillMatches(sdl.get(), frame.get(), v, i)) << o.name;
    }

    for (const Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB24}) {
        FillSurface odd(SDL_CreateRGBSurfaceWithFormat(0, kFillWidth, kFillHeight, 32, format));
        FillRenderer oddSdl(SDL_CreateSoftwareRenderer(odd.get()));
        EXPECT_FALSE(SoftwareFillMatches(oddSdl.get(), odd.get(), triangle(), none))
            << SDL_GetPixelFormatName(format);
    }

    SDL_RenderSetScale(sdl.get(), 2, 2);
    EXPECT_FALSE(SoftwareFillMatches(sdl.get(), frame.get(), triangle(), none)) << "scaled";
    SDL_RenderSetScale(sdl.get(), 1, 1);
    const SDL_Rect part{10, 10, 40, 40};
    SDL_RenderSetViewport(sdl.get(), &part);
    EXPECT_FALSE(SoftwareFillMatches(sdl.get(), frame.get(), triangle(), none)) << "viewport";
}
