// The SDL2 render device: a window with the GPU renderer when there is one (software
// otherwise), or headless software rendering into a surface. Colours are straight alpha
// throughout: textures keep straight alpha, vertex colours multiply them, and blending is
// SDL's standard "blend", which every SDL renderer (software included) supports.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/Log.h"
#include "engine/RenderDevice.h"
#include "engine/SdlQuads.h"
#include "engine/SdlSurfaces.h"
#include "engine/SdlTexture.h"
#include "engine/SdlTextureCache.h"
#include "engine/SdlWindowRenderer.h"
#include "engine/SoftwareCopy.h"
#include "engine/SoftwareFill.h"
#include "engine/SoftwareQuad.h"
#include "engine/SoftwareTexturedTriangles.h"
#include "engine/SoftwareTriangles.h"
#include "engine/TextFormat.h"

namespace flasko {

namespace {

constexpr int kMaxSoftwareSide = 16384;

std::string SdlError() {
    return std::string(SDL_GetError());
}

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

class SdlRenderDevice final : public RenderDevice {
public:
    SdlRenderDevice() = default;
    ~SdlRenderDevice() override;

    bool Open(const RenderDeviceOptions& options);

    int OutputWidth() const override { return OutputSize().first; }
    int OutputHeight() const override { return OutputSize().second; }
    std::pair<int, int> OutputSize() const override;
    void BeginFrame(Color clear) override;
    bool KeepsFrame() const override;
    void BeginPartialFrame(Color clear, std::span<const RectI> regions) override;
    bool ClipChangesPixels(const Texture* texture, std::span<const Vertex> vertices,
                           std::span<const int> indices) const override;
    void EndFrame() override;
    bool SavePng(const std::filesystem::path& path) override;
    std::optional<FrameImage> CaptureFrame() override;
    const Texture* Sprite(std::string_view name, int pixelWidth, int pixelHeight) override {
        return _textures->Sprite(name, pixelWidth, pixelHeight);
    }
    std::optional<Vec2> SpriteSize(std::string_view name) override { return _textures->SpriteSize(name); }
    const Texture* Text(const TextRequest& request) override { return _textures->Text(request); }
    void KeepTexture(const Texture* texture) override { _textures->Keep(texture); }
    RenderCacheStats CacheStats() const override { return _textures->Stats(); }
    void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void SetClip(std::optional<RectI> clip) override;
    void ReleaseUnused() override { _textures->ReleaseUnused(); }
    void MinimizeWindow() override;

private:
    void DrawBlended(bool blend);   // the blend mode of fills and untextured triangles
    SDL_Surface* SoftwareTarget();  // the frame's pixels in software, else null
    bool DrawTexturedTrianglesHere(const SdlTexture& texture, std::span<const SDL_Vertex> vertices,
                                   std::span<const int> indices, bool blend);
    bool EnsureFrameTarget();
    void ReportOnce(bool& flag, const std::string& line);
    // A partial frame's rectangles are cleared only once a draw is about to touch them: one that
    // an opaque 1:1 copy covers first (the background) needs no clearing at all.
    void SettleClears(const std::optional<SDL_Rect>& opaqueCover);
    // A 1:1 copy of `rows` (the texture's pixels, or a part) drawn straight into a software frame as
    // SDL would draw it; false leaves it to SDL.
    bool CopyOneToOne(const SdlTexture& texture, const PixelRows& rows, Color tint, const SDL_Rect& place);
    bool CopyCropped(const SdlTexture& texture, std::span<const Vertex> vertices,
                     std::span<const int> indices);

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
    std::vector<SDL_Rect> _partialRects;   // what a partial frame redraws, presented alone
    std::vector<SDL_Rect> _pendingClears;  // of those, the ones not cleared or covered yet
    SDL_Color _clearColour{};
    bool _partial = false;
    SDL_BlendMode _drawMode = SDL_BLENDMODE_BLEND;
    bool _opaqueFrame = false;  // cleared with an opaque colour
    std::optional<RectI> _clip;
    bool _clipEmpty = false;
    int _maxTextureSide = kMaxSoftwareSide;

    std::unique_ptr<SdlTextureCache> _textures;
    std::vector<SDL_Vertex> _vertexScratch;
    std::vector<SDL_Vertex> _splitVertices;  // software: large textured triangles cut smaller
    std::vector<int> _splitIndices;

