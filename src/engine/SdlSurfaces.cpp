/*
 * Creates, converts and edits 32-bit surfaces by walking their pixels on the CPU. Row turns a row
 * number into a pixel pointer for the loops, which take alpha from bits 24 to 31 and red, green
 * and blue from the bits below. Only ToArgb converts a format, so a surface of another kind has to
 * go through it before it is filled, blended or bled. Text drawing chains these steps: create a
 * canvas, fill it with a transparent colour, then blend converted glyphs over it.
 */
#include "engine/SdlSurfaces.h"

#include <algorithm>
#include <vector>

namespace flasko {

namespace {

// The pitch counts bytes and may include padding after the last pixel, so the step to row y is
// made on a byte pointer before the cast to pixels.
Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}
const Uint32* Row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
}

}  // namespace

SurfacePtr CreateArgbSurface(int width, int height) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s) SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    return s;
}

// Takes ownership: when a conversion is needed the input is freed on return, even if the
// conversion fails and the result is null. A null input comes back as null.
SurfacePtr ToArgb(SurfacePtr surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SurfacePtr converted(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (converted) SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_BLEND);
    return converted;
}

bool AllOpaque(const SDL_Surface* s) {
    // A surface in another format counts as not opaque without a look at its pixels.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = Row(s, y);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

void FillTransparent(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b) {
    const Uint32 value = (Uint32{r} << 16) | (Uint32{g} << 8) | b;
    for (int y = 0; y < surface->h; ++y) {
        Uint32* row = Row(surface, y);
        for (int x = 0; x < surface->w; ++x)
            row[x] = value;
    }
}

// Both surfaces must be ARGB8888. The bounds are in source coordinates: with x = -3, a source 10
// wide and a destination 5 wide, sx runs from 3 to 7 and lands on columns 0 to 4. When nothing
// overlaps, the loops do not run.
void BlendOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y) {
    const int x0 = x < 0 ? -x : 0, y0 = y < 0 ? -y : 0;
    const int x1 = src->w < dst->w - x ? src->w : dst->w - x;
    const int y1 = src->h < dst->h - y ? src->h : dst->h - y;
    for (int sy = y0; sy < y1; ++sy) {
        const Uint32* in = Row(src, sy);
        Uint32* out = Row(dst, sy + y) + x;
        for (int sx = x0; sx < x1; ++sx) {
            const Uint32 s = in[sx];
            const Uint32 sa = s >> 24;
            // Skipping keeps the destination as it is, including the colour stored under a zero
            // alpha.
            if (sa == 0) continue;
            const Uint32 d = out[sx];
            const Uint32 da = d >> 24;
            if (sa == 255 || da == 0) {
                out[sx] = s;
                continue;
            }
            // out = s + d * (1 - sa), then back to straight alpha.
            const Uint32 dw = da * (255 - sa);   // destination weight, 0..255*255
            // Never zero here, since sa is at least 1, so the division in channel is defined.
            // Half-transparent white (sa 128) over opaque black gives dw 32385 and oa255 65025, so
            // each channel becomes 128 and the alpha stays 255.
            const Uint32 oa255 = sa * 255 + dw;  // output alpha, scaled by 255
            auto channel = [&](int shift) {
                const Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                return (sc * sa * 255 + dc * dw + oa255 / 2) / oa255;
            };
            const Uint32 oa = (oa255 + 127) / 255;
            out[sx] = (oa << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
}

void BleedTransparentEdges(SDL_Surface* surface) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const int w = surface->w, h = surface->h;
    std::vector<Uint32> copy(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy(Row(surface, y), Row(surface, y) + w, copy.begin() + static_cast<ptrdiff_t>(y) * w);
    // Colours are read from the copy, packed w pixels to a row, and written to the surface. A
    // filled pixel keeps alpha 0 and never counts as a source, so colour spreads by exactly one
    // pixel.
    for (int y = 0; y < h; ++y) {
        Uint32* row = Row(surface, y);
        for (int x = 0; x < w; ++x) {
            if ((copy[static_cast<size_t>(y) * w + x] >> 24) != 0) continue;
            Uint32 r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const Uint32 p = copy[static_cast<size_t>(ny) * w + nx];
                    if ((p >> 24) == 0) continue;
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                    ++n;
                }
            }
            // The plain average of the visible neighbours, whatever their alpha: reds of 255 and
            // 100 give 177. With no visible neighbour the pixel is left alone.
            if (n > 0) row[x] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace flasko
