/*
 * Draws a texture as a parallelogram into a 32-bit software frame, with bilinear sampling, a tint
 * and premultiplied "over" blending. The shape is inverted once into a linear map from pixels to
 * texels, and each row is then solved for the run of pixels that reaches visible texels. The run's
 * middle goes to a span loop for the chosen instruction set, while pixels at its ends are blended
 * singly with bounds-checked reads. The chosen path is shared state that a draw reads once.
 * Textures must be premultiplied before they are drawn, and before their visible box is measured,
 * because both steps take a zero word to mean clear.
 */
#include "engine/SoftwareQuad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/SoftwareQuadSpans.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace flasko {

namespace software_quad {

namespace {

// One texel in the 16-bit fixed point used for coordinates: 2.25 becomes 147456.
constexpr float kFixed = 65536.0f;

// C++ division truncates toward zero, so a negative quotient with a remainder is lowered by one:
// -7 / 4 gives -1 remainder -3, hence -2.
int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Floor division by the size of a step, which every row makes twice per step: a multiply by its
// inverse, corrected to the exact quotient, instead of a 64-bit division.
class StepDivisor {
public:
    // Keeps only the step's size; Narrow deals with its sign. A zero step is accepted here but
    // must never reach Divide, and Narrow returns before that.
    explicit StepDivisor(int64_t step) : _d(step < 0 ? -step : step), _inverse(_d ? 1.0 / double(_d) : 0) {}
    int64_t Divide(int64_t a) const {  // rounded down
        // Below this the estimate, rounded toward zero, is within two of the floor.
        constexpr int64_t kNear = int64_t{1} << 50;
        // Large values take the exact division, since the double estimate could be too far off for
        // the loops below to correct cheaply.
        if (a > kNear || a < -kNear) return FloorDiv(a, _d);
        auto q = static_cast<int64_t>(static_cast<double>(a) * _inverse);
        // Together the two loops enforce q * _d <= a < (q + 1) * _d. For a = -7 and _d = 4 the
        // estimate -1.75 truncates to -1, and as -4 > -7 it drops to -2.
        while (q * _d > a)
            --q;
        while ((q + 1) * _d <= a)
            ++q;
        return q;
    }

private:
    int64_t _d;
    double _inverse;
};

// Narrows [first, last] to the pixels x with lo <= base + x * step < hi, exactly as the loop
// steps, so no pixel outside the range is visited and none inside is missed.
void Narrow(int64_t base, int64_t step, const StepDivisor& byStep, int64_t lo, int64_t hi, int& first,
            int& last) {
    // With no step the whole row shares one coordinate, so either all of it stays or the range is
    // made empty. An empty range stays empty through a later call, because first only grows and
    // last only shrinks.
    if (step == 0) {
        if (base < lo || base >= hi) last = first - 1;
        return;
    }
    int64_t from = 0, to = 0;
    if (step > 0) {
        // The lower bound needs a ceiling, written as a negated floor. With base 10, step 4, lo 0
        // and hi 20, from is -floor(10 / 4) = -2 and to is floor(9 / 4) = 2, giving coordinates 2
        // to 18.
        from = -byStep.Divide(base - lo);
        to = byStep.Divide(hi - 1 - base);
    } else {
        // A falling coordinate meets hi first, so the two limits swap roles; the divisor still
        // holds the positive size of the step.
        from = -byStep.Divide(hi - 1 - base);
        to = byStep.Divide(base - lo);
    }
    constexpr int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // Clamped before the cast because a tiny step can put the crossing far outside the range of
    // int.
    first = std::max(first, static_cast<int>(std::clamp(from, kMin, kMax)));
    last = std::min(last, static_cast<int>(std::clamp(to, kMin, kMax)));
}

// std::llround without the library call, which every row makes twice.
int64_t RoundHalfAway(double x) {
    constexpr double kExact = 4503599627370496.0;  // 2^52: below it a double's fraction is exact
    // Written as a negated test so that NaN also goes to llround and never reaches the integer
    // cast.
    if (!(x > -kExact && x < kExact)) return std::llround(x);
    auto r = static_cast<int64_t>(x);  // toward zero
    const double rest = x - static_cast<double>(r);
    // The remainder carries the sign of x, so halves move away from zero on both sides: 2.5 gives
    // 3 and -2.5 gives -3.
    if (rest >= 0.5) ++r;
    if (rest <= -0.5) --r;
    return r;
}

// Scales a tint channel by alpha into 0..65535, to be applied as a multiply followed by a 16-bit
// shift. The colour is multiplied by alpha here because the blend expects premultiplied values;
// 0.5 at full alpha gives 32767.
uint16_t Factor(float tint, float alpha) {
    const float f = std::clamp(tint, 0.0f, 1.0f) * std::clamp(alpha, 0.0f, 1.0f);
    return static_cast<uint16_t>(f * 65535.0f);
}

#if defined(__SSE2__)
// Blends one pixel. Reads two adjacent texels from each of row0 and row1, so both pointers need
// eight readable bytes. The steps and rounding have to stay equal to BlendSampleScalar's, or the
// picture would change with the path.
uint32_t BlendSampleSse2(const uint32_t* row0, const uint32_t* row1, uint32_t fx, uint32_t fy, __m128i tint,
                         uint32_t frame) {
    const __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0)), zero);
    __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1)), zero);
    // Each channel beside its right neighbour, so one multiply-add lerps it.
    top = _mm_unpacklo_epi16(top, _mm_srli_si128(top, 8));
    bottom = _mm_unpacklo_epi16(bottom, _mm_srli_si128(bottom, 8));
    // The low half weights the left texel and the high half the right one, matching the
    // interleaved order that the multiply-add sums pairwise.
    const __m128i across = _mm_set1_epi32(static_cast<int>((fx << 16) | (kOne - fx)));
    __m128i rows = _mm_packs_epi32(_mm_madd_epi16(top, across), _mm_madd_epi16(bottom, across));
    // The packed rows hold the upper result in the low four lanes and the lower one in the high
    // four; interleaving them lets the same multiply-add lerp vertically.
    rows = _mm_unpacklo_epi16(rows, _mm_srli_si128(rows, 8));
    const __m128i down = _mm_set1_epi32(static_cast<int>((fy << 16) | (kOne - fy)));
    __m128i level = _mm_srli_epi32(_mm_madd_epi16(rows, down), kLevelShift);
    level = _mm_mulhi_epu16(_mm_packs_epi32(level, level), tint);
    // Lane 3 is the top byte of the pixel, its alpha. It is read after tinting, so the tint's
    // alpha also decides how much of the frame is kept.
    const auto coverage = static_cast<uint32_t>(_mm_extract_epi16(level, 3));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(Keep(coverage)));
    // Frame bytes are raised by 7 bits to the scale of the level, 128 units per colour step, so
    // the two can be added before the final shift.
    const __m128i below =
        _mm_slli_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(frame)), zero), 7);
    __m128i sum = _mm_add_epi16(_mm_add_epi16(level, _mm_mulhi_epu16(below, keep)),
                                _mm_set1_epi16(static_cast<short>(kLevelHalf)));
    sum = _mm_srli_epi16(sum, 7);
    // The unsigned pack saturates at 255, as std::min does in the scalar version.
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