    bool _reportedGeometry = false;
};

SdlRenderDevice::~SdlRenderDevice() {
    if (_textures && Log::IsEnabled()) {
        const RenderCacheStats s = _textures->Stats();
        Log::Write(Format(
            "Render: {0} sprite rasters ({1} read from disk), {2} text rasters, at most {3} KB of "
            "textures, {4} let go for the budget",
            s.spriteRasters, s.spriteDiskReads, s.textRasters, s.peakTextureBytes / 1024, s.evictions));
    }
    // Textures belong to the renderer and must go first.
    _textures.reset();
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
        const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.highDensity ? SDL_WINDOW_ALLOW_HIGHDPI : 0) |
                             (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        _window = SDL_CreateWindow(options.title.c_str(), options.x.value_or(SDL_WINDOWPOS_CENTERED),
                                   options.y.value_or(SDL_WINDOWPOS_CENTERED), options.width, options.height,
                                   flags);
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
    SdlTextureCacheOptions textures;
    textures.renderer = _renderer;
    textures.keepPixels = _software;      // a turned sprite is drawn from its pixels (SoftwareQuad)
    textures.readablePixels = _software;  // and a 1:1 copy from SDL's (SoftwareCopy)
    textures.maxTextureSide = _maxTextureSide;
    textures.diskCache = options.spriteCache;
    // Enough for a few screens of art (the background, a dialog's backdrop and card) and the
    // board's sprites and texts, at the size they are drawn at.
    const size_t frameBytes = static_cast<size_t>(OutputWidth()) * static_cast<size_t>(OutputHeight()) * 4;
    textures.budgetBytes = options.textureBudgetBytes > 0 ? options.textureBudgetBytes
                                                          : std::max<size_t>(16u << 20, 6 * frameBytes);
    _textures = std::make_unique<SdlTextureCache>(textures);
    _vertexScratch.reserve(4096);
    return true;
}

std::pair<int, int> SdlRenderDevice::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {w, h};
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
    _pendingClears.clear();
    _inFrame = true;
    _partial = false;
    _opaqueFrame = Channel(clear.a) == 255;
}

bool SdlRenderDevice::KeepsFrame() const {
    if (!_frameKept || OutputSize() != std::pair(_keptWidth, _keptHeight)) return false;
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
    _pendingClears.clear();
    _clearColour = {Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a)};
    for (const RectI& r : regions) {
        const SDL_Rect rect{r.x, r.y, r.w, r.h};
        _partialRects.push_back(rect);
        _pendingClears.push_back(rect);
    }
    _inFrame = true;
    _partial = true;
}

