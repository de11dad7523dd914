// The 1:1 copies drawn straight into a software frame against SDL's own software renderer doing
// the same copy: byte for byte, clipped anywhere, over frames with and without alpha.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

#include "engine/SoftwareCopy.h"

using namespace flasko;

namespace {

struct CopySurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using CopySurface = std::unique_ptr<SDL_Surface, CopySurfaceFree>;

// The same seed gives the same image. With the flag set, the three rules run in order and the
// later one wins: pixel (5, 9) is cleared by its column, then made opaque because 5 + 9 is a
// multiple of 7; pixel (5, 2) goes through both and ends with alpha 1 because its row is below 3.
CopySurface Noise(int w, int h, Uint32 format, uint32_t seed, bool withClearAndOpaque) {
    CopySurface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = rng();
            if (withClearAndOpaque && x % 5 == 0) p &= 0x00FFFFFF;               // clear
            if (withClearAndOpaque && (x + y) % 7 == 0) p |= 0xFF000000;         // opaque
            if (withClearAndOpaque && y < 3) p = (p & 0x00FFFFFF) | 0x01000000;  // nearly clear
            // Rows are found through the pitch, which counts bytes and may exceed 4 * w.
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = p;
        }
    return s;
}

// Copies the pixels as one block, padding included. That needs equal pitches, which holds for
// surfaces created like the ones here, with the same width and format.
CopySurface Copy(const SDL_Surface* s) {
    CopySurface out(SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, s->format->format));
    std::memcpy(out->pixels, s->pixels, static_cast<size_t>(s->pitch) * s->h);
    return out;
}

struct Case {
    const char* name;
    Uint32 frameFormat;
    bool blend;
    SDL_Rect place;  // w and h are the texture's size
    SDL_Rect clip;
    // Cases that leave the tint out get white at full alpha, which changes nothing and selects the
    // untinted functions in DrawOurs.
    SDL_Color tint{255, 255, 255, 255};
};

// SDL's software renderer copying a streaming texture 1:1, as the device does without our path.
void DrawWithSdl(SDL_Surface* frame, const SDL_Surface* texture, const Case& c) {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    // ASSERT macros return from the function they stand in, so this helper has to stay void.
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       texture->w, texture->h);
    ASSERT_NE(t, nullptr);
    SDL_UpdateTexture(t, nullptr, texture->pixels, texture->pitch);
    SDL_SetTextureBlendMode(t, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(t, c.tint.a);
    SDL_RenderSetClipRect(renderer, &c.clip);
    SDL_RenderCopy(renderer, t, nullptr, &c.place);
    // SDL may queue render commands, so the flush makes sure the pixels are in the frame before it
    // is compared.
    SDL_RenderFlush(renderer);
    // The texture goes first, because destroying a renderer also frees its textures.
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
}

void DrawOurs(SDL_Surface* frame, const SDL_Surface* texture, const Case& c) {
    const PixelRows rows{static_cast<const uint8_t*>(texture->pixels), texture->pitch, texture->w,
                         texture->h};
    ASSERT_TRUE(CopiesInto(frame));
    const SDL_Color& k = c.tint;
    // One channel away from 255 is enough: the faded case {255, 255, 255, 77} takes this branch.
    // It is tested before the blend flag because ModulatePixels covers both modes.
    if (k.r != 255 || k.g != 255 || k.b != 255 || k.a != 255) {
        // Blue first, the byte order of an ARGB8888 pixel in little-endian memory.
        const uint8_t tint[4] = {k.b, k.g, k.r, k.a};
        ModulatePixels(frame, c.clip, rows, {c.place.x, c.place.y}, tint, c.blend);
    } else if (c.blend) {
        BlendPixels(frame, c.clip, rows, {c.place.x, c.place.y});
    } else {
        CopyPixels(frame, c.clip, rows, {c.place.x, c.place.y});
    }
}

// Counts pixels whose whole 32-bit words differ, so the unused byte of a frame without alpha has
// to agree too. Both surfaces must have the same size, since only a's is used for the loops.
long long Differing(const SDL_Surface* a, const SDL_Surface* b) {
    long long n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const auto pa =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch)[x];
            const auto pb =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + y * b->pitch)[x];
            n += pa != pb;
        }
    return n;
}

class SoftwareCopies : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { software_copy::UseScalar(GetParam()); }
    // The switch outlasts the fixture, so it is put back for tests that do not set it, such as the
    // level sweep below.
    void TearDown() override { software_copy::UseScalar(false); }
};

