// The SDL2 render device: a window with the GPU renderer when there is one (software
// otherwise), or headless software rendering into a surface. Colours are straight alpha
// throughout: textures keep straight alpha, vertex colours multiply them, and blending is
// SDL's standard "blend", which every SDL renderer (software included) supports.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/Log.h"
#include "engine/RenderDevice.h"
#include "engine/Resources.h"
#include "engine/SdlSurfaces.h"
#include "engine/SdlTextRasterizer.h"
#include "engine/SdlWindowRenderer.h"
#include "engine/SoftwareQuad.h"
#include "engine/SvgDocument.h"
#include "engine/TextFormat.h"

namespace flasko {

namespace {

constexpr int kMaxSoftwareSide = 16384;
constexpr long long kKeptPixelsLimit = 512 * 512;  // textures whose pixels software keeps for turning

std::string SdlError() {
    return std::string(SDL_GetError());
}

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int width, int height, bool opaque, SurfacePtr pixels)
        : _texture(texture), _width(width), _height(height), _opaque(opaque), _pixels(std::move(pixels)) {}
    ~SdlTexture() override { SDL_DestroyTexture(_texture); }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    SDL_Texture* Handle() const { return _texture; }
    bool Opaque() const { return _opaque; }  // every pixel fully opaque
    // The pixels, kept in software for drawing the texture turned; null when not kept.
    const SDL_Surface* Pixels() const { return _pixels.get(); }
    // Copies over what is below when blending could change nothing: fully opaque, drawn at full alpha.
    void Blend(bool blend) const {
        const SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (mode == _mode) return;
        _mode = mode;
        SDL_SetTextureBlendMode(_texture, mode);
    }

private:
    SDL_Texture* _texture;
    int _width, _height;
    bool _opaque;
    SurfacePtr _pixels;
    mutable SDL_BlendMode _mode = SDL_BLENDMODE_BLEND;
};

bool AllOpaque(const SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// Sprite textures are keyed by name and pixel size; lookups take a view, so drawing a frame
// builds no strings.
struct SpriteKey {
    std::string name;
    int width, height;
};
struct SpriteKeyView {
    std::string_view name;
    int width, height;
};
struct SpriteLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        if (a.width != b.width) return a.width < b.width;
        if (a.height != b.height) return a.height < b.height;
        return std::string_view(a.name) < std::string_view(b.name);
    }
};

struct TextLess {
    static auto Tie(const TextRequest& r) {
        return std::tie(r.pixelSize, r.bold, r.wrapWidth, r.align, r.outlinePixels, r.outlineColor.r,
                        r.outlineColor.g, r.outlineColor.b, r.outlineColor.a, r.color.r, r.color.g, r.color.b,
                        r.text);
    }
    bool operator()(const TextRequest& a, const TextRequest& b) const { return Tie(a) < Tie(b); }
};

// What a sprite name refers to: an SVG document, a decoded PNG, or nothing.
struct SpriteSource {
    enum class Kind { Missing, Svg, Png } kind = Kind::Missing;
    std::string svg;
    SurfacePtr png;
    std::optional<Vec2> size;
    uint64_t lastUsed = 0;
};

struct CachedTexture {
    std::unique_ptr<SdlTexture> texture;  // null when the request could not be drawn
    uint64_t lastUsed = 0;
};

class SdlRenderDevice final : public RenderDevice {
public:
    SdlRenderDevice() = default;
    ~SdlRenderDevice() override;

    bool Open(const RenderDeviceOptions& options);