void SdlRenderDevice::EndFrame() {
    SettleClears(std::nullopt);
    _inFrame = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipEmpty = false;
    _textures->EndFrame();
    _frameKept = true;
    std::tie(_keptWidth, _keptHeight) = OutputSize();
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
    if (_inFrame) {
        SettleClears(std::nullopt);
        SDL_RenderFlush(_renderer);
    }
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

bool SdlRenderDevice::ClipChangesPixels(const Texture* texture, std::span<const Vertex> vertices,
                                        std::span<const int> indices) const {
    // A stretched copy in software is sampled from where the clip cuts it; everything else SDL
    // draws here (a 1:1 copy included) gives the same pixels clipped or not.
    if (!_software || !texture) return false;
    const auto quad = AsAxisQuad(vertices, indices, true);
    return quad && !OneToOneRect(quad->rect, texture->Width(), texture->Height());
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
    const auto quad = AsAxisQuad(vertices, indices, handle != nullptr);
    // SDL would truncate the float place and size, stretching the copy by a pixel.
    const auto exact =
        quad && handle ? OneToOneRect(quad->rect, sdlTexture->Width(), sdlTexture->Height()) : std::nullopt;
    if (!_pendingClears.empty()) {
        // Copied without blending: it replaces every pixel it covers.
        const bool cover = exact && sdlTexture->Opaque() && Channel(quad->color.a) == 255;
        SettleClears(cover ? exact : std::nullopt);
    }
    if (quad) {
        const Color c = quad->color;
        const Uint8 alpha = Channel(c.a);
        if (handle) {
            if (exact && CopyOneToOne(*sdlTexture, sdlTexture->StraightPixels(), c, *exact)) return;
            sdlTexture->Blend(alpha < 255 || !sdlTexture->Opaque());
            SDL_SetTextureColorMod(handle, Channel(c.r), Channel(c.g), Channel(c.b));
            SDL_SetTextureAlphaMod(handle, alpha);
            if (exact) {
                SDL_RenderCopy(_renderer, handle, nullptr, &*exact);
            } else {
                SDL_RenderCopyF(_renderer, handle, nullptr, &quad->rect);
            }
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
                                          turned->down, turned->color, &sdlTexture->Visible());
                return;
            }
        }
    }
    if (handle && CopyCropped(*sdlTexture, vertices, indices)) return;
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
    if (_software && !sdlTexture && opaque) {
        // One opaque colour: filled a row at a time, with the pixels SDL's test of every pixel
        // of each triangle's box would give.
        SDL_Surface* target = SoftwareTarget();
        if (target && SoftwareFillMatches(_renderer, target, _vertexScratch, indices)) {
            SDL_RenderFlush(_renderer);  // what SDL has queued lies below
            const SDL_Rect clip = _clip ? SDL_Rect{_clip->x, _clip->y, _clip->w, _clip->h}
                                        : SDL_Rect{0, 0, target->w, target->h};
            FillSoftwareGeometry(target, clip, _vertexScratch, indices);
            return;
        }
    }
    if (sdlTexture) {
        sdlTexture->Blend(!opaque || !sdlTexture->Opaque());
    } else {
        DrawBlended(!opaque);
    }
    std::span<const SDL_Vertex> drawn = _vertexScratch;
    if (_software && sdlTexture &&
        !SoftwareTrianglesFit(drawn, indices, sdlTexture->Width(), sdlTexture->Height())) {
        SplitSoftwareTriangles(drawn, indices, sdlTexture->Width(), sdlTexture->Height(), _splitVertices,
                               _splitIndices);
        drawn = _splitVertices;
        indices = _splitIndices;
    }
    if (handle && DrawTexturedTrianglesHere(*sdlTexture, drawn, indices, !opaque || !sdlTexture->Opaque()))
        return;
    const int rc =
        SDL_RenderGeometry(_renderer, handle, drawn.data(), static_cast<int>(drawn.size()),
                           indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    if (rc != 0) ReportOnce(_reportedGeometry, Format("Render: geometry not drawn: {0}", SdlError()));
}

bool SdlRenderDevice::CopyOneToOne(const SdlTexture& texture, const PixelRows& rows, Color tint,
                                   const SDL_Rect& place) {
    SDL_Surface* target = rows.pixels ? SoftwareTarget() : nullptr;
    if (!target || !CopiesInto(target)) return false;
    const uint8_t tints[4] = {Channel(tint.b), Channel(tint.g), Channel(tint.r), Channel(tint.a)};
    const bool plain = tints[0] == 255 && tints[1] == 255 && tints[2] == 255 && tints[3] == 255;
    const bool blend = tints[3] < 255 || !texture.Opaque();
    // Tinted into a frame without alpha SDL converts on its own terms.
    if (!plain && target->format->Amask != 0xFF000000u) return false;
#if !defined(__SSE2__)
    // Elsewhere SDL's untinted blend rounds its own way.
    if (plain && blend) return false;
#endif
    SDL_RenderFlush(_renderer);  // what SDL has queued lies below
    const SDL_Rect bounds{0, 0, target->w, target->h};
    const SDL_Rect clip = _clip ? SDL_Rect{_clip->x, _clip->y, _clip->w, _clip->h} : bounds;
    const SDL_Point at{place.x, place.y};
    if (!plain) {
        ModulatePixels(target, clip, rows, at, tints, blend);
    } else if (blend) {
        BlendPixels(target, clip, rows, at);
    } else {
        CopyPixels(target, clip, rows, at);
    }
    return true;
}

