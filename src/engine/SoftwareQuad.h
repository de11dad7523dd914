#pragma once
// A turned sprite drawn straight into a software frame with bilinear filtering, as a GPU draws it:
// SDL's own software triangles sample the nearest texel, which leaves a turned sprite's edges in
// steps. Each pixel depends only on its own position, so a clip cuts the drawing without changing
// any pixel inside it.
#include <SDL2/SDL.h>

#include <cstdint>

#include "engine/Math.h"

namespace flasko {

// Where the centres of a row's pixels fall in the texture: texel coordinates in 16.16 fixed point,
// offset by one texel so they stay positive (texel i's centre is at i + 1). A row starts from
// pixel 0 whatever a clip cuts, and the filter weighs neighbours in 64ths of a texel.
struct TexelMapping {
    float u0 = 0, v0 = 0, uRowStep = 0, vRowStep = 0;  // texel coordinates of pixel (0, 0), per row
    int32_t uStep = 0, vStep = 0;                      // fixed-point steps per pixel along a row
    int64_t RowU(int y) const;
    int64_t RowV(int y) const;
};
inline constexpr int kTexelFractionBits = 6;

// False for a texture of no size or a parallelogram without area.
bool MapTexels(int textureWidth, int textureHeight, Vec2 origin, Vec2 across, Vec2 down, TexelMapping& out);

// Turns straight-alpha ARGB8888 pixels into premultiplied ones (rounded), as the filter takes them.
void PremultiplyPixels(SDL_Surface* surface);

// The smallest rectangle of texels holding every one that is not fully transparent (empty when
// none is), of a premultiplied ARGB8888 surface.
SDL_Rect VisibleTexels(const SDL_Surface* texture);

// Draws `texture` (ARGB8888, premultiplied alpha) over `target` (ARGB8888 or XRGB8888) on the
// parallelogram `origin + u * across + v * down` (u, v from 0 to 1, the texture's top-left corner
// at `origin`), its colour multiplied by `tint`, blended like SDL's "blend", within `clip`.
// Outside the texture counts as transparent, so the outline fades over half a pixel. `visible`,
// when given, is VisibleTexels(texture): pixels that reach none of those texels are skipped
// without a look (they would be left as they are).
void DrawTexturedParallelogram(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* texture,
                               Vec2 origin, Vec2 across, Vec2 down, Color tint,
                               const SDL_Rect* visible = nullptr);

// The filter's inner loop comes in versions for what the machine offers, all giving the same
// bytes; draws take the best one this machine runs. Tests pick each in turn.
namespace software_quad {
enum class Path { Scalar, Sse2, Avx2, Avx512 };
bool Runs(Path path);  // built in and supported by this processor
bool Use(Path path);   // false, changing nothing, when it does not run here
Path InUse();
}  // namespace software_quad

}  // namespace flasko
