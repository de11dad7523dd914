/*
 * Chooses and creates the SDL renderer for a window and words the choice for the caller.
 * CreateWindowRenderer first obeys a driver hint; otherwise it tries an accelerated renderer if
 * MayHaveGpu allows, and falls back to SDL's software one when that fails or IsSoftwareGl
 * recognises its GL string. GlRendererOf reads that string from the current context, so it is
 * called right after the renderer is created.
 */
#include "engine/SdlWindowRenderer.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace flasko {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// The GL renderer string of the renderer's context (current after SDL_CreateRenderer), or "".
std::string GlRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return {};
    const std::string_view name(info.name);
    // The prefix also takes in SDL's "opengles" and "opengles2" drivers.
    if (name.substr(0, 6) != "opengl") return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    const unsigned char* text = getString(kGlRenderer);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::string Describe(SDL_Renderer* renderer, const std::string& gl) {
    SDL_RendererInfo info{};
    std::string d = SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown";
    if (!gl.empty()) d += " (" + gl + ")";
    return d;
}

}  // namespace

bool MayHaveGpu() {
#ifdef __linux__
    // A GPU driver shows as a render node (or NVIDIA's own device); without one, GL could only be
    // software, and merely trying it loads a whole compiler.
    std::error_code ec;
    // With ec passed, a missing /dev/dri gives an empty loop instead of an exception. The rfind at
    // position 0 is a prefix test: "renderD128" matches, "card0" does not.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

bool IsSoftwareGl(const std::string& glRenderer) {
    for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
        if (glRenderer.find(soft) != std::string::npos) return true;
    return false;
}

WindowRenderer CreateWindowRenderer(SDL_Window* window, bool vsync) {
    const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    WindowRenderer result;
    // When the hinted driver cannot be created, the result stays null and no other driver is
    // tried.
    if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER); hint && *hint) {
        if (std::string_view(hint) == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        result.renderer = SDL_CreateRenderer(window, -1, vsyncFlag);
        if (result.renderer)
            result.description = Describe(result.renderer, GlRendererOf(result.renderer)) + ", as asked";
        return result;
    }
    const bool mayHaveGpu = MayHaveGpu();
    SDL_Renderer* gpu =
        mayHaveGpu ? SDL_CreateRenderer(window, -1,
                                        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsyncFlag)
                   : nullptr;
    std::string gl;
    if (gpu) {
        gl = GlRendererOf(gpu);
        // A driver that has no GL string, such as direct3d or metal, does not count as software
        // and is kept.
        if (!IsSoftwareGl(gl)) {
            result.renderer = gpu;
            result.description = Describe(gpu, gl);
            return result;
        }
        // SDL allows one renderer per window, so this one must go before the software one is
        // created. Its name lives on in gl for the description.
        SDL_DestroyRenderer(gpu);
    }
    // Or SDL would show the software frame through a GL texture, the same software GL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    result.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
    if (result.renderer) {
        result.description = Describe(result.renderer, {});
        // A filled gl means a renderer was made and rejected; otherwise mayHaveGpu tells a failed
        // attempt from one that was not made.
        result.description += !gl.empty()  ? ", instead of " + gl
                              : mayHaveGpu ? ", no GPU renderer"
                                           : ", no GPU";
    }
    return result;
}

}  // namespace flasko
