/*
 * Turns a sprite's name into an ARGB surface of the requested size. Find reads the SVG or PNG on
 * first use and keeps that source in memory; Size and Rasterise both go through it, and Draw
 * produces the pixels. Large SVG results also pass through a disk folder: Rasterise tries
 * ReadCached first, and after a miss draws and calls WriteCached. Each lookup sets a mark that
 * ReleaseUnused tests and clears, so a source goes once a whole interval between two calls passes
 * without a lookup.
 */
#include "engine/SpriteRasters.h"

#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/Hash64.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SvgDocument.h"
#include "engine/TextFormat.h"

namespace flasko {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'F', 'S', 'R', '1'};
constexpr const char* kExtension = ".raster";

// Written to disk as raw bytes ahead of the pixel rows. The reserved field puts pixelHash at
// offset 16, its natural alignment, so the fields fill 24 bytes (4 + 4 + 4 + 4 + 8) with no
// padding.
struct CacheHeader {
    char magic[4];
    uint32_t width, height;
    uint32_t reserved;
    uint64_t pixelHash;
};
static_assert(sizeof(CacheHeader) == 24);

// The name becomes part of a file name, so a slash or dot rules it out. Such a sprite still draws,
// but bypasses the disk cache.
bool SafeName(std::string_view name) {
    if (name.empty() || name.size() > 80) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// Hashes row by row, width * 4 bytes each, because the pitch may be larger and the bytes after a
// row are not part of the image. Each row's hash seeds the next, and the size seeds the first.
uint64_t PixelHash(const SDL_Surface& s) {
    uint64_t h = HashMix(s.w, s.h);
    for (int y = 0; y < s.h; ++y)
        h = HashBytes(static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(y) * s.pitch,
                      static_cast<size_t>(s.w) * 4, h);
    return h;
}

}  // namespace

SpriteRasters::SpriteRasters(fs::path diskCache) : _diskCache(std::move(diskCache)) {}