// Two pixels side by side, each lane computed as BlendSampleSse2 computes it; a pair that reaches only
// clear texels leaves the frame as it is, which is what blending it would give.
void BlendPair(const uint32_t* a0, const uint32_t* a1, const uint32_t* b0, const uint32_t* b1,
               std::array<uint32_t, 4> fraction, __m128i tint, uint32_t* out) {
    const __m128i zero = _mm_setzero_si128();
    auto load = [](const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    const __m128i top = _mm_unpacklo_epi64(load(a0), load(b0));
    const __m128i bottom = _mm_unpacklo_epi64(load(a1), load(b1));
    // Skips only when all eight texels are zero. If just one pixel is clear, its lanes go through
    // with coverage 0 and keep 65535: a frame byte of 200 becomes 25600, then 25599, and rounds
    // back to 200.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(top, bottom), zero)) == 0xFFFF) return;
    auto weights = [](uint32_t f) { return _mm_set1_epi32(static_cast<int>((f << 16) | (kOne - f))); };
    const __m128i acrossA = weights(fraction[0]), downA = weights(fraction[1]);
    const __m128i acrossB = weights(fraction[2]), downB = weights(fraction[3]);
    auto lerpAcross = [&](__m128i texels) {
        __m128i a = _mm_unpacklo_epi8(texels, zero), b = _mm_unpackhi_epi8(texels, zero);
        a = _mm_unpacklo_epi16(a, _mm_srli_si128(a, 8));
        b = _mm_unpacklo_epi16(b, _mm_srli_si128(b, 8));
        return _mm_packs_epi32(_mm_madd_epi16(a, acrossA), _mm_madd_epi16(b, acrossB));
    };
    // Each result holds pixel a in its low four lanes and pixel b in its high four, which is why
    // the low and high unpacks below separate the pixels for their own vertical weights.
    const __m128i upper = lerpAcross(top), lower = lerpAcross(bottom);
    const __m128i levelA =
        _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(upper, lower), downA), kLevelShift);
    const __m128i levelB =
        _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(upper, lower), downB), kLevelShift);
    const __m128i level = _mm_mulhi_epu16(_mm_packs_epi32(levelA, levelB), tint);
    // Copies each pixel's alpha, lane 3 of its half, over all four of its lanes, so every channel
    // is scaled by its own pixel's coverage.
    const __m128i coverage = _mm_shufflehi_epi16(_mm_shufflelo_epi16(level, 0xFF), 0xFF);
    // The complement of coverage, widened from the level scale to 16 bits. Coverage 0 keeps 65535,
    // and 16320 (half) gives 65535 - (32640 + 127) = 32768.
    const __m128i keep = _mm_sub_epi16(
        _mm_set1_epi16(-1), _mm_add_epi16(_mm_add_epi16(coverage, coverage), _mm_srli_epi16(coverage, 7)));
    const __m128i below = _mm_slli_epi16(_mm_unpacklo_epi8(load(out), zero), 7);
    __m128i sum = _mm_add_epi16(_mm_add_epi16(level, _mm_mulhi_epu16(below, keep)),
                                _mm_set1_epi16(static_cast<short>(kLevelHalf)));
    sum = _mm_srli_epi16(sum, 7);
    // Writes eight bytes, so out must have two pixels inside the span.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(sum, sum));
}
#endif

