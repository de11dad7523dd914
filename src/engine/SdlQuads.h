#pragma once
// Draws the SDL device has quicker or better paths for than triangles, recognised in a mesh.
#include <optional>
#include <span>

#include <SDL2/SDL.h>

#include "engine/RenderDevice.h"

namespace flasko {

// An upright, unflipped rectangle of one colour drawn as two triangles, showing the whole texture
// when it has one: most sprites, flat panels and liquid bands. SDL's copy and fill paths are
// several times faster than its triangle rasteriser in software, with the same pixels.
struct AxisQuad {
    SDL_FRect rect;
    Color color;
};
std::optional<AxisQuad> AsAxisQuad(std::span<const Vertex> v, std::span<const int> indices, bool textured);

// Where a quad within a pixel of its texture's size is copied 1:1: the texture's size, centred on
// the quad and snapped to whole pixels. A sprite is rasterised at its rounded size, and a copy
// stretched by that last fraction would take its pixels from wherever a clip cuts it. Nullopt for
// a quad a pixel or more off (a sprite rasterised coarsely while it scales).
std::optional<SDL_Rect> OneToOneRect(const SDL_FRect& quad, int textureWidth, int textureHeight);

// An upright rectangle of one colour showing an upright part of its texture (uv from `uv.x, uv.y`
// to `uv.x + uv.w, uv.y + uv.h`, unflipped): a stream cut to its length.
struct CroppedQuad {
    SDL_FRect rect;
    SDL_FRect uv;
    Color color;
};
std::optional<CroppedQuad> AsCroppedQuad(std::span<const Vertex> v, std::span<const int> indices);

// The whole texture on a parallelogram in one colour: a sprite turned, mirrored or sheared.
struct TurnedQuad {
    Vec2 origin, across, down;  // the texture's top-left corner, and its top and left edges
    Color color;
};
std::optional<TurnedQuad> AsTurnedQuad(std::span<const Vertex> v, std::span<const int> indices);

}  // namespace flasko
