#pragma once
// Rasterises and measures text requests with SDL_ttf into straight-alpha surfaces: the shipped
// Comfortaa (regular, bold) as the display face, DejaVu Sans (regular, bold) for body text and
// for what the display face lacks, and Droid Sans Fallback for the glyphs DejaVu lacks (CJK).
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
    // The size of the laid-out glyph block in pixels (without the outline's padding); zero for
    // empty text or a request that cannot be drawn.
    struct Extent {
        int width = 0;
        int height = 0;  // lines x line height
        int lineHeight = 0;
        int lines = 0;
    };
    Extent Measure(const TextRequest& request);

    // Closes the fonts not used since the previous call (text sizes follow the canvas scale);
    // they reopen on their next use.
    void ReleaseUnusedFonts();

private:
    enum class Face { Regular, Bold, DisplayRegular, DisplayBold, Fallback };
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };

    class Metrics;
    TTF_Font* Font(Face face, int pixelSize, int outline, bool bold);
    // Font `font` of the request's chain (TextLayout's font index); a face whose file is missing
    // stands in with the one before it.
    TTF_Font* RunFont(int font, const TextRequest& request, int outline);
    static int ChainLength(const TextRequest& request);
    struct Block {
        std::vector<TextLine> lines;
        int ascent = 0, lineHeight = 0, width = 0;
    };
    bool Lay(const TextRequest& request, Block& block);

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