// The reference arithmetic in plain integers, channel by channel from the low byte up. Tint
// factors must be in that same byte order.
uint32_t BlendSampleScalar(const uint32_t* row0, const uint32_t* row1, uint32_t fx, uint32_t fy,
                           const Tint& tint, uint32_t frame) {
    uint32_t level[4];
    for (int c = 0; c < 4; ++c) {
        const int shift = 8 * c;
        const uint32_t top = ((row0[0] >> shift) & 0xFFu) * (kOne - fx) + ((row0[1] >> shift) & 0xFFu) * fx;
        const uint32_t bottom =
            ((row1[0] >> shift) & 0xFFu) * (kOne - fx) + ((row1[1] >> shift) & 0xFFu) * fx;
        level[c] = (((top * (kOne - fy) + bottom * fy) >> kLevelShift) * tint.k[c]) >> 16;
    }
    const uint32_t keep = Keep(level[3]);
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const int shift = 8 * c;
        const uint32_t below = ((((frame >> shift) & 0xFFu) << 7) * keep) >> 16;
        // Level and kept frame can add up past a byte when a texel's colour exceeds its alpha; the
        // cap stops the carry from spilling into the next channel.
        out |= std::min<uint32_t>(255, (level[c] + below + kLevelHalf) >> 7) << shift;
    }
    return out;
}

