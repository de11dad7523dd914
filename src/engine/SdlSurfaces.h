#pragma once
// CPU-side image helpers for the SDL backend. Every surface here is ARGB8888 with straight
// (not premultiplied) alpha, which is what the renderer's blend mode expects.
#include <memory>

#include <SDL2/SDL.h>

namespace flasko {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Null (with SDL's error set) when SDL cannot allocate it. All pixels start transparent black.
SurfacePtr CreateArgbSurface(int width, int height);
// The same pixels as ARGB8888; the input itself when it already is.
SurfacePtr ToArgb(SurfacePtr surface);

// Whether every pixel of an ARGB8888 surface is fully opaque.
bool AllOpaque(const SDL_Surface* surface);
// Sets every pixel to (r, g, b, 0), so filtering at glyph edges blends towards that colour.
void FillTransparent(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b);
// Straight-alpha "source over destination" of `src` placed at (x, y), clipped to `dst`.
void BlendOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y);
// Fully transparent pixels next to visible ones take their colour, so bilinear filtering of a
// straight-alpha image does not pull dark fringes out of the transparent black around shapes.
void BleedTransparentEdges(SDL_Surface* surface);

}  // namespace flasko
