#pragma once
// A texture of the SDL render device: the SDL texture, whether every pixel is opaque (then it is
// copied without blending), and in software the pixels of a small one, for drawing it turned
// (premultiplied).
#include <cstdint>

#include <SDL2/SDL.h>

#include "engine/RenderDevice.h"
#include "engine/SdlSurfaces.h"
#include "engine/SoftwareCopy.h"
#include "engine/SoftwareQuad.h"

namespace flasko {

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int width, int height, bool opaque, SurfacePtr pixels)
        : _texture(texture),
          _width(width),
          _height(height),
          _opaque(opaque),
          _pixels(std::move(pixels)),
          _visible(_pixels ? VisibleTexels(_pixels.get()) : SDL_Rect{0, 0, 0, 0}) {}
    ~SdlTexture() override { SDL_DestroyTexture(_texture); }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    SDL_Texture* Handle() const { return _texture; }
    bool Opaque() const { return _opaque; }
    // The pixels, when kept (premultiplied, for the turned-sprite filter); null otherwise.
    const SDL_Surface* Pixels() const { return _pixels.get(); }
    // The kept pixels' rectangle holding all that is not transparent, so a turned draw skips the rest.
    const SDL_Rect& Visible() const { return _visible; }
    // SDL's own straight-alpha pixels of a software texture (for 1:1 copies); null otherwise.
    const PixelRows& StraightPixels() const { return _straight; }
    void SetStraightPixels(const PixelRows& rows) { _straight = rows; }
    // Bytes held: the texture and any kept pixels.
    size_t Bytes() const {
        const size_t texture = static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4;
        return _pixels ? 2 * texture : texture;
    }
    // Copies over what is below when blending could change nothing: opaque, at full alpha.
    void Blend(bool blend) const {
        const SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (mode == _mode) return;
        _mode = mode;
        SDL_SetTextureBlendMode(_texture, mode);
    }

    // The cache's frame count when a draw last used it (also a draw recorded once and kept).
    uint64_t UsedFrame() const { return _usedFrame; }
    void MarkUsed(uint64_t frame) const { _usedFrame = frame; }

private:
    SDL_Texture* _texture;
    int _width, _height;
    bool _opaque;
    SurfacePtr _pixels;
    SDL_Rect _visible;
    PixelRows _straight;
    mutable SDL_BlendMode _mode = SDL_BLENDMODE_BLEND;
    mutable uint64_t _usedFrame = 0;
};

}  // namespace flasko