// Finds the left texel of a sample's upper (rowsDown 0) or lower (1) pair. Taking one off undoes
// the bias added by RowU and RowV. Nothing is bounds-checked, so the sample's four texels must lie
// inside the texture.
const uint32_t* TexelRow(const TexelSpan& span, int64_t u, int64_t v, int rowsDown) {
    const int iu = static_cast<int>(u >> kFixedShift) - 1, iv = static_cast<int>(v >> kFixedShift) - 1;
    return reinterpret_cast<const uint32_t*>(span.texels + (iv + rowsDown) * span.pitch) + iu;
}

// The position between two neighbouring texels, from 0 to kOne - 1, so the right or lower texel
// never takes the full weight.
uint32_t Fraction(int64_t c) {
    return static_cast<uint32_t>(c >> kFractionShift) & (kOne - 1);
}

// The span by value, so writing the frame does not make the compiler read it again.
void BlendSpanScalar(const TexelSpan span, const Tint& tint) {
    for (int x = 0; x < span.count; ++x) {
        const int64_t u = span.u + int64_t{x} * span.uStep, v = span.v + int64_t{x} * span.vStep;
        const uint32_t* row0 = TexelRow(span, u, v, 0);
        const uint32_t* row1 = TexelRow(span, u, v, 1);
        if ((row0[0] | row0[1] | row1[0] | row1[1]) == 0) continue;
        span.out[x] = BlendSampleScalar(row0, row1, Fraction(u), Fraction(v), tint, span.out[x]);
    }
}

#if defined(__SSE2__)
// Works in pairs and finishes an odd count with a single blend: five pixels go as 0-1, 2-3, then 4
// alone.
void BlendSpanSse2(const TexelSpan span, __m128i tint) {
    int x = 0;
    for (; x + 1 < span.count; x += 2) {
        const int64_t ua = span.u + int64_t{x} * span.uStep, va = span.v + int64_t{x} * span.vStep;
        const int64_t ub = ua + span.uStep, vb = va + span.vStep;
        BlendPair(TexelRow(span, ua, va, 0), TexelRow(span, ua, va, 1), TexelRow(span, ub, vb, 0),
                  TexelRow(span, ub, vb, 1), {Fraction(ua), Fraction(va), Fraction(ub), Fraction(vb)}, tint,
                  span.out + x);
    }
    if (x < span.count) {
        const int64_t u = span.u + int64_t{x} * span.uStep, v = span.v + int64_t{x} * span.vStep;
        const uint32_t* row0 = TexelRow(span, u, v, 0);
        const uint32_t* row1 = TexelRow(span, u, v, 1);
        if ((row0[0] | row0[1] | row1[0] | row1[1]) != 0)
            span.out[x] = BlendSampleSse2(row0, row1, Fraction(u), Fraction(v), tint, span.out[x]);
    }
}
#endif

// Tries the widest instruction set first. The AVX loops need both the build flag and a processor
// that runs them, while SSE2 depends on the build alone.
Path BestPath() {
#if defined(FLASKO_QUAD_AVX2)
    if (ProcessorRunsAvx512()) return Path::Avx512;
    if (ProcessorRunsAvx2()) return Path::Avx2;
#endif
#if defined(__SSE2__)
    return Path::Sse2;
#else
    return Path::Scalar;
#endif
}

// The default is worked out on first use and then kept; Use writes through this same reference.
Path& ChosenPath() {
    static Path path = BestPath();
    return path;
}

}  // namespace

// Answers for both the build and the processor, so a path that was not compiled in is false
// whatever the machine supports.
bool Runs(Path path) {
    switch (path) {
        case Path::Scalar:
            return true;
        case Path::Sse2:
#if defined(__SSE2__)
            return true;
#else
            return false;
#endif
        case Path::Avx2:
#if defined(FLASKO_QUAD_AVX2)
            return ProcessorRunsAvx2();
#else
            return false;
#endif
        case Path::Avx512:
#if defined(FLASKO_QUAD_AVX2)
            return ProcessorRunsAvx512();
#else
            return false;
#endif
    }
    return false;
}

// On refusal the former choice stays in force. A change takes effect from the next draw.
bool Use(Path path) {
    if (!Runs(path)) return false;
    ChosenPath() = path;
    return true;
}

Path InUse() {
    return ChosenPath();
}

}  // namespace software_quad

