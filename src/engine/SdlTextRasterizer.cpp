/*
 * Turns a text request into a drawn surface or just its size. Measure and Render share Lay, which
 * has the text split into lines and runs through Metrics and then settles one ascent and line
 * height, so both agree on the block. Render draws the runs onto one canvas, outlines before
 * fills. The fonts come from RunFont, which maps an index in the request's chain to a face and
 * gets it from the cache in Font. The cache owns the fonts, so a font pointer is good only until
 * ReleaseUnusedFonts drops it or the rasterizer is destroyed.
 */
#include "engine/SdlTextRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TextFormat.h"

namespace flasko {

namespace {

// The numbers follow the order of the Face enum, with Fallback taking the default branch, so
// reordering the enum means changing this switch too.
const char* FontFile(int face) {
    switch (face) {
        case 0:
            return "fonts/DejaVuSans.ttf";
        case 1:
            return "fonts/DejaVuSans-Bold.ttf";
        case 2:
            return "fonts/Comfortaa-Regular.ttf";
        case 3:
            return "fonts/Comfortaa-Bold.ttf";
        default:
            return "fonts/DroidSansFallbackFull.ttf";
    }
}

// Out-of-range values are clamped before scaling, so the cast cannot wrap; 0.5 becomes 128.
Uint8 TextChannel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

// Answers the layout's questions with the fonts that Render later draws with, at outline 0, so an
// outline does not change where lines break. It keeps references to the rasterizer and the request
// and must not outlive either.
class SdlTextRasterizer::Metrics : public TextMetrics {
public:
    Metrics(SdlTextRasterizer& owner, const TextRequest& request) : _owner(owner), _request(request) {}

    bool HasGlyph(int font, char32_t cp) const override {
        TTF_Font* f = _owner.RunFont(font, _request, 0);
        if (!f) return false;
        // A face standing in for a missing one was already asked.
        for (int earlier = 0; earlier < font; ++earlier) {
            // For example, when the display face is missing, indexes 0 and 1 both give the same
            // body font, and index 1 answers false without a second lookup.
            if (f == _owner.RunFont(earlier, _request, 0)) return false;
        }
        return TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
    }

    int FontCount() const override { return ChainLength(_request); }

    int Width(int font, std::string_view utf8) const override {
        TTF_Font* f = _owner.RunFont(font, _request, 0);
        if (!f || utf8.empty()) return 0;
        // SDL_ttf needs a terminating zero, which a string_view does not promise, hence the copy.
        const std::string text(utf8);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
        return w;
    }

private:
    SdlTextRasterizer& _owner;
    const TextRequest& _request;
};

SdlTextRasterizer::SdlTextRasterizer() {
    // If this fails, Font opens nothing, so Measure returns zeros and Render returns null.
    _ready = TTF_Init() == 0;
    if (!_ready) Log::Error(Format("Text: SDL_ttf did not start: {0}", std::string(TTF_GetError())));
}

SdlTextRasterizer::~SdlTextRasterizer() {
    // The fonts must be closed while SDL_ttf is still running; left to the member's own
    // destructor, they would be closed after TTF_Quit.
    _fonts.clear();
    if (_ready) TTF_Quit();
}

void SdlTextRasterizer::ReleaseUnusedFonts() {
    for (auto it = _fonts.begin(); it != _fonts.end();) {
        // At generation 5, a font used since the last call carries 5 and stays, while one still at
        // 4 is closed. The counter then moves to 6, so a font has to be used again before the next
        // call to survive it.
        it = it->second.lastUsed < _generation ? _fonts.erase(it) : std::next(it);
    }
    ++_generation;
}

TTF_Font* SdlTextRasterizer::Font(Face face, int pixelSize, int outline, bool bold) {
    // Outline and style are settings of the open font itself, so each combination gets its own
    // handle instead of changing one that other runs use.
    const auto key = std::make_tuple(face, pixelSize, outline, bold);
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        it->second.lastUsed = _generation;
        return it->second.font.get();
    }
    if (!_ready || _missingFaces.count(face)) return nullptr;
    const std::string path = Resources::FilePath(FontFile(static_cast<int>(face))).string();
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        // One failed open rules the face out at every size from then on, which also stops the
        // error from being logged for each request.
        _missingFaces.insert(face);
        Log::Error(Format("Text: cannot open font {0}: {1}", path, std::string(TTF_GetError())));
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);  // the CJK fallback has no bold face
    if (outline > 0) TTF_SetFontOutline(font, outline);
    _fonts.emplace(key, OpenFont{std::unique_ptr<TTF_Font, FontDeleter>(font), _generation});
    return font;
}