    int OutputWidth() const override;
    int OutputHeight() const override;
    void BeginFrame(Color clear) override;
    bool KeepsFrame() const override;
    void BeginPartialFrame(Color clear, std::span<const RectI> regions) override;
    bool ClipChangesPixels(const Texture* texture, std::span<const Vertex> vertices,
                           std::span<const int> indices) const override;
    void EndFrame() override;
    bool SavePng(const std::filesystem::path& path) override;
    std::optional<FrameImage> CaptureFrame() override;
    const Texture* Sprite(std::string_view name, int pixelWidth, int pixelHeight) override;
    std::optional<Vec2> SpriteSize(std::string_view name) override;
    const Texture* Text(const TextRequest& request) override;
    void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void SetClip(std::optional<RectI> clip) override;
    void ReleaseUnused() override;
    void DrawBlended(bool blend);   // the blend mode of fills and untextured triangles
    SDL_Surface* SoftwareTarget();  // the frame's pixels in software, else null
    void MinimizeWindow() override;

private:
    SpriteSource& Source(std::string_view name);
    std::unique_ptr<SdlTexture> MakeTexture(SurfacePtr surface);
    SurfacePtr RasteriseSprite(SpriteSource& source, std::string_view name, int width, int height);
    bool EnsureFrameTarget();
    void ReportOnce(bool& flag, const std::string& line);

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SurfacePtr _surface;             // headless frame
    SDL_Texture* _target = nullptr;  // GPU frame, copied to the window on EndFrame
    int _targetWidth = 0, _targetHeight = 0;
    bool _software = false;  // SDL's software renderer: offscreen, or straight into the window's surface
    bool _videoStarted = false;
    bool _inFrame = false;
    bool _frameKept = false;  // the last finished frame's pixels are still there
    int _keptWidth = 0, _keptHeight = 0;
    std::vector<SDL_Rect> _partialRects;  // what a partial frame redraws, presented alone
    bool _partial = false;
    SDL_BlendMode _drawMode = SDL_BLENDMODE_BLEND;
    bool _opaqueFrame = false;  // cleared with an opaque colour
    std::optional<RectI> _clip;
    bool _clipEmpty = false;
    int _maxTextureSide = kMaxSoftwareSide;

    uint64_t _generation = 1;
    std::map<std::string, SpriteSource, std::less<>> _sources;
    std::map<SpriteKey, CachedTexture, SpriteLess> _sprites;
    std::map<TextRequest, CachedTexture, TextLess> _texts;
    std::unique_ptr<SdlTextRasterizer> _text;
    std::vector<SDL_Vertex> _vertexScratch;

    bool _reportedGeometry = false;
    bool _reportedTooLarge = false;
};

SdlRenderDevice::~SdlRenderDevice() {
    // Textures belong to the renderer and must go first.
    _sprites.clear();
    _texts.clear();
    _text.reset();
    if (_target) SDL_DestroyTexture(_target);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    _surface.reset();
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlRenderDevice::Open(const RenderDeviceOptions& options) {
    if (options.width < 1 || options.height < 1 || options.width > kMaxSoftwareSide ||
        options.height > kMaxSoftwareSide) {
        Log::Error(Format("Render: a {0} x {1} output is not possible", options.width, options.height));
        return false;
    }
    if (options.headless) {
        // Offscreen needs no video subsystem at all, so it runs without any display.
        _surface = CreateArgbSurface(options.width, options.height);
        if (!_surface) {
            Log::Error(Format("Render: cannot allocate the offscreen frame: {0}", SdlError()));
            return false;
        }
        _renderer = SDL_CreateSoftwareRenderer(_surface.get());
        if (!_renderer) {
            Log::Error(Format("Render: no software renderer: {0}", SdlError()));
            return false;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(Format("Render: no video: {0}", SdlError()));
            return false;
        }
        _videoStarted = true;
        _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, SDL_WINDOW_RESIZABLE);
        if (!_window) {
            Log::Error(Format("Render: cannot open a window: {0}", SdlError()));
            return false;
        }
        const WindowRenderer chosen = CreateWindowRenderer(_window, options.vsync);
        _renderer = chosen.renderer;
        if (!_renderer) {
            Log::Error(Format("Render: no renderer for the window: {0}", SdlError()));
            return false;
        }
        Log::Write("Render: drawing with " + chosen.description);
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0) {
        if (info.max_texture_width > 0 && info.max_texture_height > 0)
            _maxTextureSide = std::min(info.max_texture_width, info.max_texture_height);
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string_view(info.name) == "software";
    }
    _software = _software || options.headless;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _text = std::make_unique<SdlTextRasterizer>();
    _vertexScratch.reserve(4096);
    return true;
}

