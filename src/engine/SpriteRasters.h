#pragma once
// The packaged sprites as pixels: each one's SVG (or PNG) read once and rasterised at any pixel
// size. A large raster is costly (a full-screen gradient takes a tenth of a second), so those are
// also kept on disk between runs, keyed by the sprite, the size and the file's content: a later
// start reads them back instead. A cached file that does not hold exactly what its header says is
// ignored and made again.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/SdlSurfaces.h"

namespace flasko {

class SpriteRasters {
public:
    // Rasters of at least this many pixels go to the disk cache.
    static constexpr long long kDiskCachePixels = 512 * 512;
    static constexpr size_t kDiskCacheFiles = 24;  // the oldest go beyond this

    // An empty folder keeps nothing on disk.
    explicit SpriteRasters(std::filesystem::path diskCache = {});

    // The sprite's own size (SVG width and height or viewBox, PNG pixels); nullopt when missing.
    std::optional<Vec2> Size(std::string_view name);
    // ARGB pixels with straight alpha at exactly width x height; null when missing or failed.
    SurfacePtr Rasterise(std::string_view name, int width, int height);
    // Forgets sources not used since the previous call.
    void ReleaseUnused();

    size_t Rasterised() const { return _rasterised; }   // rasters made (not read from disk)
    size_t ReadFromDisk() const { return _diskReads; }  // rasters read back from the disk cache

private:
    struct Source {
        enum class Kind { Missing, Svg, Png } kind = Kind::Missing;
        std::string svg;
        SurfacePtr png;
        std::optional<Vec2> size;
        uint64_t contentHash = 0;
        bool used = true;
    };
    Source& Find(std::string_view name);
    SurfacePtr Draw(const Source& source, std::string_view name, int width, int height);
    std::filesystem::path CachePath(std::string_view name, const Source& source, int width, int height) const;
    SurfacePtr ReadCached(const std::filesystem::path& file, int width, int height);
    void WriteCached(const std::filesystem::path& file, const SDL_Surface& surface);

    std::filesystem::path _diskCache;
    std::map<std::string, Source, std::less<>> _sources;
    size_t _rasterised = 0, _diskReads = 0;
    bool _diskWarned = false;
};

}  // namespace flasko
