#pragma once
// The SDL device's textures: sprites by name and pixel size, texts by request. They stay within a
// byte budget: past it, the least recently drawn go first, though never one drawn in the frame
// being made (its draws still point at it). A sweep now and then drops those not drawn since the
// previous sweep (an old theme's sprites, old texts).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include <SDL2/SDL.h>

#include "engine/RenderDevice.h"
#include "engine/SdlTextRasterizer.h"
#include "engine/SdlTexture.h"
#include "engine/SpriteRasters.h"

namespace flasko {

struct SdlTextureCacheOptions {
    SDL_Renderer* renderer = nullptr;
    bool keepPixels = false;  // software: small textures keep their pixels for turned draws
    // Software: textures are streaming, so a 1:1 copy can read SDL's own pixels of them.
    bool readablePixels = false;
    int maxTextureSide = 16384;
    size_t budgetBytes = 48u << 20;
    std::filesystem::path diskCache;  // for large rasters (SpriteRasters); empty: none
};

class SdlTextureCache {
public:
    static constexpr long long kKeptPixelsLimit = 512 * 512;

    explicit SdlTextureCache(const SdlTextureCacheOptions& options);
    ~SdlTextureCache();

    const Texture* Sprite(std::string_view name, int pixelWidth, int pixelHeight);
    std::optional<Vec2> SpriteSize(std::string_view name) { return _rasters.Size(name); }
    const Texture* Text(const TextRequest& request);

    // A texture from this cache that a frame draws again without asking for it (a recorded draw
    // kept from the frame before): it stays, as if asked for.
    void Keep(const Texture* texture) const;
    // The frame being made is finished: its textures may go under the budget from now on.
    void EndFrame() { ++_frame; }
    void ReleaseUnused();
    RenderCacheStats Stats() const;

private:
    SDL_Texture* StreamingTexture(const SDL_Surface& surface, PixelRows& straight);

    struct Cached {
        std::unique_ptr<SdlTexture> texture;  // null when it could not be drawn, or went for the budget
        bool failed = false;                  // could not be drawn: not tried again
        uint64_t lastFrame = 0;               // drawn in this frame last
        bool swept = true;                    // not drawn since the last sweep
    };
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
            return std::tie(r.pixelSize, r.face, r.bold, r.wrapWidth, r.align, r.outlinePixels,
                            r.outlineColor.r, r.outlineColor.g, r.outlineColor.b, r.outlineColor.a, r.color.r,
                            r.color.g, r.color.b, r.text);
        }
        bool operator()(const TextRequest& a, const TextRequest& b) const { return Tie(a) < Tie(b); }
    };

    std::unique_ptr<SdlTexture> MakeTexture(SurfacePtr surface);
    const Texture* Keep(Cached& entry);
    // The last frame the entry was drawn in, asked for or kept.
    static uint64_t LastUse(const Cached& entry);
    void Admit(size_t bytes);  // makes room for that many more bytes
    void ReportOnce(bool& flag, const std::string& line);

    SdlTextureCacheOptions _options;
    SpriteRasters _rasters;
    SdlTextRasterizer _text;
    std::map<SpriteKey, Cached, SpriteLess> _sprites;
    std::map<TextRequest, Cached, TextLess> _texts;
    uint64_t _frame = 1;
    uint64_t _sweptAt = 0;  // _frame at the last sweep
    size_t _bytes = 0, _peakBytes = 0, _evictions = 0, _textRasters = 0;
    bool _reportedTooLarge = false;
};

}  // namespace flasko