int SdlRenderDevice::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderDevice::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

// A windowed frame is drawn into a texture first, so the finished frame can still be read for a
// screenshot after it was presented.
// SDL's software renderer draws straight into the window's surface, which keeps the frame too.
bool SdlRenderDevice::EnsureFrameTarget() {
    if (!_window || _software) return true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    if (_target && w == _targetWidth && h == _targetHeight) return true;
    _frameKept = false;
    if (_target) SDL_DestroyTexture(_target);
    _target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(w, 1),
                                std::max(h, 1));
    if (!_target) {
        Log::Warning(Format("Render: no frame texture ({0}); screenshots are unavailable", SdlError()));
        return false;
    }
    SDL_SetTextureBlendMode(_target, SDL_BLENDMODE_NONE);
    _targetWidth = w;
    _targetHeight = h;
    return true;
}

void SdlRenderDevice::BeginFrame(Color clear) {
    EnsureFrameTarget();
    if (_target) SDL_SetRenderTarget(_renderer, _target);
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipEmpty = false;
    SDL_SetRenderDrawColor(_renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
    SDL_RenderClear(_renderer);
    _inFrame = true;
    _partial = false;
    _opaqueFrame = Channel(clear.a) == 255;
}

bool SdlRenderDevice::KeepsFrame() const {
    if (!_frameKept || OutputWidth() != _keptWidth || OutputHeight() != _keptHeight) return false;
    return !_window || _software || _target;
}

void SdlRenderDevice::BeginPartialFrame(Color clear, std::span<const RectI> regions) {
    if (!KeepsFrame() || !EnsureFrameTarget() || !_frameKept) {
        BeginFrame(clear);
        return;
    }
    if (_target) SDL_SetRenderTarget(_renderer, _target);
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipEmpty = false;
    _partialRects.clear();
    DrawBlended(false);
    SDL_SetRenderDrawColor(_renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
    for (const RectI& r : regions) {
        const SDL_Rect rect{r.x, r.y, r.w, r.h};
        SDL_RenderFillRect(_renderer, &rect);
        _partialRects.push_back(rect);
    }
    _inFrame = true;
    _partial = true;
}

void SdlRenderDevice::EndFrame() {
    _inFrame = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipEmpty = false;
    _frameKept = true;
    _keptWidth = OutputWidth();
    _keptHeight = OutputHeight();
    if (!_window) {
        SDL_RenderFlush(_renderer);
        return;
    }
    if (_target) {
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderCopy(_renderer, _target, nullptr, nullptr);
    } else if (_partial) {
        // Only the redrawn rectangles go to the window.
        SDL_RenderFlush(_renderer);
        if (SDL_UpdateWindowSurfaceRects(_window, _partialRects.data(),
                                         static_cast<int>(_partialRects.size())) == 0)
            return;
    }
    SDL_RenderPresent(_renderer);
}

std::optional<FrameImage> SdlRenderDevice::CaptureFrame() {
    if (_inFrame) SDL_RenderFlush(_renderer);
    FrameImage image;
    if (_surface) {
        image.width = _surface->w;
        image.height = _surface->h;
    } else if (_target) {
        image.width = _targetWidth;
        image.height = _targetHeight;
    } else if (_window && _software) {
        image.width = OutputWidth();
        image.height = OutputHeight();
    } else {
        Log::Error("Render: this renderer keeps no frame to capture");
        return std::nullopt;
    }
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    const int pitch = image.width * 4;
    int rc = 0;
    if (_surface) {
        rc = SDL_ConvertPixels(image.width, image.height, _surface->format->format, _surface->pixels,
                               _surface->pitch, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), pitch);
    } else {
        SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
        SDL_SetRenderTarget(_renderer, _target);
        rc = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), pitch);
        SDL_SetRenderTarget(_renderer, previous);
    }
    if (rc != 0) {
        Log::Error(Format("Render: cannot read the frame: {0}", SdlError()));
        return std::nullopt;
    }
    // A frame on an opaque background is opaque, as a screen shows it; SDL's blending leaves its
    // stored alpha a little below full in places, which is no part of the picture.
    if (_opaqueFrame) {
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            image.rgba[i] = 255;
    }
    return image;
}