TEST_P(SoftwareCopies, GiveSdlsPixels) {
    // The frame is 120 by 90. A texture of 37 by 29 placed at (-13, -7) leaves 24 by 22 pixels
    // visible, and one at (100, 80) leaves 20 by 10. In the cut copy the clip itself runs past the
    // bottom, to row 114. Outside the clip nothing may be drawn: the texture ends at column 46 and
    // the clip starts at 60.
    const Case cases[] = {
        {"blend inside", SDL_PIXELFORMAT_ARGB8888, true, {10, 12, 37, 29}, {0, 0, 120, 90}},
        {"blend cut by the clip", SDL_PIXELFORMAT_ARGB8888, true, {10, 12, 37, 29}, {21, 15, 9, 40}},
        {"blend off the top left", SDL_PIXELFORMAT_ARGB8888, true, {-13, -7, 37, 29}, {0, 0, 120, 90}},
        {"blend off the bottom right", SDL_PIXELFORMAT_ARGB8888, true, {100, 80, 37, 29}, {0, 0, 120, 90}},
        {"blend odd widths", SDL_PIXELFORMAT_ARGB8888, true, {3, 4, 7, 5}, {4, 0, 3, 90}},
        {"blend into a frame without alpha", SDL_PIXELFORMAT_RGB888, true, {10, 12, 37, 29}, {15, 0, 60, 30}},
        {"blend outside the clip", SDL_PIXELFORMAT_ARGB8888, true, {10, 12, 37, 29}, {60, 50, 10, 10}},
        {"copy inside", SDL_PIXELFORMAT_ARGB8888, false, {10, 12, 37, 29}, {0, 0, 120, 90}},
        {"copy cut and off the edge", SDL_PIXELFORMAT_ARGB8888, false, {-5, 70, 37, 29}, {2, 75, 20, 40}},
        {"copy into a frame without alpha", SDL_PIXELFORMAT_RGB888, false, {10, 12, 37, 29}, {0, 0, 120, 90}},
        {"tinted blend",
         SDL_PIXELFORMAT_ARGB8888,
         true,
         {10, 12, 37, 29},
         {0, 0, 120, 90},
         {200, 90, 17, 255}},
        {"faded blend",
         SDL_PIXELFORMAT_ARGB8888,
         true,
         {-3, 12, 37, 29},
         {0, 0, 120, 90},
         {255, 255, 255, 77}},
        {"tinted and faded, clipped",
         SDL_PIXELFORMAT_ARGB8888,
         true,
         {10, 12, 37, 29},
         {13, 14, 11, 9},
         {135, 80, 234, 201}},
        {"tinted and clear",
         SDL_PIXELFORMAT_ARGB8888,
         true,
         {10, 12, 37, 29},
         {0, 0, 120, 90},
         {1, 254, 0, 0}},
        {"tinted copy",
         SDL_PIXELFORMAT_ARGB8888,
         false,
         {100, 70, 37, 29},
         {0, 0, 120, 90},
         {33, 240, 128, 255}},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The texture has exactly the size of its place, which keeps the copy 1:1. Seeds go up
        // before each use, so the first case takes 2 and 3 and no two surfaces share their noise.
        const CopySurface texture = Noise(c.place.w, c.place.h, SDL_PIXELFORMAT_ARGB8888, ++seed, true);
        const CopySurface sdl = Noise(120, 90, c.frameFormat, ++seed, false);
        // Must be copied before DrawWithSdl changes the frame, so both draws start from the same
        // pixels.
        const CopySurface ours = Copy(sdl.get());
        DrawWithSdl(sdl.get(), texture.get(), c);
        DrawOurs(ours.get(), texture.get(), c);
        EXPECT_EQ(Differing(sdl.get(), ours.get()), 0);
    }
}

// Runs the cases twice, with false named Fast and true named PerPixel.
INSTANTIATE_TEST_SUITE_P(FastAndPerPixel, SoftwareCopies, ::testing::Bool(),
                         [](const auto& tested) { return tested.param ? "PerPixel" : "Fast"; });

// Every alpha over every frame level, one channel at a time, so no rounding case hides in noise.
TEST(SoftwareCopy, BlendsEveryLevelAsSdl) {
    CopySurface texture(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888));
    CopySurface frame(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The row gives the texture's alpha and the column gives the colours of both surfaces.
            // At x = 200, y = 128 the texture has alpha 128 and red 200, green 55, blue 100; the
            // frame has alpha 55 and red 120 (1400 & 0xFF), green 200, blue 55. As 7 is odd, the
            // frame's red still takes each of the 256 levels once per row.
            const auto a = static_cast<uint32_t>(y), v = static_cast<uint32_t>(x);
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texture->pixels) + y * texture->pitch)[x] =
                (a << 24) | (v << 16) | ((255 - v) << 8) | (v / 2);
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) + y * frame->pitch)[x] =
                ((255 - v) << 24) | ((v * 7) & 0xFF) << 16 | (v << 8) | (255 - v);
        }
    const CopySurface ours = Copy(frame.get());
    // Place and clip cover the whole frame, so no combination is cut away.
    const Case whole{"every level", SDL_PIXELFORMAT_ARGB8888, true, {0, 0, 256, 256}, {0, 0, 256, 256}};
    DrawWithSdl(frame.get(), texture.get(), whole);
    DrawOurs(ours.get(), texture.get(), whole);
    EXPECT_EQ(Differing(frame.get(), ours.get()), 0);
}

}  // namespace