// Display requests try the display face, the body face and the fallback; others try the body face
// and the fallback.
int SdlTextRasterizer::ChainLength(const TextRequest& request) {
    return request.face == TextFace::Display ? 3 : 2;
}

// For a display request, index 0 is the display face, 1 the body face and 2 or more the fallback;
// for others, 0 is the body face and 1 or more the fallback. Whatever cannot be opened drops to
// the body face, so the result is null only when that one is unavailable too.
TTF_Font* SdlTextRasterizer::RunFont(int font, const TextRequest& request, int outline) {
    const Face body = request.bold ? Face::Bold : Face::Regular;
    const int last = ChainLength(request) - 1;
    if (font >= last) {
        if (TTF_Font* f = Font(Face::Fallback, request.pixelSize, outline, request.bold)) return f;
    } else if (font == 0 && request.face == TextFace::Display) {
        const Face display = request.bold ? Face::DisplayBold : Face::DisplayRegular;
        if (TTF_Font* f = Font(display, request.pixelSize, outline, false)) return f;
    }
    return Font(body, request.pixelSize, outline, false);
}

std::vector<TextLine> SdlTextRasterizer::Layout(const TextRequest& request) {
    Metrics metrics(*this, request);
    return TextLayout::Lay(request.text, std::max(request.wrapWidth, 0), metrics);
}

// Fails only when no font can be had for the main index. On success the block holds the lines and
// the measures shared by all of them.
bool SdlTextRasterizer::Lay(const TextRequest& request, Block& block) {
    TTF_Font* main = RunFont(TextLayout::kMainFont, request, 0);
    if (!main) return false;
    block.lines = Layout(request);
    // One line height for the block, from every font it uses, so mixed lines sit on one grid.
    int ascent = TTF_FontAscent(main), descent = -TTF_FontDescent(main), skip = TTF_FontLineSkip(main);
    // Starts at 1 so that text with no measurable width still gives a surface SDL can create.
    int blockWidth = 1;
    for (const TextLine& line : block.lines) {
        blockWidth = std::max(blockWidth, line.width);
        for (const TextRun& run : line.runs) {
            if (run.font == TextLayout::kMainFont) continue;
            TTF_Font* f = RunFont(run.font, request, 0);
            // SDL_ttf reports the descent as a negative number, so it is negated to be compared as
            // a depth below the baseline.
            ascent = std::max(ascent, TTF_FontAscent(f));
            descent = std::max(descent, -TTF_FontDescent(f));
            skip = std::max(skip, TTF_FontLineSkip(f));
        }
    }
    block.ascent = ascent;
    // The font's own line skip may be smaller than the combined extremes: ascent 19, descent 5 and
    // skip 23 give 24, so tall glyphs of one line stay clear of the next.
    block.lineHeight = std::max(skip, ascent + descent);
    block.width = blockWidth;
    return true;
}

SdlTextRasterizer::Extent SdlTextRasterizer::Measure(const TextRequest& request) {
    if (request.text.empty() || request.pixelSize < 1 || request.pixelSize > kMaxPixelSize) return {};
    Block block;
    if (!Lay(request, block)) return {};
    const int lines = static_cast<int>(block.lines.size());
    return {block.width, block.lineHeight * lines, block.lineHeight, lines};
}

