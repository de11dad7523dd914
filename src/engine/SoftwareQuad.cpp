#include "engine/SoftwareQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace flasko {

namespace {

constexpr int kFractionBits = 6;  // sub-texel steps of the filter
constexpr int kOne = 1 << kFractionBits;

// The pixel indices x whose centres map inside (lo, hi) along a coordinate that starts at `start`
// (pixel 0) and grows by `step` per pixel; empty when first > last.
void Span(float start, float step, float lo, float hi, int& first, int& last) {
    if (std::fabs(step) < 1e-9f) {
        if (start <= lo || start >= hi) {
            first = 1;
            last = 0;
        }
        return;
    }
    float a = (lo - start) / step, b = (hi - start) / step;
    if (a > b) std::swap(a, b);
    first = std::max(first, static_cast<int>(std::floor(a)));
    last = std::min(last, static_cast<int>(std::ceil(b)));
}

}  // namespace

void DrawTexturedParallelogram(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* texture,
                               Vec2 origin, Vec2 across, Vec2 down, Color tint) {
    const float det = across.x * down.y - down.x * across.y;
    if (std::fabs(det) < 1e-6f || texture->w <= 0 || texture->h <= 0) return;
    const int tw = texture->w, th = texture->h;
    // Texel coordinates (texel centres at whole numbers) of the centre of pixel (x, y).
    const float uxStep = down.y / det * static_cast<float>(tw),
                uyStep = -down.x / det * static_cast<float>(tw);
    const float vxStep = -across.y / det * static_cast<float>(th),
                vyStep = across.x / det * static_cast<float>(th);
    const float u0 = (0.5f - origin.x) * uxStep + (0.5f - origin.y) * uyStep - 0.5f;
    const float v0 = (0.5f - origin.x) * vxStep + (0.5f - origin.y) * vyStep - 0.5f;

    const float xs[4] = {origin.x, origin.x + across.x, origin.x + down.x, origin.x + across.x + down.x};
    const float ys[4] = {origin.y, origin.y + across.y, origin.y + down.y, origin.y + across.y + down.y};
    int x0 = static_cast<int>(std::floor(*std::min_element(xs, xs + 4))) - 1;
    int x1 = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) + 1;
    int y0 = static_cast<int>(std::floor(*std::min_element(ys, ys + 4))) - 1;
    int y1 = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) + 1;
    x0 = std::max({x0, clip.x, 0});
    y0 = std::max({y0, clip.y, 0});
    x1 = std::min({x1, clip.x + clip.w - 1, target->w - 1});
    y1 = std::min({y1, clip.y + clip.h - 1, target->h - 1});
    if (x0 > x1 || y0 > y1) return;

    // Tint and alpha folded into one factor per channel on the filtered, premultiplied colour.
    const float ta = std::clamp(tint.a, 0.0f, 1.0f);
    const float scale = 1.0f / (static_cast<float>(kOne * kOne) * 255.0f);
    const float kr = std::clamp(tint.r, 0.0f, 1.0f) * ta * scale,
                kg = std::clamp(tint.g, 0.0f, 1.0f) * ta * scale,
                kb = std::clamp(tint.b, 0.0f, 1.0f) * ta * scale;
    const float ka = ta * scale;

    const bool lockTarget = SDL_MUSTLOCK(target);
    if (lockTarget && SDL_LockSurface(target) != 0) return;
    const auto* texels = static_cast<const uint8_t*>(texture->pixels);
    const int pitch = texture->pitch;
    auto fetch = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= tw || y >= th) return 0;
        return reinterpret_cast<const uint32_t*>(texels + y * pitch)[x];
    };
    // Texel coordinates in 16.16 fixed point, offset by one texel so they stay positive.
    constexpr float kFixed = 65536.0f;
    const auto uStep = static_cast<int32_t>(std::lround(uxStep * kFixed));
    const auto vStep = static_cast<int32_t>(std::lround(vxStep * kFixed));
    for (int y = y0; y <= y1; ++y) {
        const float uRow = u0 + static_cast<float>(y) * uyStep, vRow = v0 + static_cast<float>(y) * vyStep;
        int first = x0, last = x1;
        Span(uRow, uxStep, -1.0f, static_cast<float>(tw), first, last);
        Span(vRow, vxStep, -1.0f, static_cast<float>(th), first, last);
        if (first > last) continue;
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch);
        // From the row's start at pixel 0, so a pixel's texel does not depend on where a clip begins.
        const int64_t uBase = std::llround((static_cast<double>(uRow) + 1.0) * kFixed);
        const int64_t vBase = std::llround((static_cast<double>(vRow) + 1.0) * kFixed);
        int64_t u = uBase + int64_t{first} * uStep, v = vBase + int64_t{first} * vStep;
        for (int x = first; x <= last; ++x, u += uStep, v += vStep) {
            if (u < 0 || v < 0) continue;
            const int iu = static_cast<int>(u >> 16) - 1, iv = static_cast<int>(v >> 16) - 1;
            uint32_t t00, t10, t01, t11;
            if (iu >= 0 && iv >= 0 && iu + 1 < tw && iv + 1 < th) {
                const auto* row0 = reinterpret_cast<const uint32_t*>(texels + iv * pitch) + iu;
                const auto* row1 = reinterpret_cast<const uint32_t*>(texels + (iv + 1) * pitch) + iu;
                t00 = row0[0];
                t10 = row0[1];
                t01 = row1[0];
                t11 = row1[1];
            } else {
                t00 = fetch(iu, iv);
                t10 = fetch(iu + 1, iv);
                t01 = fetch(iu, iv + 1);
                t11 = fetch(iu + 1, iv + 1);
            }
            if (((t00 | t10 | t01 | t11) >> 24) == 0) continue;
            const auto fx = static_cast<uint32_t>(u >> (16 - kFractionBits)) & (kOne - 1);
            const auto fy = static_cast<uint32_t>(v >> (16 - kFractionBits)) & (kOne - 1);
            const uint32_t w00 = (kOne - fx) * (kOne - fy), w10 = fx * (kOne - fy), w01 = (kOne - fx) * fy,
                           w11 = fx * fy;
            // Weighted by alpha as well, so transparent texels lend no colour.
            const uint32_t a00 = w00 * (t00 >> 24), a10 = w10 * (t10 >> 24), a01 = w01 * (t01 >> 24),
                           a11 = w11 * (t11 >> 24);
            const uint32_t alpha = a00 + a10 + a01 + a11;
            if (alpha == 0) continue;
            auto channel = [&](int shift) {
                return a00 * ((t00 >> shift) & 0xFF) + a10 * ((t10 >> shift) & 0xFF) +
                       a01 * ((t01 >> shift) & 0xFF) + a11 * ((t11 >> shift) & 0xFF);
            };
            const float sa = static_cast<float>(alpha) * ka;  // 0..1
            const float keep = 1.0f - sa;
            const uint32_t d = out[x];
            auto mix = [&](float premultiplied, int shift) {
                const float value = premultiplied + static_cast<float>((d >> shift) & 0xFF) * keep;
                return static_cast<uint32_t>(std::min(255.0f, value + 0.5f)) << shift;
            };
            const float da = static_cast<float>(d >> 24);
            out[x] = mix(static_cast<float>(channel(16)) * kr, 16) |
                     mix(static_cast<float>(channel(8)) * kg, 8) |
                     mix(static_cast<float>(channel(0)) * kb, 0) |
                     (static_cast<uint32_t>(std::min(255.0f, sa * 255.0f + da * keep + 0.5f)) << 24);
        }
    }
    if (lockTarget) SDL_UnlockSurface(target);
}

}  // namespace flasko
