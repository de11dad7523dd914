#pragma once
// 1:1 copies of a texture's straight-alpha pixels into a software frame, giving exactly the pixels
// SDL's own blitters give on x86-64 (a plain row copy; "blend" as its MMX blitter computes it),
// several pixels at a time instead of one.
#include <SDL2/SDL.h>

#include <cstdint>

namespace flasko {

struct PixelRows {
    const uint8_t* pixels = nullptr;  // ARGB8888, straight alpha
    int pitch = 0;                    // bytes from one row to the next
    int width = 0, height = 0;
};

// Whether the copies can draw into this surface the way SDL would: 32-bit, with the texture's
// red, green and blue where ARGB8888 has them.
bool CopiesInto(const SDL_Surface* target);

// The whole of `source` at `place` (its size), within `clip` and the target; into a frame without
// alpha its spare byte is zero, as SDL leaves it.
void CopyPixels(SDL_Surface* target, const SDL_Rect& clip, const PixelRows& source, SDL_Point place);
// The same, blended over what is there: for 0 < a < 255 each channel becomes
// (s * a >> 8) + (d * (255 - a) >> 8), alpha taking 255 for a; a = 0 keeps, a = 255 copies.
void BlendPixels(SDL_Surface* target, const SDL_Rect& clip, const PixelRows& source, SDL_Point place);

// The same copy tinted by `tint` (blue, green, red, alpha; 255 leaves a channel) into an ARGB8888
// frame, as SDL's modulating blitters compute it with /255 steps: blended, or (`blend` false, an
// opaque texture at full alpha) replacing what is there.
void ModulatePixels(SDL_Surface* target, const SDL_Rect& clip, const PixelRows& source, SDL_Point place,
                    const uint8_t tint[4], bool blend);

namespace software_copy {
// The per-pixel form of BlendPixels, which the vector path must equal.
uint32_t BlendOne(uint32_t source, uint32_t frame);
uint32_t ModulateOne(uint32_t source, uint32_t frame, const uint8_t tint[4], bool blend);
// Forces the per-pixel path (true) or the fastest one (false), for comparing them.
void UseScalar(bool scalar);
}  // namespace software_copy

}  // namespace flasko