// An SVG wins over a PNG of the same name. Missing sprites are stored too, so the files are not
// searched, nor the message logged, at every lookup. The reference lasts until ReleaseUnused
// erases the entry.
SpriteRasters::Source& SpriteRasters::Find(std::string_view name) {
    auto it = _sources.find(name);
    if (it == _sources.end()) {
        Source source;
        const std::string base = "sprites/" + std::string(name);
        if (auto svg = Resources::ReadFile(base + ".svg")) {
            source.kind = Source::Kind::Svg;
            source.svg = std::move(*svg);
            source.contentHash = HashBytes(source.svg.data(), source.svg.size());
            // The size must be stated so sprites rasterise at exact pixel sizes and lay out alike.
            source.size = SvgDocument::IntrinsicSize(source.svg);
            if (!source.size) {
                Log::Error(
                    Format("Render: sprite {0}.svg has no <svg> root with a width/height or viewBox", base));
                source.kind = Source::Kind::Missing;
            }
        } else if (auto png = Resources::ReadFile(base + ".png")) {
            // The stream reads png's bytes in place, so they must outlive the load; the 1 makes
            // SDL_image close the stream.
            SDL_RWops* rw = SDL_RWFromConstMem(png->data(), static_cast<int>(png->size()));
            source.png = ToArgb(SurfacePtr(IMG_LoadTyped_RW(rw, 1, "PNG")));
            if (source.png) {
                BleedTransparentEdges(source.png.get());
                source.kind = Source::Kind::Png;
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
    it->second.used = true;
    return it->second;
}

std::optional<Vec2> SpriteRasters::Size(std::string_view name) {
    const Source& source = Find(name);
    if (source.kind == Source::Kind::Missing) return std::nullopt;
    return source.size;
}

SurfacePtr SpriteRasters::Rasterise(std::string_view name, int width, int height) {
    Source& source = Find(name);
    if (source.kind == Source::Kind::Missing || width < 1 || height < 1) return nullptr;
    // Only SVGs of at least kDiskCachePixels pixels go to disk. The product is taken in long long
    // so large sizes cannot overflow an int.
    const bool onDisk = !_diskCache.empty() && source.kind == Source::Kind::Svg &&
                        static_cast<long long>(width) * height >= kDiskCachePixels && SafeName(name);
    fs::path file;
    if (onDisk) {
        file = CachePath(name, source, width, height);
        if (SurfacePtr cached = ReadCached(file, width, height)) {
            ++_diskReads;
            return cached;
        }
    }
    SurfacePtr surface = Draw(source, name, width, height);
    // Counts surfaces really drawn; a disk hit returned above and counts in _diskReads instead.
    if (surface) ++_rasterised;
    if (surface && onDisk) WriteCached(file, *surface);
    return surface;
}

SurfacePtr SpriteRasters::Draw(const Source& source, std::string_view name, int width, int height) {
    if (source.kind == Source::Kind::Png) {
        if (width == source.png->w && height == source.png->h) {
            // The caller owns what it gets, so it receives a copy and the kept source stays
            // untouched.
            return SurfacePtr(SDL_DuplicateSurface(source.png.get()));
        }
        SurfacePtr scaled = CreateArgbSurface(width, height);
        if (scaled && SDL_SoftStretchLinear(source.png.get(), nullptr, scaled.get(), nullptr) != 0)
            scaled.reset();
        return scaled;
    }
    // Rasterise at exactly the requested size (stretching as an image rect does).
    const auto resized = SvgDocument::Resized(source.svg, width, height);
    // Text refers to either string without copying; both outlive the stream that reads from it.
    const std::string& text = resized ? *resized : source.svg;
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SurfacePtr surface = ToArgb(SurfacePtr(IMG_LoadSizedSVG_RW(rw, width, height)));
    // IMG_LoadSizedSVG_RW leaves the stream open, unlike the PNG load above.
    SDL_RWclose(rw);
    if (!surface)
        Log::Error(Format("Render: sprite {0} did not rasterise: {1}", name, std::string(IMG_GetError())));
    return surface;
}

void SpriteRasters::ReleaseUnused() {
    for (auto it = _sources.begin(); it != _sources.end();) {
        if (!it->second.used) {
            it = _sources.erase(it);
        } else {
            // Clearing the mark gives the source until the next call to be looked up again.
            it->second.used = false;
            ++it;
        }
    }
}

// --- the disk cache ---

fs::path SpriteRasters::CachePath(std::string_view name, const Source& source, int width, int height) const {
    static constexpr char hex[] = "0123456789abcdef";
    std::string key(16, '0');
    // Highest four bits first: i = 0 shifts by 60, i = 15 by 0. Leading zeros stay, so the key is
    // always 16 digits.
    for (int i = 0; i < 16; ++i)
        key[static_cast<size_t>(i)] = hex[(source.contentHash >> (60 - 4 * i)) & 0xF];
    // For example board_640x480_ followed by the key and .raster. An edited SVG hashes
    // differently, so its old raster is no longer found.
    return _diskCache / Format("{0}_{1}x{2}_{3}{4}", name, width, height, key, kExtension);
}

// Null means a miss for whatever reason; Rasterise then draws the sprite and writes the file anew.
SurfacePtr SpriteRasters::ReadCached(const fs::path& file, int width, int height) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    CacheHeader header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return nullptr;
    if (std::memcmp(header.magic, kMagic, 4) != 0 || header.width != static_cast<uint32_t>(width) ||
        header.height != static_cast<uint32_t>(height))
        return nullptr;
    SurfacePtr surface = CreateArgbSurface(width, height);
    if (!surface) return nullptr;
    const auto row = static_cast<std::streamsize>(width) * 4;
    for (int y = 0; y < height; ++y) {
        if (!in.read(static_cast<char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch, row))
            return nullptr;
    }
    // Bytes left after the last row mean the file is longer than its header says, so it is refused
    // even if the hash would match.
    if (in.peek() != std::char_traits<char>::eof() || PixelHash(*surface) != header.pixelHash) {
        Log::Warning("Render: the cached raster " + file.filename().string() + " is damaged; drawn again");
        return nullptr;
    }
    return surface;
}

// Writes to a temporary file and renames it when complete, so a reader never finds a half-written
// raster under the final name. The process id keeps two running copies from sharing a temporary
// file.
void SpriteRasters::WriteCached(const fs::path& file, const SDL_Surface& surface) {
    std::error_code ec;
    fs::create_directories(_diskCache, ec);
    const fs::path temp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        CacheHeader header{};
        std::memcpy(header.magic, kMagic, 4);
        header.width = static_cast<uint32_t>(surface.w);
        header.height = static_cast<uint32_t>(surface.h);
        header.pixelHash = PixelHash(surface);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        for (int y = 0; y < surface.h && out; ++y)
            out.write(static_cast<const char*>(surface.pixels) + static_cast<size_t>(y) * surface.pitch,
                      static_cast<std::streamsize>(surface.w) * 4);
        // A failed open or write leaves the stream failed, so this one check covers them all. The
        // block then closes the file before the rename.
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        if (!_diskWarned) {
            _diskWarned = true;
            Log::Warning("Render: large sprites cannot be kept in " + _diskCache.string() +
                         "; drawn each start");
        }
        return;
    }
    // Keep the folder small: sizes a window passed through on its way do not pile up.
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (const auto& entry : fs::directory_iterator(_diskCache, ec)) {
        // Temporary files end in .tmp and a process id, so they are neither counted nor deleted
        // here.
        if (entry.path().extension() == kExtension)
            files.emplace_back(entry.last_write_time(ec), entry.path());
    }
    if (files.size() <= kDiskCacheFiles) return;
    std::sort(files.begin(), files.end());
    // Sorted oldest first by write time; reading does not renew a file. With two files over the
    // limit, i takes 0 and 1 and the two oldest go.
    for (size_t i = 0; i + kDiskCacheFiles < files.size(); ++i)
        fs::remove(files[i].second, ec);
}

}  // namespace flasko