// SDL draws a cropped quad as triangles, a texel at a time and many times slower than a copy; one
// whose texels land 1:1 on pixels is copied as the whole sprites are (its place rounded).
bool SdlRenderDevice::CopyCropped(const SdlTexture& texture, std::span<const Vertex> vertices,
                                  std::span<const int> indices) {
    const auto cropped = AsCroppedQuad(vertices, indices);
    if (!cropped) return false;
    const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
    const float x = cropped->uv.x * tw, y = cropped->uv.y * th, w = cropped->uv.w * tw,
                h = cropped->uv.h * th;
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
    if (!whole(x) || !whole(y) || !whole(w) || !whole(h)) return false;
    const SDL_Rect source{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                          static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    const auto exact = OneToOneRect(cropped->rect, source.w, source.h);
    if (!exact || source.w < 1 || source.h < 1 || source.x < 0 || source.y < 0 ||
        source.x + source.w > texture.Width() || source.y + source.h > texture.Height())
        return false;
    const Color c = cropped->color;
    PixelRows part = texture.StraightPixels();
    if (part.pixels) {
        part.pixels += static_cast<ptrdiff_t>(source.y) * part.pitch + static_cast<ptrdiff_t>(source.x) * 4;
        part.width = source.w;
        part.height = source.h;
        if (CopyOneToOne(texture, part, c, *exact)) return true;
    }
    SDL_Texture* handle = texture.Handle();
    texture.Blend(Channel(c.a) < 255 || !texture.Opaque());
    SDL_SetTextureColorMod(handle, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(handle, Channel(c.a));
    SDL_RenderCopy(_renderer, handle, &source, &*exact);
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
    return true;
}

// SDL's software triangles divide twice for every pixel's texel and blend through its generic
// path; the same pixels come out of SoftwareTexturedTriangles many times faster.
bool SdlRenderDevice::DrawTexturedTrianglesHere(const SdlTexture& texture,
                                                std::span<const SDL_Vertex> vertices,
                                                std::span<const int> indices, bool blend) {
    SDL_Surface* target = SoftwareTarget();
    const PixelRows& rows = texture.StraightPixels();
    if (!target || !TexturedTrianglesExact(target, rows, vertices, indices)) return false;
    // SDL places the corners by the renderer's scale and viewport, which are left as they are.
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(_renderer, &viewport);
    if (scaleX != 1.0f || scaleY != 1.0f || viewport.x != 0 || viewport.y != 0 || viewport.w != target->w ||
        viewport.h != target->h)
        return false;
    SDL_RenderFlush(_renderer);  // what SDL has queued lies below
    const SDL_Rect bounds{0, 0, target->w, target->h};
    const SDL_Rect clip = _clip ? SDL_Rect{_clip->x, _clip->y, _clip->w, _clip->h} : bounds;
    DrawTexturedTriangles(target, clip, rows, blend, vertices, indices);
    return true;
}

void SdlRenderDevice::SettleClears(const std::optional<SDL_Rect>& opaqueCover) {
    if (_pendingClears.empty()) return;
    // What the coming draw can touch: its clip, or everything.
    const auto [width, height] = OutputSize();
    const SDL_Rect all{0, 0, width, height};
    const SDL_Rect reach = _clip ? SDL_Rect{_clip->x, _clip->y, _clip->w, _clip->h} : all;
    auto contains = [](const SDL_Rect& outer, const SDL_Rect& inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    };
    bool colourSet = false;
    for (size_t i = 0; i < _pendingClears.size();) {
        const SDL_Rect r = _pendingClears[i];
        const bool touched = !opaqueCover || SDL_HasIntersection(&r, &*opaqueCover);
        if (!touched || !SDL_HasIntersection(&r, &reach)) {
            ++i;
            continue;
        }
        // Covered whole by an opaque copy before anything else drew there: nothing to clear.
        if (!(opaqueCover && contains(reach, r) && contains(*opaqueCover, r))) {
            if (!colourSet) {
                DrawBlended(false);
                SDL_SetRenderDrawColor(_renderer, _clearColour.r, _clearColour.g, _clearColour.b,
                                       _clearColour.a);
                colourSet = true;
            }
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_RenderFillRect(_renderer, &r);
        }
        _pendingClears[i] = _pendingClears.back();
        _pendingClears.pop_back();
    }
    if (colourSet) {
        // The fills ran without the draw's clip; it goes back for the draw.
        if (_clip && !_clipEmpty) {
            SDL_RenderSetClipRect(_renderer, &reach);
        } else {
            SDL_RenderSetClipRect(_renderer, nullptr);
        }
    }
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
