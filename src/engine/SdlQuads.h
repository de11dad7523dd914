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

// The whole texture on a parallelogram in one colour: a sprite turned, mirrored or sheared.
struct TurnedQuad {
    Vec2 origin, across, down;  // the texture's top-left corner, and its top and left edges
    Color color;
};
std::optional<TurnedQuad> AsTurnedQuad(std::span<const Vertex> v, std::span<const int> indices);

}  // namespace flasko