SurfacePtr SdlTextRasterizer::Render(const TextRequest& request) {
    if (request.text.empty()) return nullptr;
    if (request.pixelSize < 1 || request.pixelSize > kMaxPixelSize) {
        Log::Error(Format("Text: pixel size {0} is outside 1..{1}", request.pixelSize, kMaxPixelSize));
        return nullptr;
    }
    if (request.outlinePixels < 0 || request.outlinePixels > kMaxOutline) {
        Log::Error(Format("Text: outline {0} is outside 0..{1}", request.outlinePixels, kMaxOutline));
        return nullptr;
    }
    Block block;
    if (!Lay(request, block)) return nullptr;
    const std::vector<TextLine>& lines = block.lines;
    const int outline = request.outlinePixels;
    const int ascent = block.ascent, lineHeight = block.lineHeight, blockWidth = block.width;
    // The outline needs room on both sides: a block 100 wide with an outline of 3 makes a canvas
    // 106 wide.
    const int width = blockWidth + 2 * outline;
    const int height = lineHeight * static_cast<int>(lines.size()) + 2 * outline;
    if (width > kMaxSide || height > kMaxSide) {
        Log::Error(Format("Text: a block of {0} x {1} pixels is too large to draw", width, height));
        return nullptr;
    }

    SurfacePtr canvas = CreateArgbSurface(width, height);
    if (!canvas) {
        Log::Error(
            Format("Text: cannot allocate {0} x {1}: {2}", width, height, std::string(SDL_GetError())));
        return nullptr;
    }
    // With an outline the image holds two colours, so the text colour is drawn into it. Without
    // one the glyphs are white and request.color does not affect the pixels. Its alpha is left out
    // in both cases.
    const Color fill = outline > 0 ? request.color.WithAlpha(1) : Color::White();
    const SDL_Color fillColor{TextChannel(fill.r), TextChannel(fill.g), TextChannel(fill.b), 255};
    const Color& oc = request.outlineColor;
    const SDL_Color outlineColor{TextChannel(oc.r), TextChannel(oc.g), TextChannel(oc.b), 255};
    const Uint8 outlineAlpha = TextChannel(oc.a);
    // The empty canvas takes the colour of the outermost thing drawn, so the soft edges of the
    // shapes meet their own colour.
    if (outline > 0) {
        FillTransparent(canvas.get(), outlineColor.r, outlineColor.g, outlineColor.b);
    } else {
        FillTransparent(canvas.get(), fillColor.r, fillColor.g, fillColor.b);
    }

    // Outlines first, under every glyph, so one run's outline never covers its neighbour's glyphs.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const TextLine& line = lines[i];
            int x0 = 0;
            // Only the horizontal part of the alignment matters here, as the canvas is exactly as
            // tall as its lines. In a block 100 wide, a line of 61 starts at 19 when centred and
            // at 39 when set right.
            switch (request.align) {
                case TextAlign::UpperCenter:
                case TextAlign::MiddleCenter:
                case TextAlign::LowerCenter:
                    x0 = (blockWidth - line.width) / 2;
                    break;
                case TextAlign::UpperRight:
                case TextAlign::MiddleRight:
                case TextAlign::LowerRight:
                    x0 = blockWidth - line.width;
                    break;
                default:
                    break;
            }
            // With outline 3, line height 24 and ascent 19, the second line's baseline is at 3 +
            // 24 + 19 = 46.
            const int baseline = outline + static_cast<int>(i) * lineHeight + ascent;
            for (const TextRun& run : line.runs) {
                TTF_Font* f = RunFont(run.font, request, 0);
                const int x = outline + x0 + run.x;
                // A rendered run has its baseline one font ascent below its top, so subtracting
                // this font's own ascent puts runs of different fonts on the same baseline: an
                // ascent of 15 at baseline 46 starts at 31.
                const int y = baseline - TTF_FontAscent(f);
                if (pass == 0) {
                    // A second handle of the same face with the outline set; the plain one is
                    // still needed for the position and size.
                    TTF_Font* of = RunFont(run.font, request, outline);
                    SurfacePtr glyphs =
                        ToArgb(SurfacePtr(TTF_RenderUTF8_Blended(of, run.utf8.c_str(), outlineColor)));
                    // A run that cannot be rendered is left out and the rest of the text is still
                    // drawn.
                    if (!glyphs) continue;
                    // The glyphs were rendered with a fully opaque colour, so the outline's own
                    // alpha is applied here: a pixel at 200 with an outline alpha of 128 becomes
                    // 100. The loop covers whole rows including any padding, which does not show.
                    if (outlineAlpha != 255) {
                        SDL_LockSurface(glyphs.get());
                        auto* px = static_cast<Uint32*>(glyphs->pixels);
                        const size_t n = static_cast<size_t>(glyphs->pitch / 4) * glyphs->h;
                        for (size_t k = 0; k < n; ++k) {
                            const Uint32 a = (px[k] >> 24) * outlineAlpha / 255;
                            px[k] = (px[k] & 0xFFFFFF) | (a << 24);
                        }
                        SDL_UnlockSurface(glyphs.get());
                    }
                    // The outlined glyphs are larger by the outline on every side; centre them.
                    int w = 0, h = 0;
                    TTF_SizeUTF8(f, run.utf8.c_str(), &w, &h);
                    // Half the difference in size is the shift: a run 40 wide whose outlined image
                    // is 46 wide moves 3 pixels left, which puts the fill of pass 1 in its middle.
                    BlendOver(canvas.get(), glyphs.get(), x - (glyphs->w - w) / 2, y - (glyphs->h - h) / 2);
                } else {
                    SurfacePtr glyphs =
                        ToArgb(SurfacePtr(TTF_RenderUTF8_Blended(f, run.utf8.c_str(), fillColor)));
                    if (!glyphs) continue;
                    BlendOver(canvas.get(), glyphs.get(), x, y);
                }
            }
        }
    }
    return canvas;
}

}  // namespace flasko
