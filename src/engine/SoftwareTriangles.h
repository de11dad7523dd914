#pragma once
// SDL's software triangles multiply a texel coordinate by the triangle's fixed-point area in a
// 32-bit int. A large turned sprite with a large texture (the complete screen's light: a
// thousand pixels across) overflows it, and the triangle reads far outside its texture: stray
// pixels, or a crash. Such draws are cut into smaller triangles first.
#include <SDL2/SDL.h>

#include <span>
#include <vector>

namespace flasko {

// Whether SDL's software renderer can draw these triangles of a `textureWidth` x `textureHeight`
// texture as they are. Without indices the vertices are taken three by three.
bool SoftwareTrianglesFit(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                          int textureWidth, int textureHeight);

// Every triangle cut into 4^n at its edges' midpoints, n the least that makes all of them fit.
// All triangles of the draw are cut alike, so the edges they share stay shared and no seam opens.
// Bad indices are left out. The buffers are cleared first and reused.
void SplitSoftwareTriangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                            int textureWidth, int textureHeight, std::vector<SDL_Vertex>& outVertices,
                            std::vector<int>& outIndices);

}  // namespace flasko
