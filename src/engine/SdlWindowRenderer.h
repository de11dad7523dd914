#pragma once
// Which SDL renderer draws a window. A GPU's own GL driver is kept; a GL that is itself software
// (Mesa's llvmpipe and its kin, what a machine without a GPU gets) costs several times the CPU of
// SDL's own software renderer for the same frames, so that one is used instead. SDL's
// SDL_RENDER_DRIVER hint, when set, decides alone.
#include <string>

#include <SDL2/SDL.h>

namespace flasko {

struct WindowRenderer {
    SDL_Renderer* renderer = nullptr;  // null when none could be made (SDL's error is set)
    std::string description;           // "opengl (AMD Radeon ...)", "software (instead of llvmpipe ...)"
};

WindowRenderer CreateWindowRenderer(SDL_Window* window, bool vsync);

// GL renderer strings of rasterisers that run on the CPU.
bool IsSoftwareGl(const std::string& glRenderer);
// False when the machine surely has no GPU (Linux: no render node); true when it may.
bool MayHaveGpu();

}  // namespace flasko
