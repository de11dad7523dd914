#pragma once
// A turned sprite drawn straight into a software frame with bilinear filtering, as a GPU draws it:
// SDL's own software triangles sample the nearest texel, which leaves a turned sprite's edges in
// steps. Each pixel depends only on its own position, so a clip cuts the drawing without changing
// any pixel inside it.
#include <SDL2/SDL.h>

#include "engine/Math.h"

namespace flasko {

// Draws `texture` (ARGB8888, straight alpha) over `target` (ARGB8888 or XRGB8888) on the
// parallelogram `origin + u * across + v * down` (u, v from 0 to 1, the texture's top-left corner
// at `origin`), its colour multiplied by `tint`, blended like SDL's "blend", within `clip`.
// Outside the texture counts as transparent, so the outline fades over half a pixel.
void DrawTexturedParallelogram(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* texture,
                               Vec2 origin, Vec2 across, Vec2 down, Color tint);

}  // namespace flasko
