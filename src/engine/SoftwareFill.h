#pragma once
// Untextured triangles of one opaque colour drawn straight into a software frame a row at a time.
// SDL's software renderer tests every pixel of each triangle's bounding box against its edges;
// here each row's run of pixels (of a triangle, or of a fan around a convex outline, as a liquid
// cut by its tube is) is found from the same edge functions, so the pixels are exactly
// SDL's: the vertices truncated to whole pixels in SDL's fixed point, its top-left rule, its
// bounding rectangle and clip, and the pairs of triangles it turns into rectangle fills.
#include <SDL2/SDL.h>

#include <span>

namespace flasko {

// Whether FillSoftwareGeometry draws these vertices and indices (taken three by three without
// indices) into `target` exactly as `renderer`, SDL's software renderer drawing into `target`
// without blending, would: an SDL whose rules are the ones followed here, a 32-bit RGB target with
// or without alpha, no renderer scale or viewport, one colour of full alpha, every vertex within
// SDL's fixed-point range, and a well-formed list. Otherwise the draw is SDL's.
bool SoftwareFillMatches(SDL_Renderer* renderer, const SDL_Surface* target,
                         std::span<const SDL_Vertex> vertices, std::span<const int> indices);

// Draws them as SDL_RenderGeometry without a texture or blending would, within `clip`.
void FillSoftwareGeometry(SDL_Surface* target, const SDL_Rect& clip, std::span<const SDL_Vertex> vertices,
                          std::span<const int> indices);

}  // namespace flasko
