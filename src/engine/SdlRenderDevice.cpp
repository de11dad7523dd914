// The SDL2 render device: a window with the GPU renderer when there is one (software
// otherwise), or headless software rendering into a surface. Colours are straight alpha
// throughout: textures keep straight alpha, vertex colours multiply them, and blending is
// SDL's standard "blend", which every SDL renderer (software included) supports.
#include <algorithm>
#include <cmath>
#include <map>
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
#include "engine/SvgDocument.h"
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

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int width, int height)
        : texture_(texture), width_(width), height_(height) {}
    ~SdlTexture() override { SDL_DestroyTexture(texture_); }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    SDL_Texture* Handle() const { return texture_; }

private:
    SDL_Texture* texture_;
    int width_, height_;
};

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
    void MinimizeWindow() override;

private:
    SpriteSource& Source(std::string_view name);
    std::unique_ptr<SdlTexture> MakeTexture(SurfacePtr surface);
    SurfacePtr RasteriseSprite(SpriteSource& source, std::string_view name, int width, int height);
    bool EnsureFrameTarget();
    void ReportOnce(bool& flag, const std::string& line);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SurfacePtr surface_;             // headless frame
    SDL_Texture* target_ = nullptr;  // windowed frame, copied to the window on EndFrame
    int targetWidth_ = 0, targetHeight_ = 0;
    bool videoStarted_ = false;
    bool inFrame_ = false;
    bool clipEmpty_ = false;
    int maxTextureSide_ = kMaxSoftwareSide;

    uint64_t generation_ = 1;
    std::map<std::string, SpriteSource, std::less<>> sources_;
    std::map<SpriteKey, CachedTexture, SpriteLess> sprites_;
    std::map<TextRequest, CachedTexture, TextLess> texts_;
    std::unique_ptr<SdlTextRasterizer> text_;
    std::vector<SDL_Vertex> vertexScratch_;

    bool reportedGeometry_ = false;
    bool reportedTooLarge_ = false;
};

SdlRenderDevice::~SdlRenderDevice() {
    // Textures belong to the renderer and must go first.
    sprites_.clear();
    texts_.clear();
    text_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    surface_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlRenderDevice::Open(const RenderDeviceOptions& options) {
    if (options.width < 1 || options.height < 1 || options.width > kMaxSoftwareSide ||
        options.height > kMaxSoftwareSide) {
        Log::Error(Format("Render: a {0} x {1} output is not possible", options.width, options.height));
        return false;
    }
    if (options.headless) {
        // Offscreen needs no video subsystem at all, so it runs without any display.
        surface_ = CreateArgbSurface(options.width, options.height);
        if (!surface_) {
            Log::Error(Format("Render: cannot allocate the offscreen frame: {0}", SdlError()));
            return false;
        }
        renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
        if (!renderer_) {
            Log::Error(Format("Render: no software renderer: {0}", SdlError()));
            return false;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(Format("Render: no video: {0}", SdlError()));
            return false;
        }
        videoStarted_ = true;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, SDL_WINDOW_RESIZABLE);
        if (!window_) {
            Log::Error(Format("Render: cannot open a window: {0}", SdlError()));
            return false;
        }
        const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
        if (!renderer_) {
            Log::Warning(Format("Render: no GPU renderer ({0}); drawing in software", SdlError()));
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
        }
        if (!renderer_) {
            Log::Error(Format("Render: no renderer for the window: {0}", SdlError()));
            return false;
        }
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0) {
        maxTextureSide_ = std::min(info.max_texture_width, info.max_texture_height);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    text_ = std::make_unique<SdlTextRasterizer>();
    vertexScratch_.reserve(4096);
    return true;
}

int SdlRenderDevice::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderDevice::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// A windowed frame is drawn into a texture first, so the finished frame can still be read for a
// screenshot after it was presented.
bool SdlRenderDevice::EnsureFrameTarget() {
    if (!window_) return true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (target_ && w == targetWidth_ && h == targetHeight_) return true;
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(w, 1),
                                std::max(h, 1));
    if (!target_) {
        Log::Warning(Format("Render: no frame texture ({0}); screenshots are unavailable", SdlError()));
        return false;
    }
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    targetWidth_ = w;
    targetHeight_ = h;
    return true;
}