bool SdlRenderDevice::SavePng(const std::filesystem::path& path) {
    auto image = CaptureFrame();
    if (!image) return false;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(image->rgba.data(), image->width, image->height, 32,
                                                          image->width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        Log::Error(Format("Render: cannot prepare the PNG: {0}", SdlError()));
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
        Log::Error(Format("Render: cannot write {0}: {1}", path.string(), std::string(IMG_GetError())));
        return false;
    }
    return true;
}

SpriteSource& SdlRenderDevice::Source(std::string_view name) {
    auto it = _sources.find(name);
    if (it == _sources.end()) {
        SpriteSource source;
        const std::string base = "sprites/" + std::string(name);
        if (auto svg = Resources::ReadFile(base + ".svg")) {
            source.kind = SpriteSource::Kind::Svg;
            source.svg = std::move(*svg);
            // The size must be stated so sprites rasterise at exact pixel sizes and lay out alike.
            source.size = SvgDocument::IntrinsicSize(source.svg);
            if (!source.size) {
                Log::Error(
                    Format("Render: sprite {0}.svg has no <svg> root with a width/height or viewBox", base));
                source.kind = SpriteSource::Kind::Missing;
            }
        } else if (auto png = Resources::ReadFile(base + ".png")) {
            SDL_RWops* rw = SDL_RWFromConstMem(png->data(), static_cast<int>(png->size()));
            source.png = ToArgb(SurfacePtr(IMG_LoadTyped_RW(rw, 1, "PNG")));
            if (source.png) {
                BleedTransparentEdges(source.png.get());
                source.kind = SpriteSource::Kind::Png;
                source.size = Vec2(static_cast<float>(source.png->w), static_cast<float>(source.png->h));
            } else {
                Log::Error(
                    Format("Render: sprite {0}.png cannot be read: {1}", base, std::string(IMG_GetError())));
            }
        } else {
            Log::Warning(Format("Render: no sprite {0} (.svg or .png)", base));
        }
        it = _sources.emplace(std::string(name), std::move(source)).first;
    }
    it->second.lastUsed = _generation;
    return it->second;
}

std::optional<Vec2> SdlRenderDevice::SpriteSize(std::string_view name) {
    const SpriteSource& source = Source(name);
    if (source.kind == SpriteSource::Kind::Missing) return std::nullopt;
    return source.size;
}

SurfacePtr SdlRenderDevice::RasteriseSprite(SpriteSource& source, std::string_view name, int width,
                                            int height) {
    if (source.kind == SpriteSource::Kind::Png) {
        if (width == source.png->w && height == source.png->h) {
            return SurfacePtr(SDL_DuplicateSurface(source.png.get()));
        }
        SurfacePtr scaled = CreateArgbSurface(width, height);
        if (scaled && SDL_SoftStretchLinear(source.png.get(), nullptr, scaled.get(), nullptr) != 0)
            scaled.reset();
        return scaled;
    }
    // Rasterise at exactly the requested size (stretching as an image rect does).
    const auto resized = SvgDocument::Resized(source.svg, width, height);
    const std::string& text = resized ? *resized : source.svg;
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SurfacePtr surface = ToArgb(SurfacePtr(IMG_LoadSizedSVG_RW(rw, width, height)));
    SDL_RWclose(rw);
    if (!surface)
        Log::Error(Format("Render: sprite {0} did not rasterise: {1}", name, std::string(IMG_GetError())));
    return surface;
}

