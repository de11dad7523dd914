/*
 * Draws unscaled 32-bit pixels into an SDL surface by copying, blending or tinting them.
 * CopyPixels, BlendPixels and ModulatePixels share EachRow, which cuts the source to the visible
 * part with Overlap and passes it on one row at a time. With SSE2 the blending and tinting rows
 * take four pixels at once and leave the rest to the scalar rows, so both must round alike. The
 * draws do not check the pixel format themselves; CopiesInto is the test to make beforehand.
 */
#include "engine/SoftwareCopy.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace flasko {

namespace {

bool g_scalar = false;

// Where the placed source meets the clip and the target: the first target pixel and its size.
bool Overlap(const SDL_Surface* target, const SDL_Rect& clip, const PixelRows& source, SDL_Point place,
             SDL_Rect& out) {
    // A source 100 wide at x = -10 with a clip from 0 to 50 gives x0 = 0 and x1 = 50; EachRow then
    // starts reading at source column 0 - (-10) = 10.
    const int x0 = std::max({place.x, clip.x, 0}), y0 = std::max({place.y, clip.y, 0});
    const int x1 = std::min({place.x + source.width, clip.x + clip.w, target->w});
    const int y1 = std::min({place.y + source.height, clip.y + clip.h, target->h});
    if (x0 >= x1 || y0 >= y1) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

template <typename Row>
void EachRow(SDL_Surface* target, const SDL_Rect& clip, const PixelRows& source, SDL_Point place, Row row) {
    SDL_Rect r{};
    if (!source.pixels || !Overlap(target, clip, source, place, r)) return;
    const bool lock = SDL_MUSTLOCK(target);
    // The pixel pointer is read after locking, since SDL may set it only then. If the lock fails,
    // nothing is drawn.
    if (lock && SDL_LockSurface(target) != 0) return;
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                static_cast<ptrdiff_t>(y) * target->pitch) +
                    r.x;
        const auto* in = reinterpret_cast<const uint32_t*>(
                             source.pixels + static_cast<ptrdiff_t>(y - place.y) * source.pitch) +
                         (r.x - place.x);
        row(in, out, r.w);
    }
    if (lock) SDL_UnlockSurface(target);
}

void BlendRowScalar(const uint32_t* in, uint32_t* out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = software_copy::BlendOne(in[i], out[i]);
}

#if defined(__SSE2__)
void BlendRow(const uint32_t* in, uint32_t* out, int n) {
    const __m128i zero = _mm_setzero_si128();
    // The arguments run from the highest lane down, so 0xFF lands in lanes 3 and 7, the alphas of
    // two widened pixels.
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i inverse = _mm_set1_epi16(0xFF);
    const __m128i full = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i alpha = _mm_and_si128(s, full);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        // Four fully clear pixels leave the frame as it is, so neither a load nor a store is
        // needed.
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        const __m128i opaque = _mm_cmpeq_epi32(alpha, full);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        auto half = [&](__m128i s16, __m128i d16) {
            // Spreads lane 3 of each pixel, its alpha, over all four of its lanes.
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            // Or-ing in 0xFF makes the alpha channel's own factor 255 whatever a is. The xor below
            // gives 255 - a, as a is at most 255.
            const __m128i forSource = _mm_or_si128(a, alphaLanes);
            const __m128i forFrame = _mm_xor_si128(a, inverse);
            // Products reach at most 255 * 255 = 65025, which fits an unsigned 16-bit lane, hence
            // the logical shift. The two halves are shifted separately, as in BlendOne; shifting
            // their sum could give one more.
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, forSource), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(d16, forFrame), 8));
        };
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        __m128i blended = _mm_packus_epi16(lo, hi);
        // Opaque and clear pixels bypass the formula, matching BlendOne's early returns: at a =
        // 255 it would turn a source value of 255 into 254.
        blended = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
        blended = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blended);
    }
    // The last 0 to 3 pixels, or the whole of a row shorter than four.
    BlendRowScalar(in + i, out + i, n - i);
}
#else
void BlendRow(const uint32_t* in, uint32_t* out, int n) {
    BlendRowScalar(in, out, n);
}
#endif

void ModulateRowScalar(const uint32_t* in, uint32_t* out, int n, const uint8_t tint[4], bool blend) {
    for (int i = 0; i < n; ++i)
        out[i] = software_copy::ModulateOne(in[i], out[i], tint, blend);
}