// Computed afresh from the row number, so rounding errors do not pile up down the shape. The added
// 1.0 makes the outside texel -1 start at zero: coordinate 2.25 is stored as 3.25 * 65536 =
// 212992, whose whole part 3 less 1 gives texel 2.
int64_t TexelMapping::RowU(int y) const {
    using software_quad::kFixed, software_quad::RoundHalfAway;
    const float u = u0 + static_cast<float>(y) * uRowStep;
    return RoundHalfAway((static_cast<double>(u) + 1.0) * kFixed);
}

int64_t TexelMapping::RowV(int y) const {
    using software_quad::kFixed, software_quad::RoundHalfAway;
    const float v = v0 + static_cast<float>(y) * vRowStep;
    return RoundHalfAway((static_cast<double>(v) + 1.0) * kFixed);
}

bool MapTexels(int tw, int th, Vec2 origin, Vec2 across, Vec2 down, TexelMapping& out) {
    const float det = across.x * down.y - down.x * across.y;
    if (std::fabs(det) < 1e-6f || tw <= 0 || th <= 0) return false;
    using software_quad::kFixed;
    // Texel coordinates (texel centres at whole numbers) of the centre of pixel (x, y).
    const float uxStep = down.y / det * static_cast<float>(tw),
                uyStep = -down.x / det * static_cast<float>(tw);
    const float vxStep = -across.y / det * static_cast<float>(th),
                vyStep = across.x / det * static_cast<float>(th);
    out.u0 = (0.5f - origin.x) * uxStep + (0.5f - origin.y) * uyStep - 0.5f;
    out.v0 = (0.5f - origin.x) * vxStep + (0.5f - origin.y) * vyStep - 0.5f;
    out.uRowStep = uyStep;
    out.vRowStep = vyStep;
    // Steps along a row are rounded to fixed point once, so a pixel's coordinate is exactly base +
    // x * step, which is the form Narrow solves.
    out.uStep = static_cast<int32_t>(std::lround(uxStep * kFixed));
    out.vStep = static_cast<int32_t>(std::lround(vxStep * kFixed));
    return true;
}

// The texture's pixels are read directly without locking it, so they must already be accessible
// and 32 bits each. visible, when given, is in texels and may only leave out clear ones, since
// whatever lies beyond it can be skipped.
void DrawTexturedParallelogram(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* texture,
                               Vec2 origin, Vec2 across, Vec2 down, Color tint, const SDL_Rect* visible) {
    using namespace software_quad;
    const int tw = texture->w, th = texture->h;
    TexelMapping map;
    if (!MapTexels(tw, th, origin, across, down, map)) return;

    const float xs[4] = {origin.x, origin.x + across.x, origin.x + down.x, origin.x + across.x + down.x};
    const float ys[4] = {origin.y, origin.y + across.y, origin.y + down.y, origin.y + across.y + down.y};
    int x0 = static_cast<int>(std::floor(*std::min_element(xs, xs + 4))) - 1;
    int x1 = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) + 1;
    int y0 = static_cast<int>(std::floor(*std::min_element(ys, ys + 4))) - 1;
    int y1 = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) + 1;
    // Both ends are inclusive, hence the -1: a clip at x 5 with width 10 ends at 14. Limiting to
    // the target as well matters because the pixel writes below are not checked.
    x0 = std::max({x0, clip.x, 0});
    y0 = std::max({y0, clip.y, 0});
    x1 = std::min({x1, clip.x + clip.w - 1, target->w - 1});
    y1 = std::min({y1, clip.y + clip.h - 1, target->h - 1});
    if (x0 > x1 || y0 > y1) return;

    // Ordered blue, green, red, alpha to match the bytes of a pixel from the lowest up.
    const Tint factors{
        {Factor(tint.b, tint.a), Factor(tint.g, tint.a), Factor(tint.r, tint.a), Factor(1, tint.a)}};
    // Every colour factor also carries the alpha, so a zero here means the draw would change
    // nothing.
    if (factors.k[3] == 0) return;
    Path path = InUse();