void SdlRenderDevice::BeginFrame(Color clear) {
    EnsureFrameTarget();
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipEmpty_ = false;
    SDL_SetRenderDrawColor(renderer_, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
    SDL_RenderClear(renderer_);
    inFrame_ = true;
}

void SdlRenderDevice::EndFrame() {
    inFrame_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipEmpty_ = false;
    if (!window_) {
        SDL_RenderFlush(renderer_);
        return;
    }
    if (target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

std::optional<FrameImage> SdlRenderDevice::CaptureFrame() {
    if (inFrame_) SDL_RenderFlush(renderer_);
    FrameImage image;
    if (surface_) {
        image.width = surface_->w;
        image.height = surface_->h;
    } else if (target_) {
        image.width = targetWidth_;
        image.height = targetHeight_;
    } else {
        Log::Error("Render: this renderer keeps no frame to capture");
        return std::nullopt;
    }
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    const int pitch = image.width * 4;
    int rc = 0;
    if (surface_) {
        rc = SDL_ConvertPixels(image.width, image.height, surface_->format->format, surface_->pixels,
                               surface_->pitch, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), pitch);
    } else {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, target_);
        rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), pitch);
        SDL_SetRenderTarget(renderer_, previous);
    }
    if (rc != 0) {
        Log::Error(Format("Render: cannot read the frame: {0}", SdlError()));
        return std::nullopt;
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
    auto it = sources_.find(name);
    if (it == sources_.end()) {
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
        it = sources_.emplace(std::string(name), std::move(source)).first;
    }
    it->second.lastUsed = generation_;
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
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (!texture) {
        Log::Error(Format("Render: cannot make a texture: {0}", SdlError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_unique<SdlTexture>(texture, surface->w, surface->h);
}

const Texture* SdlRenderDevice::Sprite(std::string_view name, int pixelWidth, int pixelHeight) {
    if (auto it = sprites_.find(SpriteKeyView{name, pixelWidth, pixelHeight}); it != sprites_.end()) {
        it->second.lastUsed = generation_;
        if (auto s = sources_.find(name); s != sources_.end()) s->second.lastUsed = generation_;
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
    entry.lastUsed = generation_;
    if (w > maxTextureSide_ || h > maxTextureSide_) {
        ReportOnce(reportedTooLarge_, Format("Render: sprite {0} at {1} x {2} exceeds the texture limit {3}",
                                             name, w, h, maxTextureSide_));
    } else {
        entry.texture = MakeTexture(RasteriseSprite(source, name, w, h));
    }
    const Texture* result = entry.texture.get();
    sprites_.emplace(SpriteKey{std::string(name), pixelWidth, pixelHeight}, std::move(entry));
    return result;
}

const Texture* SdlRenderDevice::Text(const TextRequest& request) {
    if (request.text.empty()) return nullptr;
    if (auto it = texts_.find(request); it != texts_.end()) {
        it->second.lastUsed = generation_;
        return it->second.texture.get();
    }
    CachedTexture entry;
    entry.lastUsed = generation_;
    entry.texture = MakeTexture(text_->Render(request));
    const Texture* result = entry.texture.get();
    texts_.emplace(request, std::move(entry));
    return result;
}

void SdlRenderDevice::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices) {
    if (vertices.empty() || clipEmpty_) return;
    vertexScratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        vertexScratch_[i] = SDL_Vertex{
            SDL_FPoint{v.position.x, v.position.y},
            SDL_Color{Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)},
            SDL_FPoint{v.uv.x, v.uv.y}};
    }
    SDL_Texture* handle = texture ? static_cast<const SdlTexture*>(texture)->Handle() : nullptr;
    const int rc =
        SDL_RenderGeometry(renderer_, handle, vertexScratch_.data(), static_cast<int>(vertexScratch_.size()),
                           indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    if (rc != 0) ReportOnce(reportedGeometry_, Format("Render: geometry not drawn: {0}", SdlError()));
}

void SdlRenderDevice::SetClip(std::optional<RectI> clip) {
    // SDL treats an empty clip rectangle as "no clip"; here it means nothing is visible.
    clipEmpty_ = clip && (clip->w <= 0 || clip->h <= 0);
    if (!clip || clipEmpty_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect rect{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderDevice::ReleaseUnused() {
    auto drop = [this](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            it = it->second.lastUsed < generation_ ? cache.erase(it) : std::next(it);
        }
    };
    drop(sprites_);
    drop(texts_);
    drop(sources_);
    text_->ReleaseUnusedFonts();
    ++generation_;
}

void SdlRenderDevice::MinimizeWindow() {
    if (window_) SDL_MinimizeWindow(window_);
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
