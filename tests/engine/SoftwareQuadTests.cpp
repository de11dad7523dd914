// The software filter of turned sprites against a plain reference: the same sample positions,
// bilinear in doubles on straight-alpha texels, blended like SDL's "blend".
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/SoftwareQuad.h"

using namespace flasko;

namespace {

// Stateless deleter, so the unique_ptr below costs no more than a raw pointer and every early
// return from a test still frees its surfaces.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Each pixel is one 32-bit word with alpha in the top byte and blue in the lowest, the layout
// Channel and the hex constants in these tests count on. SDL clears the new pixels to zero.
Surface MakeSurface(int w, int h) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

// Steps rows by pitch, in bytes, before the cast to pixels, because a row may be longer than w * 4
// bytes, as in the padded textures below. Nothing checks the bounds: x and y must lie inside the
// surface.
uint32_t& At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

uint32_t At(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// Straight alpha: noise of every alpha, a flat half-transparent band, a clear hole and hard edges.
Surface MakeTexture(int w, int h, uint32_t seed) {
    // With 23 x 37 texels the integer divisions give a band in rows 0 to 8 and a hole in columns 8
    // to 10 of rows 19 to 36.
    Surface s = MakeSurface(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One draw for every texel, even where the pattern replaces it, so the noise elsewhere
            // depends on the seed and the size alone.
            uint32_t p = rng();
            if (y < h / 4) p = 0x60C08040;                             // flat band
            // Clears the alpha but keeps the colour, so a filter that forgets to weight colour by
            // alpha shows a fringe around the hole.
            if (x > w / 3 && x < w / 2 && y > h / 2) p &= 0x00FFFFFF;  // clear hole
            // Comes last so that the specks also land inside the band and the hole, putting opaque
            // texels right beside clear ones.
            if ((x + y) % 7 == 0) p |= 0xFF000000;                     // opaque specks
            At(s.get(), x, y) = p;
        }
    return s;
}

// The same size and seed give the same pixels, so a test gets identical starting frames by calling
// this again instead of copying. The alphas are noise too, which exercises blending into a frame
// that is not opaque.
Surface MakeFrame(int w, int h, uint32_t seed) {
    Surface s = MakeSurface(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            At(s.get(), x, y) = rng();
    return s;
}

// Works on a copy because PremultiplyPixels changes its surface in place, and the reference still
// needs the straight texels.
Surface Premultiplied(const SDL_Surface* straight) {
    Surface s = MakeSurface(straight->w, straight->h);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            At(s.get(), x, y) = At(straight, x, y);
    PremultiplyPixels(s.get());
    return s;
}

// Channel 0 is blue, 1 green, 2 red and 3 alpha; the tints array in ReferenceDraw follows the same
// order.
int Channel(uint32_t p, int c) {
    return static_cast<int>((p >> (8 * c)) & 0xFF);
}

// The filter written out plainly, in doubles, from the straight-alpha texture.
void ReferenceDraw(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* texture, Vec2 origin,
                   Vec2 across, Vec2 down, Color tint) {
    // Takes the sample positions from the same MapTexels as the tested code, so a difference here
    // comes from filtering or blending. MapsPixelCentresIntoTheTexture checks the positions on
    // their own.
    TexelMapping map;
    if (!MapTexels(texture->w, texture->h, origin, across, down, map)) return;
    // Outside the texture everything is transparent, so the border texels fade out across one
    // texel instead of ending in a hard edge.
    auto texel = [&](int x, int y) -> uint32_t {
        return x < 0 || y < 0 || x >= texture->w || y >= texture->h ? 0 : At(texture, x, y);
    };
    // The fractions run from 0 to one - 1, so the four weights below add up to one * one, which
    // the alpha sum divides out again.
    const double one = 1 << kTexelFractionBits;
    const double tints[4] = {tint.b, tint.g, tint.r, 1.0};
    for (int y = std::max(clip.y, 0); y < std::min(clip.y + clip.h, target->h); ++y)
        for (int x = std::max(clip.x, 0); x < std::min(clip.x + clip.w, target->w); ++x) {
            // 16.16 fixed point, shifted up by one texel: 0x10000 is the centre of texel 0.
            // Widening x to 64 bits before the product keeps a large step from overflowing.
            const int64_t u = map.RowU(y) + int64_t{x} * map.uStep, v = map.RowV(y) + int64_t{x} * map.vStep;
            // Below zero even the right or lower neighbour is at texel -1 or less, so nothing can
            // contribute. From 0 to 0xFFFF the left neighbour is texel -1 and the right one texel
            // 0, which is the fading edge.
            if (u < 0 || v < 0) continue;
            // Takes the one-texel shift off again: u = 0x18000 gives texel 0 with a fraction of
            // one half, midway between texels 0 and 1.
            const int iu = static_cast<int>(u >> 16) - 1, iv = static_cast<int>(v >> 16) - 1;
            // Keeps the top kTexelFractionBits of the 16 fraction bits and cuts off the rest
            // without rounding. Finer weights would shift the reference away from the positions
            // being compared.
            const double fx =
                static_cast<double>((u >> (16 - kTexelFractionBits)) & (static_cast<int>(one) - 1));
            const double fy =
                static_cast<double>((v >> (16 - kTexelFractionBits)) & (static_cast<int>(one) - 1));
            // Upper left, upper right, lower left, lower right; the weights in w follow the same
            // order and must change with it.
            const uint32_t t[4] = {texel(iu, iv), texel(iu + 1, iv), texel(iu, iv + 1),
                                   texel(iu + 1, iv + 1)};
            const double w[4] = {(one - fx) * (one - fy), fx * (one - fy), (one - fx) * fy, fx * fy};
            double alpha = 0, colour[3] = {0, 0, 0};
            for (int i = 0; i < 4; ++i) {
                // Each texel's colour counts by its weight times its alpha. Midway between an
                // opaque red texel and a clear green one, alpha is 0.5, red 127.5 and green 0, so
                // the clear texel's hidden colour does not bleed in.
                const double a = w[i] / (one * one) * Channel(t[i], 3) / 255.0;
                alpha += a;
                for (int c = 0; c < 3; ++c)
                    colour[c] += a * Channel(t[i], c);
            }
            // Covers samples past the right or bottom edge as well, where all four texels read as
            // 0. Blending would give the old pixel back anyway.
            if (alpha <= 0) continue;
            const double cover = alpha * tint.a;
            uint32_t out = 0;
            const uint32_t d = At(target, x, y);
            for (int c = 0; c < 4; ++c) {
                // The colours already carry the alpha, so only the tint is still to be applied.
                // One formula then serves all four channels: a cover of 0.5 over a target alpha of
                // 100 gives 127.5 + 50 = 177.5, stored as 178.
                const double source = c == 3 ? cover * 255.0 : colour[c] * tints[c] * tint.a;
                const double value = source + Channel(d, c) * (1.0 - cover);
                // Rounds halves up, and clamps so that a value a hair outside 0 to 255 cannot
                // spill into the neighbouring byte.
                out |= static_cast<uint32_t>(std::clamp(std::floor(value + 0.5), 0.0, 255.0)) << (8 * c);
            }
            At(target, x, y) = out;
        }
}

// The corner where the texture starts, then the whole top edge and the whole left edge as vectors,
// not unit directions.
struct Turn {
    Vec2 origin, across, down;
};

// Turns both edges, then steps back from the centre by half of each. Size 60 x 90 about (100, 100)
// at 90 degrees gives across (0, 60), down (-90, 0) and origin (145, 70). With y pointing down,
// positive angles turn clockwise on screen.
Turn TurnAbout(Vec2 centre, Vec2 size, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    const Vec2 across{c * size.x, s * size.x}, down{-s * size.y, c * size.y};
    return {{centre.x - (across.x + down.x) / 2, centre.y - (across.y + down.y) / 2}, across, down};
}

}  // namespace

TEST(SoftwareQuad, PremultipliesWithRounding) {
    Surface s = MakeSurface(4, 1);
    // At alpha 0x80 the colour 0xFF becomes 128, 0x80 becomes 64.25 and so 0x40, and 1 becomes
    // 0.502, which rounds up to 1 where truncation would give 0. Alpha 0 must wipe the colour
    // entirely.
    const uint32_t straight[4] = {0xFFFFFFFF, 0x80FF8001, 0x00FFFFFF, 0x01FF0000};
    const uint32_t expected[4] = {0xFFFFFFFF, 0x80804001, 0x00000000, 0x01010000};
    for (int x = 0; x < 4; ++x)
        At(s.get(), x, 0) = straight[x];
    PremultiplyPixels(s.get());
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(At(s.get(), x, 0), expected[x]) << x;
}

// The sample positions are the parallelogram's own, to a hundredth of a texel across the frame.
TEST(SoftwareQuad, MapsPixelCentresIntoTheTexture) {
    const Turn t = TurnAbout({300, 260}, {145, 406}, 57);
    TexelMapping map;
    ASSERT_TRUE(MapTexels(145, 406, t.origin, t.across, t.down, map));
    // Twice the signed area of the triangle the two edges span; dividing by it solves for the
    // position along each edge in doubles, independently of the fixed-point steps.
    const double det = double{t.across.x} * t.down.y - double{t.down.x} * t.across.y;
    for (int y = 0; y < 600; y += 37)
        for (int x = 0; x < 1080; x += 53) {
            // Pixels are sampled at their centres, hence the added half. The half taken off u and
            // v below puts whole numbers on texel centres.
            const double px = x + 0.5 - t.origin.x, py = y + 0.5 - t.origin.y;
            const double u = (px * t.down.y - py * t.down.x) / det * 145 - 0.5;
            const double v = (py * t.across.x - px * t.across.y) / det * 406 - 0.5;
            const int64_t fu = map.RowU(y) + int64_t{x} * map.uStep,
                          fv = map.RowV(y) + int64_t{x} * map.vStep;
            // The 1.0 undoes the one-texel shift of the fixed-point values. The tolerance is about
            // 655 units of 1/65536, and a step wrong by half a unit would drift 530 units by x =
            // 1060, the last column tried.
            EXPECT_NEAR(static_cast<double>(fu) / 65536.0 - 1.0, u, 0.01) << x << ", " << y;
            EXPECT_NEAR(static_cast<double>(fv) / 65536.0 - 1.0, v, 0.01) << x << ", " << y;
        }
    // Both edges are the same vector here, so the determinant is zero and no position can be
    // solved for.
    EXPECT_FALSE(MapTexels(145, 406, t.origin, t.across, t.across, map)) << "no area";
    EXPECT_FALSE(MapTexels(0, 406, t.origin, t.across, t.down, map)) << "no texture";
}

// Every pixel within a level of the reference, whatever the angle, size, tint or clip; pixels
// outside the clip are left alone.
TEST(SoftwareQuad, MatchesThePlainFilterWithinALevel) {
    // The cases mix enlarging, a quarter turn and clips on either side of the centre. The tint
    // alpha of 0.02 leaves at most about 5 levels of cover, where rounding weighs the most.
    struct Case {
        float degrees;
        Vec2 size;
        Color tint;
        SDL_Rect clip;
    } cases[] = {
        {30, {60, 90}, Color::White(), {0, 0, 200, 200}},
        {-62, {61.5f, 88.3f}, Color(1, 1, 1, 0.5f), {0, 0, 200, 200}},
        {90, {60, 90}, Color(0.3f, 0.8f, 1, 1), {20, 30, 90, 70}},
        {135.5f, {120, 40}, Color(1, 0.5f, 0.25f, 0.8f), {100, 0, 100, 120}},
        {7, {30, 140}, Color(1, 1, 1, 0.02f), {0, 0, 200, 200}},
        {200, {45, 45}, Color::White(), {-20, -20, 500, 500}},  // clip past the frame
    };
    const Surface texture = MakeTexture(23, 37, 5);
    const Surface premultiplied = Premultiplied(texture.get());
    for (const Case& c : cases) {
        const std::string where = "at " + std::to_string(c.degrees) + " degrees";
        const Turn t = TurnAbout({100.3f, 99.6f}, c.size, c.degrees);
        // All three start from the same noise: one stays as it was, one takes the tested drawing
        // and one the reference.
        const Surface frame = MakeFrame(200, 200, 11);
        const Surface drawn = MakeFrame(200, 200, 11);
        const Surface expected = MakeFrame(200, 200, 11);
        DrawTexturedParallelogram(drawn.get(), c.clip, premultiplied.get(), t.origin, t.across, t.down,
                                  c.tint);
        ReferenceDraw(expected.get(), c.clip, texture.get(), t.origin, t.across, t.down, c.tint);
        int worst = 0, changed = 0, outside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const uint32_t p = At(drawn.get(), x, y);
                changed += p != At(frame.get(), x, y);
                const bool inClip =
                    x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y && y < c.clip.y + c.clip.h;
                outside += !inClip && p != At(frame.get(), x, y);
                for (int ch = 0; ch < 4; ++ch)
                    worst = std::max(worst, std::abs(Channel(p, ch) - Channel(At(expected.get(), x, y), ch)));
            }
        EXPECT_LE(worst, 1) << where;
        // Two drawings that both did nothing would also agree, so this demands that a fair area
        // really changed.
        EXPECT_GT(changed, 800) << where;
        EXPECT_EQ(outside, 0) << where;
    }
}

// A clip cuts the drawing without changing a pixel inside it: each pixel depends only on its own
// place, wherever a row's span starts.
TEST(SoftwareQuad, AClipChangesNoPixelInsideIt) {
    // The straight texture is a temporary that dies at the end of this statement, which is fine
    // because Premultiplied returns its own surface.
    const Surface texture = Premultiplied(MakeTexture(31, 57, 9).get());
    // Odd offsets, a single column and a pair of rows make the spans start and end in places the
    // unclipped drawing never starts or ends them.
    const SDL_Rect clips[] = {{0, 0, 97, 200}, {101, 13, 57, 61}, {40, 120, 1, 80}, {0, 99, 200, 2}};
    for (const float degrees : {23.0f, 118.0f, -75.0f}) {
        const Turn t = TurnAbout({99.7f, 100.2f}, {70.4f, 128.9f}, degrees);
        const Surface whole = MakeFrame(200, 200, 3);
        DrawTexturedParallelogram(whole.get(), {0, 0, 200, 200}, texture.get(), t.origin, t.across, t.down,
                                  Color(1, 0.9f, 0.7f, 0.9f));
        for (const SDL_Rect& clip : clips) {
            const Surface cut = MakeFrame(200, 200, 3);
            DrawTexturedParallelogram(cut.get(), clip, texture.get(), t.origin, t.across, t.down,
                                      Color(1, 0.9f, 0.7f, 0.9f));
            // Compares for equality, not within a level: a value carried along from the start of a
            // span would show up here.
            int differing = 0;
            for (int y = clip.y; y < clip.y + clip.h; ++y)
                for (int x = clip.x; x < clip.x + clip.w; ++x)
                    differing += At(cut.get(), x, y) != At(whole.get(), x, y);
            EXPECT_EQ(differing, 0) << degrees << " degrees, clip at " << clip.x << ", " << clip.y;
        }
    }
}

namespace {

// A texture whose rows are `pad` pixels longer than it is wide, as a surface cut from a larger
// one has them; `clearMargin` columns on each side and half as many rows at the top and bottom
// fully transparent, as the tube glass has.
struct PaddedTexture {
    // Holds the texels the surface points into. It is declared first so that it is destroyed last,
    // and moving the struct keeps the vector's buffer where it is, so the surface stays valid.
    std::vector<uint32_t> pixels;
    Surface surface;
};

PaddedTexture MakePaddedTexture(int w, int h, int pad, int clearMargin, uint32_t seed) {
    const Surface straight = MakeTexture(w, h, seed);
    // Clears the margin after the pattern is made, or opaque specks would remain in it, and before
    // premultiplying, which then turns those texels into plain zeros.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < clearMargin || x >= w - clearMargin || y < clearMargin / 2 || y >= h - clearMargin / 2)
                At(straight.get(), x, y) &= 0x00FFFFFF;
    const Surface premultiplied = Premultiplied(straight.get());
    PaddedTexture t;
    // Not transparent, so a loop that reads past the end of a row picks up a visible colour.
    t.pixels.assign(static_cast<size_t>((w + pad) * h), 0xDEADBEEF);  // what lies between rows
    // The surface borrows this memory and does not free it. The pitch is in bytes, hence the
    // factor of 4.
    t.surface = Surface(SDL_CreateRGBSurfaceWithFormatFrom(t.pixels.data(), w, h, 32, (w + pad) * 4,
                                                           SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            At(t.surface.get(), x, y) = At(premultiplied.get(), x, y);
    return t;
}

// Puts back the inner loop a test picked.
struct PathRestore {
    software_quad::Path saved = software_quad::InUse();
    // Also runs when a failed ASSERT leaves the test early, so later tests do not inherit the
    // picked loop.
    ~PathRestore() { software_quad::Use(saved); }
};

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

TEST(SoftwareQuad, FindsTheVisibleTexels) {
    struct Case {
        int w, h, pad, clearMargin;
        // For 29 x 81 with a margin of 6, columns 0 to 5 and 23 to 28 and rows 0 to 2 and 78 to 80
        // are clear, leaving 17 x 75 from (6, 3). With nothing visible, the expected rectangle is
        // all zeros.
        SDL_Rect visible;
    } cases[] = {
        {29, 81, 0, 6, {6, 3, 17, 75}},  // clear margins all round
        {31, 57, 3, 0, {0, 0, 31, 57}},  // nothing clear, padded rows
        {12, 12, 0, 6, {0, 0, 0, 0}},    // all clear
    };
    for (const Case& c : cases) {
        const PaddedTexture t = MakePaddedTexture(c.w, c.h, c.pad, c.clearMargin, 7);
        const SDL_Rect got = VisibleTexels(t.surface.get());
        EXPECT_TRUE(SameRect(got, c.visible))
            << c.w << "x" << c.h << ": " << got.x << ", " << got.y << ", " << got.w << " x " << got.h;
    }
    const PaddedTexture speck = MakePaddedTexture(9, 9, 0, 9, 7);  // all clear but one texel
    // Alpha 1 with black is the faintest texel that still counts as visible, and alone it has to
    // set all four sides of the rectangle.
    At(speck.surface.get(), 2, 7) = 0x01000000;
    EXPECT_TRUE(SameRect(VisibleTexels(speck.surface.get()), SDL_Rect{2, 7, 1, 1}));
}

// Each version of the inner loop the build has and this processor runs (plain, SSE2, AVX2,
// AVX-512), told the visible texels or not, draws the very same bytes, over random turns, sizes,
// shears, mirrors, tints, clips and textures with clear margins and padded rows.
TEST(SoftwareQuad, EveryInnerLoopDrawsTheSameBytes) {
    using software_quad::Path;
    const PathRestore restore;
    std::vector<Path> paths;
    for (const Path path : {Path::Scalar, Path::Sse2, Path::Avx2, Path::Avx512})
        if (software_quad::Runs(path)) paths.push_back(path);

    struct TextureCase {
        int w, h, pad, clearMargin;
    };
    // Includes textures one texel wide or high, where both neighbours of a sample are partly
    // outside, and one that is entirely clear.
    const TextureCase textureCases[] = {{29, 81, 0, 6}, {145, 406, 0, 20}, {31, 57, 3, 0}, {2, 2, 0, 0},
                                        {1, 40, 1, 0},  {64, 1, 0, 0},     {12, 12, 0, 6}};
    // Growing this vector moves the entries, which leaves their pixel buffers and surfaces in
    // place.
    std::vector<PaddedTexture> textures;
    for (size_t i = 0; i < std::size(textureCases); ++i) {
        const TextureCase& c = textureCases[i];
        textures.push_back(MakePaddedTexture(c.w, c.h, c.pad, c.clearMargin, static_cast<uint32_t>(40 + i)));
    }
    // A fixed seed, so a trial number from a failure names the same draw when the same build runs
    // again.
    std::mt19937 rng(1234);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    constexpr int kSide = 160;
    int drawn = 0;
    // The texture, shape, tint and clip go by trial modulo 7, 5, 3 and 2, which repeat together
    // after 210 trials, so 240 reach every combination.
    for (int trial = 0; trial < 240; ++trial) {
        const SDL_Surface* texture = textures[static_cast<size_t>(trial) % textures.size()].surface.get();
        const SDL_Rect visible = VisibleTexels(texture);
        const float degrees = uniform(-180, 180), scale = uniform(0.2f, 3.0f);
        const float w = std::min(static_cast<float>(texture->w) * scale, 150.0f),
                    h = std::min(static_cast<float>(texture->h) * scale, 150.0f);
        Turn t = TurnAbout({uniform(20, 140), uniform(20, 140)}, {w, h}, degrees);
        // Turning one edge around while the origin stays flips the sign of the area, a case plain
        // turns do not produce.
        if (trial % 5 == 1) t.across = {-t.across.x, -t.across.y};  // mirrored
        // Adding part of across to down slants the shape but leaves its area as it was.
        if (trial % 5 == 2) t.down = {t.down.x + t.across.x * 0.4f, t.down.y + t.across.y * 0.4f};  // sheared
        const Color tint = trial % 3 == 0
                               ? Color::White()
                               : Color(uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0.01f, 1));
        SDL_Rect clip{0, 0, kSide, kSide};
        // Odd trials get a clip that may begin up to 30 pixels outside the frame, run past its far
        // sides or miss it altogether; its sides are at least 1.
        if (trial % 2 == 1) {
            const int x = static_cast<int>(uniform(-30, 150)), y = static_cast<int>(uniform(-30, 150));
            clip = {x, y, static_cast<int>(uniform(1, 200)), static_cast<int>(uniform(1, 200))};
        }
        const std::string where = "trial " + std::to_string(trial) + " at " + std::to_string(degrees) +
                                  " degrees on " + std::to_string(texture->w) + "x" +
                                  std::to_string(texture->h);

        // The plain loop, not told the visible texels, sets the bytes all other runs are held to.
        ASSERT_TRUE(software_quad::Use(Path::Scalar));
        const Surface expected = MakeFrame(kSide, kSide, static_cast<uint32_t>(trial));
        const Surface untouched = MakeFrame(kSide, kSide, static_cast<uint32_t>(trial));
        DrawTexturedParallelogram(expected.get(), clip, texture, t.origin, t.across, t.down, tint);
        // Counts changed rows, not pixels, for the check after the loop. Comparing kSide * 4 bytes
        // leaves out whatever follows the pixels in a row.
        for (int y = 0; y < kSide; ++y)
            drawn += std::memcmp(&At(expected.get(), 0, y), &At(untouched.get(), 0, y), kSide * 4) != 0;
        for (const Path path : paths)
            for (const SDL_Rect* told : {static_cast<const SDL_Rect*>(nullptr), &visible}) {
                if (path == Path::Scalar && !told) continue;  // that is `expected`
                ASSERT_TRUE(software_quad::Use(path));
                const Surface frame = MakeFrame(kSide, kSide, static_cast<uint32_t>(trial));
                DrawTexturedParallelogram(frame.get(), clip, texture, t.origin, t.across, t.down, tint, told);
                // The position is recorded at the first difference alone, so the message points at
                // where a loop first goes wrong.
                int differing = 0, firstX = -1, firstY = -1;
                for (int y = 0; y < kSide; ++y)
                    for (int x = 0; x < kSide; ++x)
                        if (At(frame.get(), x, y) != At(expected.get(), x, y) && differing++ == 0) {
                            firstX = x;
                            firstY = y;
                        }
                EXPECT_EQ(differing, 0)
                    << where << ", path " << static_cast<int>(path)
                    << (told ? " told the visible texels" : "") << ", first at " << firstX << ", " << firstY;
            }
    }
    // An average of more than 20 changed rows a trial. Without it, loops that all drew nothing
    // would pass as equal.
    EXPECT_GT(drawn, 240 * 20) << "the draws reach the frame";
}
