#pragma once
// Textured triangle lists drawn straight into a software frame, giving exactly the pixels SDL's
// software renderer gives for SDL_RenderGeometry: the same fixed-point corners, edge rules and
// texel per pixel, and its generic blend, without its 64-bit division per pixel.
#include <SDL2/SDL.h>

#include <span>

#include "engine/SoftwareCopy.h"

namespace flasko {

// Whether these triangles of an ARGB8888 texture of `texture`'s size can be drawn here as SDL
// 2.26 would draw them into `target`: an ARGB8888 or XRGB8888 frame that needs no lock, every
// texel SDL reads inside the texture, no pair of triangles that SDL turns into a rectangle copy,
// nothing SDL rejects. Without indices the vertices are taken three by three. The renderer's
// scale and viewport are the caller's to check (none).
bool TexturedTrianglesExact(const SDL_Surface* target, const PixelRows& texture,
                            std::span<const SDL_Vertex> vertices, std::span<const int> indices);

// Draws them within `clip` (and the target), in order, as SDL does with the texture's blend mode
// "blend" (true) or "none" (false). Only for draws TexturedTrianglesExact accepts.
void DrawTexturedTriangles(SDL_Surface* target, const SDL_Rect& clip, const PixelRows& texture, bool blend,
                           std::span<const SDL_Vertex> vertices, std::span<const int> indices);

}  // namespace flasko