std::unique_ptr<SdlTexture> SdlRenderDevice::MakeTexture(SurfacePtr surface) {
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface.get());
    if (!texture) {
        Log::Error(Format("Render: cannot make a texture: {0}", SdlError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const int w = surface->w, h = surface->h;
    const bool opaque = AllOpaque(surface.get());
    // In software a turned sprite is drawn from its pixels (SoftwareQuad); small ones keep them.
    SurfacePtr pixels;
    if (_software && static_cast<long long>(w) * h <= kKeptPixelsLimit) pixels = std::move(surface);
    return std::make_unique<SdlTexture>(texture, w, h, opaque, std::move(pixels));
}

const Texture* SdlRenderDevice::Sprite(std::string_view name, int pixelWidth, int pixelHeight) {
    if (auto it = _sprites.find(SpriteKeyView{name, pixelWidth, pixelHeight}); it != _sprites.end()) {
        it->second.lastUsed = _generation;
        if (auto s = _sources.find(name); s != _sources.end()) s->second.lastUsed = _generation;
        return it->second.texture.get();
    }
    SpriteSource& source = Source(name);
    if (source.kind == SpriteSource::Kind::Missing) return nullptr;
    // A side of 0 or less means the sprite's own size (keeping its aspect when the other is set).
    const Vec2 own = *source.size;
    int w = pixelWidth, h = pixelHeight;
    if (w <= 0 && h <= 0) {
        w = static_cast<int>(std::lround(own.x));
        h = static_cast<int>(std::lround(own.y));
    } else if (w <= 0) {
        w = static_cast<int>(std::lround(h * own.x / own.y));
    } else if (h <= 0) {
        h = static_cast<int>(std::lround(w * own.y / own.x));
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    CachedTexture entry;
    entry.lastUsed = _generation;
    if (w > _maxTextureSide || h > _maxTextureSide) {
        ReportOnce(_reportedTooLarge, Format("Render: sprite {0} at {1} x {2} exceeds the texture limit {3}",
                                             name, w, h, _maxTextureSide));
    } else {
        entry.texture = MakeTexture(RasteriseSprite(source, name, w, h));
    }
    const Texture* result = entry.texture.get();
    _sprites.emplace(SpriteKey{std::string(name), pixelWidth, pixelHeight}, std::move(entry));
    return result;
}

const Texture* SdlRenderDevice::Text(const TextRequest& request) {
    if (request.text.empty()) return nullptr;
    if (auto it = _texts.find(request); it != _texts.end()) {
        it->second.lastUsed = _generation;
        return it->second.texture.get();
    }
    CachedTexture entry;
    entry.lastUsed = _generation;
    entry.texture = MakeTexture(_text->Render(request));
    const Texture* result = entry.texture.get();
    _texts.emplace(request, std::move(entry));
    return result;
}

namespace {

// An upright, unflipped rectangle of one colour drawn as two triangles: most sprites, flat panels
// and liquid bands. SDL's copy and fill paths are several times faster than its triangle
// rasteriser in software, with the same pixels for such quads.
struct AxisQuad {
    SDL_FRect rect;
    Color color;
};

std::optional<AxisQuad> AsAxisQuad(std::span<const Vertex> v, std::span<const int> indices, bool textured) {
    if (v.size() != 4 || indices.size() != 6) return std::nullopt;
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (const Vertex& p : v) {
        if (!(p.color == v[0].color)) return std::nullopt;
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
    }
    if (maxX - minX < 1 || maxY - minY < 1) return std::nullopt;
    int corners = 0;
    for (const Vertex& p : v) {
        const bool left = p.position.x == minX, right = p.position.x == maxX;
        const bool top = p.position.y == minY, bottom = p.position.y == maxY;
        if (!(left || right) || !(top || bottom)) return std::nullopt;
        corners |= 1 << ((right ? 1 : 0) + (bottom ? 2 : 0));
        if (textured && (p.uv.x != (right ? 1.0f : 0.0f) || p.uv.y != (bottom ? 1.0f : 0.0f)))
            return std::nullopt;
    }
    if (corners != 15) return std::nullopt;
    // The two triangles must cover the rectangle: their areas add up to its area.
    auto area = [&](int a, int b, int c) {
        if (a < 0 || b < 0 || c < 0 || a > 3 || b > 3 || c > 3) return -1.0f;
        const Vec2 p = v[a].position, q = v[b].position, r = v[c].position;
        return std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    };
    const float a1 = area(indices[0], indices[1], indices[2]);
    const float a2 = area(indices[3], indices[4], indices[5]);
    const float full = (maxX - minX) * (maxY - minY);
    if (a1 < 0 || a2 < 0 || std::abs(a1 + a2 - full) > 0.01f * full || a1 < 0.25f * full || a2 < 0.25f * full)
        return std::nullopt;
    return AxisQuad{SDL_FRect{minX, minY, maxX - minX, maxY - minY}, v[0].color};
}

// The whole texture on a parallelogram in one colour: a sprite turned, mirrored or sheared.
struct TurnedQuad {
    Vec2 origin, across, down;  // the texture's top-left corner, and its top and left edges
    Color color;
};

std::optional<TurnedQuad> AsTurnedQuad(std::span<const Vertex> v, std::span<const int> indices) {
    if (v.size() != 4 || indices.size() != 6) return std::nullopt;
    const Vertex *topLeft = nullptr, *topRight = nullptr, *bottomLeft = nullptr, *bottomRight = nullptr;
    for (const Vertex& p : v) {
        if (!(p.color == v[0].color)) return std::nullopt;
        const Vertex** slot = p.uv == Vec2{0, 0}   ? &topLeft
                              : p.uv == Vec2{1, 0} ? &topRight
                              : p.uv == Vec2{0, 1} ? &bottomLeft
                              : p.uv == Vec2{1, 1} ? &bottomRight
                                                   : nullptr;
        if (!slot || *slot) return std::nullopt;
        *slot = &p;
    }
    const Vec2 across = topRight->position - topLeft->position;
    const Vec2 down = bottomLeft->position - topLeft->position;
    const float w = std::hypot(across.x, across.y), h = std::hypot(down.x, down.y);
    if (w < 1 || h < 1) return std::nullopt;
    const Vec2 far = topLeft->position + across + down;
    const bool parallelogram = std::fabs(far.x - bottomRight->position.x) < 0.01f &&
                               std::fabs(far.y - bottomRight->position.y) < 0.01f;
    const float full = std::fabs(across.x * down.y - across.y * down.x);
    if (!parallelogram || full < 1) return std::nullopt;
    // Both triangles inside the parallelogram, covering it.
    float area = 0;
    for (size_t t = 0; t < 6; t += 3) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a < 0 || b < 0 || c < 0 || a > 3 || b > 3 || c > 3) return std::nullopt;
        const Vec2 p = v[a].position, q = v[b].position, r = v[c].position;
        area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    if (std::fabs(area - full) > 0.01f * full) return std::nullopt;
    return TurnedQuad{topLeft->position, across, down, v[0].color};
}

}  // namespace

bool SdlRenderDevice::ClipChangesPixels(const Texture* texture, std::span<const Vertex> vertices,
                                        std::span<const int> indices) const {
    // A stretched copy in software is sampled from where the clip cuts it; everything else SDL
    // draws here gives the same pixels clipped or not.
    if (!_software || !texture) return false;
    const auto quad = AsAxisQuad(vertices, indices, true);
    if (!quad) return false;
    return static_cast<int>(quad->rect.w) != texture->Width() ||
           static_cast<int>(quad->rect.h) != texture->Height();
}

void SdlRenderDevice::DrawBlended(bool blend) {
    const SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (mode == _drawMode) return;
    _drawMode = mode;
    SDL_SetRenderDrawBlendMode(_renderer, mode);
}

void SdlRenderDevice::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices) {
    if (vertices.empty() || _clipEmpty) return;
    const auto* sdlTexture = static_cast<const SdlTexture*>(texture);
    SDL_Texture* handle = sdlTexture ? sdlTexture->Handle() : nullptr;
    if (auto quad = AsAxisQuad(vertices, indices, handle != nullptr)) {
        const Color c = quad->color;
        const Uint8 alpha = Channel(c.a);
        if (handle) {
            sdlTexture->Blend(alpha < 255 || !sdlTexture->Opaque());
            SDL_SetTextureColorMod(handle, Channel(c.r), Channel(c.g), Channel(c.b));
            SDL_SetTextureAlphaMod(handle, alpha);
            SDL_RenderCopyF(_renderer, handle, nullptr, &quad->rect);
            SDL_SetTextureColorMod(handle, 255, 255, 255);
            SDL_SetTextureAlphaMod(handle, 255);
        } else {
            DrawBlended(alpha < 255);
            SDL_SetRenderDrawColor(_renderer, Channel(c.r), Channel(c.g), Channel(c.b), alpha);
            SDL_RenderFillRectF(_renderer, &quad->rect);
        }
        return;
    }
    if (_software && handle && sdlTexture->Pixels()) {
        if (auto turned = AsTurnedQuad(vertices, indices)) {
            // SDL's software triangles sample the nearest texel, which leaves turned sprites with
            // stepped edges; they are filtered smooth here, as a GPU does.
            if (SDL_Surface* target = SoftwareTarget()) {
                SDL_RenderFlush(_renderer);  // what SDL has queued lies below
                const SDL_Rect bounds{0, 0, target->w, target->h};
                const SDL_Rect clip = _clip ? SDL_Rect{_clip->x, _clip->y, _clip->w, _clip->h} : bounds;
                DrawTexturedParallelogram(target, clip, sdlTexture->Pixels(), turned->origin, turned->across,
                                          turned->down, turned->color);
                return;
            }
        }
    }
    bool opaque = true;
    _vertexScratch.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        _vertexScratch[i] = SDL_Vertex{
            SDL_FPoint{v.position.x, v.position.y},
            SDL_Color{Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)},
            SDL_FPoint{v.uv.x, v.uv.y}};
        opaque = opaque && _vertexScratch[i].color.a == 255;
    }
    if (sdlTexture) {
        sdlTexture->Blend(!opaque || !sdlTexture->Opaque());
    } else {
        DrawBlended(!opaque);
    }
    const int rc =
        SDL_RenderGeometry(_renderer, handle, _vertexScratch.data(), static_cast<int>(_vertexScratch.size()),
                           indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    if (rc != 0) ReportOnce(_reportedGeometry, Format("Render: geometry not drawn: {0}", SdlError()));
}

