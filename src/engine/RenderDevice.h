#pragma once
// What the scene renderer needs from a graphics backend, in device pixels (y down).
// The SDL2 implementation draws into a window (GPU when there is one) or offscreen into a
// surface that can be written as PNG. Another backend can replace it behind this interface.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace flasko {

// A texture owned by the device's caches; valid until the next ReleaseUnused() that drops it.
class Texture {
public:
    Texture();
    virtual ~Texture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Unique in the process, so a texture made later at the same address is told apart.
    uint64_t Serial() const { return _serial; }

private:
    uint64_t _serial;
};

struct Vertex {
    Vec2 position;  // device pixels
    Color color;    // multiplies the texture (or is the colour when there is no texture)
    Vec2 uv;        // 0..1 over the texture
};

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;  // device pixels, y down
    bool operator==(const RectI&) const = default;
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Body: the plain face for running text. Display: the rounded face of titles, buttons and
// numbers, with the plain face under it for what it lacks.
enum class TextFace { Body, Display };

struct TextRequest {
    std::string text;  // UTF-8; glyphs missing from the main font come from the CJK fallback
    TextFace face = TextFace::Body;
    bool bold = false;
    int pixelSize = 32;                         // font size in device pixels
    int wrapWidth = 0;                          // device pixels; 0 = no wrapping (line breaks still apply)
    TextAlign align = TextAlign::MiddleCenter;  // horizontal part aligns lines within the block
    int outlinePixels = 0;                      // 0 = no outline; the outline is drawn in `outlineColor`
    Color outlineColor = Color::Black();
    Color color = Color::White();  // glyph colour, used only with an outline (its alpha is ignored)
    // Without an outline the texture is white where glyphs are: tint it with the vertex colour.
    // With one, it holds glyphs in `color` over the outline in `outlineColor` (alpha included) and
    // `outlinePixels` of padding on every side; draw it with a white vertex colour (plus alpha).
    // Wrapping and alignment apply to the glyphs, so the padding sits outside `wrapWidth`.
};

// A finished frame's pixels: RGBA, 8 bits per channel, rows top first.
struct FrameImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Color At(int x, int y) const {
        const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

struct RenderDeviceOptions {
    bool headless = false;  // offscreen: no window, software rendering into a surface
    int width = 1080;       // window or surface size in pixels
    int height = 1920;
    std::string title = "Flasko";
    bool vsync = false;                 // the app loop caps the frame rate itself
    bool highDensity = false;           // a window of width x height points drawn in device pixels (the page)
    std::filesystem::path spriteCache;  // where large sprite rasters are kept between runs; empty: nowhere
    size_t textureBudgetBytes = 0;      // textures held at most (0: the device's own budget)
    // A window's place on the desktop (centred when unset) and whether it opens full screen.
    std::optional<int> x, y;
    bool fullscreen = false;
};

// What the device's texture caches have done so far.
struct RenderCacheStats {
    size_t spriteRasters = 0;    // sprites rasterised
    size_t spriteDiskReads = 0;  // large sprite rasters read back from the disk instead
    size_t textRasters = 0;
    size_t textureBytes = 0;  // held now
    size_t peakTextureBytes = 0;
    size_t evictions = 0;  // textures let go for the budget
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    // Both at once, for the callers that want both every frame (one query of a window).
    virtual std::pair<int, int> OutputSize() const { return {OutputWidth(), OutputHeight()}; }

    virtual void BeginFrame(Color clear) = 0;
    virtual void EndFrame() = 0;  // presents in a window; keeps the surface offscreen

    // Partial frames. A device that still holds the last finished frame's pixels (KeepsFrame)
    // can redraw some rectangles of it: BeginPartialFrame clears just those (they do not overlap),
    // the caller draws clipped to them, and EndFrame presents what changed.
    virtual bool KeepsFrame() const { return false; }
    virtual void BeginPartialFrame(Color clear, std::span<const RectI> regions) {
        (void)regions;
        BeginFrame(clear);
    }
    // True when this draw, cut by a clip, would show other pixels inside the clip than drawn
    // whole (a software renderer's stretched copies): a partial frame redraws it whole or not at all.
    virtual bool ClipChangesPixels(const Texture* texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices) const {
        (void)texture;
        (void)vertices;
        (void)indices;
        return false;
    }
    // Writes the last finished frame as PNG. Returns false with a logged reason on failure.
    virtual bool SavePng(const std::filesystem::path& path) = 0;
    // The last finished frame's pixels (tests, screenshots); nullopt with a logged reason on failure.
    virtual std::optional<FrameImage> CaptureFrame() = 0;

    // A packaged sprite ("sprites/<name>.svg", else ".png") rasterised at exactly this pixel size.
    // Cached per (name, size). Null when the sprite does not exist.
    virtual const Texture* Sprite(std::string_view name, int pixelWidth, int pixelHeight) = 0;
    // The sprite's own size (SVG width/height or viewBox, PNG pixels); nullopt when missing.
    virtual std::optional<Vec2> SpriteSize(std::string_view name) = 0;

    // Rasterised text, cached per request. Null for empty text.
    virtual const Texture* Text(const TextRequest& request) = 0;
    // A texture from Sprite or Text that this frame draws again without asking for it (a draw
    // recorded in an earlier frame): it stays as if asked for.
    virtual void KeepTexture(const Texture* texture) { (void)texture; }

    // Triangles; `texture` may be null for flat colour. Alpha-blended.
    virtual void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                              std::span<const int> indices) = 0;
    // Axis-aligned clip in device pixels; nullopt clears it.
    virtual void SetClip(std::optional<RectI> clip) = 0;

    // Drops cached textures not used since the previous call (sprites of an old theme, old texts).
    virtual void ReleaseUnused() = 0;
    virtual RenderCacheStats CacheStats() const { return {}; }

    // The window, when there is one: for the app loop's minimise (home) and title.
    virtual void MinimizeWindow() = 0;
};

// Null, with the reason logged, when no window (or offscreen surface) can be made; a caller without
// a display can fall back to headless.
std::unique_ptr<RenderDevice> CreateSdlRenderDevice(const RenderDeviceOptions& options);

}  // namespace flasko