#if defined(__SSE2__)
    const auto lane = [&](int c) { return static_cast<short>(factors.k[c]); };
    const __m128i tintLanes =
        _mm_set_epi16(lane(3), lane(2), lane(1), lane(0), lane(3), lane(2), lane(1), lane(0));
#endif
    const auto* texels = static_cast<const uint8_t*>(texture->pixels);
    const int pitch = texture->pitch;
    // The AVX loops keep coordinates and offsets in 32-bit lanes.
    constexpr int kLaneSide = 1 << (31 - kFixedShift);
    // At a side of 32768 the end coordinate, 32768 << 16, no longer fits a signed 32-bit lane.
    // Only this draw falls back; the shared choice is left alone.
    if ((path == Path::Avx2 || path == Path::Avx512) &&
        (tw >= kLaneSide || th >= kLaneSide || int64_t{th} * pitch > std::numeric_limits<int32_t>::max()))
        path = Runs(Path::Sse2) ? Path::Sse2 : Path::Scalar;

    // A sample reaches texels iu and iu + 1 with iu = (u >> 16) - 1: it touches texels from x to
    // x + w - 1 while iu runs from x - 1 to x + w - 1. Pixels reaching only clear texels keep
    // their colour, so the visible ones bound the rows' spans.
    SDL_Rect reach{0, 0, tw, th};
    // An empty overlap returns here, before the target is locked, so there is nothing to undo.
    if (visible && !SDL_IntersectRect(visible, &reach, &reach)) return;
    // For visible texels 2 to 4 (x 2, w 3) the stored whole part runs from 2 to 5, so the
    // half-open range is 2 << 16 to 6 << 16.
    const int64_t uFrom = int64_t{reach.x} << kFixedShift,
                  uEnd = int64_t{reach.x + reach.w + 1} << kFixedShift;
    const int64_t vFrom = int64_t{reach.y} << kFixedShift,
                  vEnd = int64_t{reach.y + reach.h + 1} << kFixedShift;
    const bool lockTarget = SDL_MUSTLOCK(target);
    if (lockTarget && SDL_LockSurface(target) != 0) return;
    auto fetch = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= tw || y >= th) return 0;
        return reinterpret_cast<const uint32_t*>(texels + y * pitch)[x];
    };
    // On the outline: the texels beyond the texture count as transparent.
    auto outline = [&](int64_t u, int64_t v, uint32_t& pixel) {
        const int iu = static_cast<int>(u >> kFixedShift) - 1, iv = static_cast<int>(v >> kFixedShift) - 1;
        const uint32_t row0[2] = {fetch(iu, iv), fetch(iu + 1, iv)};
        const uint32_t row1[2] = {fetch(iu, iv + 1), fetch(iu + 1, iv + 1)};
        // Premultiplied, so a transparent texel is 0 through and through.
        if ((row0[0] | row0[1] | row1[0] | row1[1]) == 0) return;
#if defined(__SSE2__)
        // The AVX paths also use the SSE2 blend for their outline pixels.
        if (path != Path::Scalar) {
            pixel = BlendSampleSse2(row0, row1, Fraction(u), Fraction(v), tintLanes, pixel);
            return;
        }
#endif
        pixel = BlendSampleScalar(row0, row1, Fraction(u), Fraction(v), factors, pixel);
    };
    // All four texels exist when iu is 0 to tw - 2. With tw = 4 the stored whole part is 1 to 3,
    // reading texels 0 to 3. A texture one texel wide has no inside at all and is drawn wholly as
    // outline.
    const int64_t uInsideFrom = int64_t{1} << kFixedShift, uInsideEnd = int64_t{tw} << kFixedShift;
    const int64_t vInsideFrom = int64_t{1} << kFixedShift, vInsideEnd = int64_t{th} << kFixedShift;
    const StepDivisor byUStep(map.uStep), byVStep(map.vStep);
    for (int y = y0; y <= y1; ++y) {
        const int64_t uBase = map.RowU(y), vBase = map.RowV(y);
        int first = x0, last = x1;
        // The two calls intersect, leaving pixels whose u and v both reach visible texels.
        Narrow(uBase, map.uStep, byUStep, uFrom, uEnd, first, last);
        Narrow(vBase, map.vStep, byVStep, vFrom, vEnd, first, last);
        if (first > last) continue;
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch);
        auto uAt = [&](int x) { return uBase + int64_t{x} * map.uStep; };
        auto vAt = [&](int x) { return vBase + int64_t{x} * map.vStep; };
        // Within [inner, innerLast] all four texels of a sample lie inside the texture. The outline
        // pixels on either side are about a texel wide, so stepping over them costs less than
        // dividing, and they are drawn one by one anyway.
        auto inside = [&](int x) {
            const int64_t u = uAt(x), v = vAt(x);
            return u >= uInsideFrom && u < uInsideEnd && v >= vInsideFrom && v < vInsideEnd;
        };
        // Coordinates change linearly along the row, so the inside pixels form one unbroken run
        // and scanning from each end finds it all.
        int inner = first;
        while (inner <= last && !inside(inner))
            ++inner;
        int innerLast = last;
        while (innerLast >= inner && !inside(innerLast))
            --innerLast;
        for (int x = first; x < inner; ++x)
            outline(uAt(x), vAt(x), out[x]);
        if (inner <= innerLast) {
            const TexelSpan span{
                texels,     pitch, uAt(inner), vAt(inner), map.uStep, map.vStep, innerLast - inner + 1,
                out + inner};
            switch (path) {
#if defined(FLASKO_QUAD_AVX2)
                case Path::Avx2:
                    BlendSpanAvx2(span, factors);
                    break;
                case Path::Avx512:
                    BlendSpanAvx512(span, factors);
                    break;
#endif
#if defined(__SSE2__)
                case Path::Sse2:
                    BlendSpanSse2(span, tintLanes);
                    break;
#endif
                default:
                    BlendSpanScalar(span, factors);
            }
        }
        // If no pixel was inside, innerLast is still last and the first outline loop has drawn the
        // whole row, so this one starts beyond the end and nothing is blended twice.
        for (int x = std::max(first, innerLast + 1); x <= last; ++x)
            outline(uAt(x), vAt(x), out[x]);
    }
    // Past a successful lock no path returns early, so the unlock is always reached.
    if (lockTarget) SDL_UnlockSurface(target);
}

