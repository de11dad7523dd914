/*
 * Turns sprites and texts into SDL textures on first request and hands back the stored one
 * afterwards. Sprite and Text look in their map; on a miss they rasterise, make room with Admit,
 * wrap the surface with MakeTexture, add the result to _bytes and return through Keep, which
 * stamps the entry with _frame. Admit evicts by those stamps but leaves the emptied entry in its
 * map, while ReleaseUnused erases whole entries. EndFrame has to come between frames, because
 * Admit does not evict what carries the current frame's stamp.
 */
#include "engine/SdlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/SoftwareQuad.h"
#include "engine/TextFormat.h"

namespace flasko {

SdlTextureCache::SdlTextureCache(const SdlTextureCacheOptions& options)
    : _options(options), _rasters(options.diskCache) {}

SdlTextureCache::~SdlTextureCache() = default;

std::unique_ptr<SdlTexture> SdlTextureCache::MakeTexture(SurfacePtr surface) {
    if (!surface) return nullptr;
    const int w = surface->w, h = surface->h;
    PixelRows straight;
    SDL_Texture* texture = _options.readablePixels
                               ? StreamingTexture(*surface, straight)
                               : SDL_CreateTextureFromSurface(_options.renderer, surface.get());
    if (!texture) {
        Log::Error(Format("Render: cannot make a texture: {0}", std::string(SDL_GetError())));
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Read while surface still owns the pixels: the move below leaves it null, which is also why w
    // and h were taken at the start.
    const bool opaque = AllOpaque(surface.get());
    SurfacePtr pixels;
    // 512 x 512 and 1024 x 256 are just within the limit, 513 x 512 is not. The product is widened
    // first so that large sides cannot overflow an int.
    if (_options.keepPixels && static_cast<long long>(w) * h <= kKeptPixelsLimit) {
        // Done in place, so it must follow the making of the texture, which holds its own copy
        // with straight alpha.
        PremultiplyPixels(surface.get());  // the turned-sprite filter takes them so
        pixels = std::move(surface);
    }
    auto made = std::make_unique<SdlTexture>(texture, w, h, opaque, std::move(pixels));
    made->SetStraightPixels(straight);
    return made;
}

// SDL's software textures are surfaces; a streaming one's lock hands out those very pixels, and
// they stay where they are for the texture's life.
SDL_Texture* SdlTextureCache::StreamingTexture(const SDL_Surface& surface, PixelRows& straight) {
    SDL_Texture* texture = SDL_CreateTexture(_options.renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, surface.w, surface.h);
    if (!texture) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    // Row by row, because the two pitches may differ. The bytes go over unconverted, so the
    // surface must already hold 4-byte ARGB8888 pixels.
    for (int y = 0; y < surface.h; ++y)
        std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                    static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch,
                    static_cast<size_t>(surface.w) * 4);
    SDL_UnlockTexture(texture);
    straight = {static_cast<const uint8_t*>(pixels), pitch, surface.w, surface.h};
    return texture;
}

// Clearing swept spares the entry at the next sweep. A failed entry is stamped too and gives null.
const Texture* SdlTextureCache::Keep(Cached& entry) {
    entry.lastFrame = _frame;
    entry.swept = false;
    if (entry.texture) entry.texture->MarkUsed(_frame);
    return entry.texture.get();
}

// Stamps the texture alone, as its entry is not at hand; LastUse and ReleaseUnused therefore read
// UsedFrame as well. The cast relies on the texture being one of this cache's.
void SdlTextureCache::Keep(const Texture* texture) const {
    if (texture) static_cast<const SdlTexture*>(texture)->MarkUsed(_frame);
}

uint64_t SdlTextureCache::LastUse(const Cached& entry) {
    return entry.texture ? std::max(entry.lastFrame, entry.texture->UsedFrame()) : entry.lastFrame;
}

// The caller adds the bytes to _bytes itself once the texture exists. With a budget of 1000, 900
// held and 300 asked for, textures go one at a time until 700 or less are held.
void SdlTextureCache::Admit(size_t bytes) {
    // Least recently drawn first; what the frame being made has drawn stays.
    while (_bytes + bytes > _options.budgetBytes) {
        Cached* oldest = nullptr;
        auto consider = [&](auto& cache) {
            for (auto& [key, entry] : cache)
                if (entry.texture && LastUse(entry) < _frame &&
                    (!oldest || LastUse(entry) < LastUse(*oldest)))
                    oldest = &entry;
        };
        consider(_sprites);
        consider(_texts);
        if (!oldest) return;  // everything is in use: the frame needs more than the budget
        _bytes -= oldest->texture->Bytes();
        // The entry stays with failed unset, so the next request for it misses on the texture and
        // draws it anew.
        oldest->texture.reset();
        ++_evictions;
    }
}

const Texture* SdlTextureCache::Sprite(std::string_view name, int pixelWidth, int pixelHeight) {
    // The key is the size as requested, not as worked out below: 0 x 0 and the same sprite's own
    // size in numbers are two entries. The view key spares building a string for a lookup.
    auto it = _sprites.find(SpriteKeyView{name, pixelWidth, pixelHeight});
    if (it != _sprites.end() && (it->second.texture || it->second.failed)) return Keep(it->second);
    // A name without a size gets no entry, so it is looked up again at the next request.
    const auto own = _rasters.Size(name);
    if (!own) return nullptr;
    // A side of 0 or less means the sprite's own size (keeping its aspect when the other is set).
    int w = pixelWidth, h = pixelHeight;
    if (w <= 0 && h <= 0) {
        w = static_cast<int>(std::lround(own->x));
        h = static_cast<int>(std::lround(own->y));
    } else if (w <= 0) {
        // For a sprite of 200 x 100 asked for with height 50, the width is 50 * 200 / 100 = 100.
        w = static_cast<int>(std::lround(h * own->x / own->y));
    } else if (h <= 0) {
        h = static_cast<int>(std::lround(w * own->y / own->x));
    }
    // Rounding can reach 0: a 400 x 1 sprite at width 100 would be 0.25 high, and is made 1 pixel
    // high.
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (it == _sprites.end())
        it = _sprites.emplace(SpriteKey{std::string(name), pixelWidth, pixelHeight}, Cached{}).first;
    // This reference outlives the call to Admit, which resets textures but erases no map entry.
    Cached& entry = it->second;
    if (w > _options.maxTextureSide || h > _options.maxTextureSide) {
        ReportOnce(_reportedTooLarge, Format("Render: sprite {0} at {1} x {2} exceeds the texture limit {3}",
                                             name, w, h, _options.maxTextureSide));
        // Later requests stop at the lookup and return null, until the entry goes unrequested long
        // enough for a sweep to erase it.
        entry.failed = true;
        return Keep(entry);
    }
    Admit(static_cast<size_t>(w) * h * 4);
    entry.texture = MakeTexture(_rasters.Rasterise(name, w, h));
    entry.failed = !entry.texture;
    if (entry.texture) {
        // Whatever drops a texture must take the same Bytes() off again, as Admit and
        // ReleaseUnused do.
        _bytes += entry.texture->Bytes();
        _peakBytes = std::max(_peakBytes, _bytes);
    }
    return Keep(entry);
}

const Texture* SdlTextureCache::Text(const TextRequest& request) {
    if (request.text.empty()) return nullptr;
    auto it = _texts.find(request);
    if (it != _texts.end() && (it->second.texture || it->second.failed)) return Keep(it->second);
    if (it == _texts.end()) it = _texts.emplace(request, Cached{}).first;
    Cached& entry = it->second;
    // Unlike a sprite's, a text's size is known only from the finished surface, so room is made
    // after rendering.
    SurfacePtr surface = _text.Render(request);
    ++_textRasters;
    if (surface) Admit(static_cast<size_t>(surface->w) * surface->h * 4);
    entry.texture = MakeTexture(std::move(surface));
    entry.failed = !entry.texture;
    if (entry.texture) {
        _bytes += entry.texture->Bytes();
        _peakBytes = std::max(_peakBytes, _bytes);
    }
    return Keep(entry);
}

// An entry goes at the second sweep in a row that finds it unused: the first sets swept, and Keep
// clears it if the entry is requested in between.
void SdlTextureCache::ReleaseUnused() {
    auto sweep = [this](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            // Catches textures kept by pointer, which leaves swept set. After a sweep at frame 12,
            // one marked in frame 15 survives the next sweep, since 15 >= 12.
            const bool kept = it->second.texture && it->second.texture->UsedFrame() >= _sweptAt;
            if (it->second.swept && !kept) {
                if (it->second.texture) _bytes -= it->second.texture->Bytes();
                it = cache.erase(it);
            } else {
                it->second.swept = true;
                ++it;
            }
        }
    };
    sweep(_sprites);
    sweep(_texts);
    // Set after both maps are done, as the test above compares with the frame of the previous
    // sweep.
    _sweptAt = _frame;
    _rasters.ReleaseUnused();
    _text.ReleaseUnusedFonts();
}

RenderCacheStats SdlTextureCache::Stats() const {
    RenderCacheStats s;
    s.spriteRasters = _rasters.Rasterised();
    s.spriteDiskReads = _rasters.ReadFromDisk();
    s.textRasters = _textRasters;
    s.textureBytes = _bytes;
    s.peakTextureBytes = _peakBytes;
    s.evictions = _evictions;
    return s;
}

void SdlTextureCache::ReportOnce(bool& flag, const std::string& line) {
    if (flag) return;
    flag = true;
    Log::Error(line);
}

}  // namespace flasko
