#pragma once
// Rasterises text requests with SDL_ttf into straight-alpha surfaces: the shipped DejaVu Sans
// (regular, bold) for most scripts and Droid Sans Fallback for the glyphs DejaVu lacks.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <SDL2/SDL_ttf.h>

#include "engine/RenderDevice.h"
#include "engine/SdlSurfaces.h"
#include "engine/TextLayout.h"

namespace flasko {

class SdlTextRasterizer {
public:
    static constexpr int kMaxPixelSize = 512;
    static constexpr int kMaxOutline = 64;
    static constexpr int kMaxSide = 8192;

    SdlTextRasterizer();
    ~SdlTextRasterizer();
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    // Null for empty text, and with a logged reason for requests it cannot draw.
    SurfacePtr Render(const TextRequest& request);
    // The lines and runs the request lays out into (tests, measuring).
    std::vector<TextLine> Layout(const TextRequest& request);

    // Closes the fonts not used since the previous call (text sizes follow the canvas scale);
    // they reopen on their next use.
    void ReleaseUnusedFonts();

private:
    enum class Face { Regular, Bold, Fallback };
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };

    class Metrics;
    TTF_Font* Font(Face face, int pixelSize, int outline, bool bold);
    TTF_Font* RunFont(int font, const TextRequest& request, int outline);

    struct OpenFont {
        std::unique_ptr<TTF_Font, FontDeleter> font;
        uint64_t lastUsed = 0;
    };

    bool _ready = false;
    uint64_t _generation = 1;
    std::map<std::tuple<Face, int, int, bool>, OpenFont> _fonts;
    std::set<Face> _missingFaces;  // each missing font file is reported once
};

}  // namespace flasko