// Finds the smallest box around the nonzero texels, in the form DrawTexturedParallelogram takes as
// visible. It tests whole words, so a texel with zero alpha but leftover colour would count until
// the surface is premultiplied. A wholly clear texture gives an empty rectangle, which makes the
// draw return early.
SDL_Rect VisibleTexels(const SDL_Surface* texture) {
    int x0 = texture->w, x1 = -1, y0 = texture->h, y1 = -1;
    for (int y = 0; y < texture->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(texture->pixels) +
                                                            y * texture->pitch);
        int left = 0, right = texture->w - 1;
        while (left <= right && row[left] == 0)
            ++left;
        if (left > right) continue;
        // Needs no bound, because the scan from the left has already found a nonzero texel in this
        // row.
        while (row[right] == 0)
            --right;
        x0 = std::min(x0, left);
        x1 = std::max(x1, right);
        y0 = std::min(y0, y);
        y1 = y;
    }
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Converts in place and must run once per surface: a channel of 200 at alpha 128 becomes 100, and
// a second run would make it 50. A null surface, another pixel format or a failed lock leaves
// everything unchanged with no report.
void PremultiplyPixels(SDL_Surface* surface) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) != 0) return;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            // Adding 127 before dividing by 255 rounds to nearest: 200 * 128 = 25600, plus 127 is
            // 25727, giving 100. Zero alpha clears the colour too, which the zero-word tests rely
            // on.
            auto scaled = [&](int shift) { return ((((p >> shift) & 0xFFu) * a + 127) / 255) << shift; };
            row[x] = (a << 24) | scaled(16) | scaled(8) | scaled(0);
        }
    }
    if (lock) SDL_UnlockSurface(surface);
}

}  // namespace flasko