#if defined(__SSE2__)
// x / 255 for every 16-bit x, as a multiply and shifts.
__m128i Div255(__m128i x) {
    // The high half of the product and the shift by 7 make x * 32897 >> 23. For 65025 that gives
    // 255 and for 65024 it gives 254, as truncating division does.
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

void ModulateRow(const uint32_t* in, uint32_t* out, int n, const uint8_t tint[4], bool blend) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i tints =
        _mm_set_epi16(tint[3], tint[2], tint[1], tint[0], tint[3], tint[2], tint[1], tint[0]);
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(0xFF);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        auto half = [&](__m128i s16, __m128i d16) {
            // The tint comes first, so the weight taken from lane 3 below is the alpha already
            // tinted.
            const __m128i tinted = Div255(_mm_mullo_epi16(s16, tints));
            if (!blend) return tinted;
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, 0xFF), 0xFF);
            const __m128i weighted = Div255(_mm_mullo_epi16(tinted, _mm_or_si128(a, alphaLanes)));
            return _mm_add_epi16(weighted, Div255(_mm_mullo_epi16(d16, _mm_xor_si128(a, full))));
        };
        // Without blending the frame's old pixels have no effect, so they are not read.
        const __m128i d = blend ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i)) : zero;
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    ModulateRowScalar(in + i, out + i, n - i, tint, blend);
}
#else
void ModulateRow(const uint32_t* in, uint32_t* out, int n, const uint8_t tint[4], bool blend) {
    ModulateRowScalar(in, out, n, tint, blend);
}
#endif

}  // namespace

uint32_t software_copy::ModulateOne(uint32_t source, uint32_t frame, const uint8_t tint[4], bool blend) {
    uint32_t s[4], d[4];
    for (int c = 0; c < 4; ++c) {
        // A channel of 200 tinted by 128 becomes 25600 / 255 = 100, rounded down.
        s[c] = ((source >> (8 * c)) & 0xFFu) * tint[c] / 255;
        d[c] = (frame >> (8 * c)) & 0xFFu;
    }
    if (blend) {
        const uint32_t a = s[3];
        // Each division truncates by itself and the two must not be merged: with s = 100, a = 128
        // and d = 100 this gives 50 + 49 = 99, where one division of the sum gives 100. The alpha
        // is worked out apart, as it is not weighted by itself.
        for (int c = 0; c < 3; ++c)
            s[c] = s[c] * a / 255 + (255 - a) * d[c] / 255;
        s[3] = a + (255 - a) * d[3] / 255;
    }
    return s[0] | (s[1] << 8) | (s[2] << 16) | (s[3] << 24);
}

uint32_t software_copy::BlendOne(uint32_t source, uint32_t frame) {
    const uint32_t a = source >> 24;
    // Needed for exact results, not just speed: at a = 0 the formula below would turn a frame
    // value of 100 into 100 * 255 >> 8 = 99.
    if (a == 0) return frame;
    if (a == 255) return source;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = (source >> shift) & 0xFFu, d = (frame >> shift) & 0xFFu;
        // With s = 200, a = 128 and d = 100 a colour channel becomes 100 + 49 = 149. Alpha takes
        // 255 as its source factor, so it is not multiplied by itself.
        const uint32_t forSource = shift == 24 ? 255u : a;
        out |= std::min(255u, ((s * forSource) >> 8) + ((d * (255u - a)) >> 8)) << shift;
    }
    return out;
}

void software_copy::UseScalar(bool scalar) {
    g_scalar = scalar;
}

bool CopiesInto(const SDL_Surface* target) {
    // A null target gives false. The alpha mask is left out of the test, so frames with and
    // without alpha both pass.
    const SDL_PixelFormat* f = target ? target->format : nullptr;
    return f && f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
           f->Bmask == 0x000000FFu;
}

void CopyPixels(SDL_Surface* target, const SDL_Rect& clip, const PixelRows& source, SDL_Point place) {
    if (target->format->Amask == 0) {
        // SDL converts into a frame without alpha, leaving its spare byte zero.
        EachRow(target, clip, source, place, [](const uint32_t* in, uint32_t* out, int n) {
            for (int i = 0; i < n; ++i)
                out[i] = in[i] & 0x00FFFFFFu;
        });
        return;
    }
    // Here the fourth byte is real alpha, so whole pixels are copied and the source's alpha
    // replaces the frame's.
    EachRow(target, clip, source, place, [](const uint32_t* in, uint32_t* out, int n) {
        std::memcpy(out, in, static_cast<size_t>(n) * 4);
    });
}

void ModulatePixels(SDL_Surface* target, const SDL_Rect& clip, const PixelRows& source, SDL_Point place,
                    const uint8_t tint[4], bool blend) {
    EachRow(target, clip, source, place, [&](const uint32_t* in, uint32_t* out, int n) {
        if (g_scalar) {
            ModulateRowScalar(in, out, n, tint, blend);
        } else {
            ModulateRow(in, out, n, tint, blend);
        }
    });
}

void BlendPixels(SDL_Surface* target, const SDL_Rect& clip, const PixelRows& source, SDL_Point place) {
    // The row function is picked once for the whole draw; both forms share one signature so that
    // either can be passed to EachRow.
    EachRow(target, clip, source, place, g_scalar ? BlendRowScalar : BlendRow);
}

}  // namespace flasko