SDL_Surface* SdlRenderDevice::SoftwareTarget() {
    if (!_software) return nullptr;
    if (_surface) return _surface.get();
    return _window ? SDL_GetWindowSurface(_window) : nullptr;
}

void SdlRenderDevice::SetClip(std::optional<RectI> clip) {
    _clip = clip;
    // SDL treats an empty clip rectangle as "no clip"; here it means nothing is visible.
    _clipEmpty = clip && (clip->w <= 0 || clip->h <= 0);
    if (!clip || _clipEmpty) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect rect{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(_renderer, &rect);
}

void SdlRenderDevice::ReleaseUnused() {
    auto drop = [this](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            it = it->second.lastUsed < _generation ? cache.erase(it) : std::next(it);
        }
    };
    drop(_sprites);
    drop(_texts);
    drop(_sources);
    _text->ReleaseUnusedFonts();
    ++_generation;
}

void SdlRenderDevice::MinimizeWindow() {
    if (_window) SDL_MinimizeWindow(_window);
}

void SdlRenderDevice::ReportOnce(bool& flag, const std::string& line) {
    if (flag) return;
    flag = true;
    Log::Error(line);
}

}  // namespace

std::unique_ptr<RenderDevice> CreateSdlRenderDevice(const RenderDeviceOptions& options) {
    auto device = std::make_unique<SdlRenderDevice>();
    if (!device->Open(options)) return nullptr;
    return device;
}

}  // namespace flasko
