#include "engine/SoftwareQuadSpans.h"

#if defined(FLASKO_QUAD_AVX2)
#include <immintrin.h>

// Compiled for AVX2 function by function, so the rest of the program still runs without it; the
// draw takes this version only where the processor has it.
#define FLASKO_AVX2 __attribute__((target("avx2")))

namespace flasko::software_quad {

namespace {

// Two pixels' texels, one pixel per 128-bit lane: its pair in the upper row, then in the lower.
FLASKO_AVX2 inline __m256i Avx2Texels(const uint8_t* upper, const uint8_t* lower, int32_t first,
                                      int32_t second) {
    auto pixel = [&](int32_t at) {
        const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + at));
        return _mm_castpd_si128(
            _mm_loadh_pd(_mm_castsi128_pd(pair), reinterpret_cast<const double*>(lower + at)));
    };
    return _mm256_inserti128_si256(_mm256_castsi128_si256(pixel(first)), pixel(second), 1);
}

// A lane's sample: lerped across (bytes by 64ths), then down (words), to 8.7 levels b g r a.
FLASKO_AVX2 inline __m256i Avx2Lerp(__m256i texels, __m256i across, __m256i down) {
    // Each channel beside its right neighbour's, upper row then lower, so one multiply-add of
    // bytes lerps across and one of words lerps down.
    const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,  //
                                           0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256i rows = _mm256_maddubs_epi16(_mm256_shuffle_epi8(texels, order), across);
    return _mm256_srli_epi32(_mm256_madd_epi16(rows, down), kLevelShift);
}

// Four samples (levels as words) over four frame pixels (channels as words): 8-bit results in
// words.
FLASKO_AVX2 inline __m256i Avx2Over(__m256i level, __m256i frame) {
    const __m256i alpha = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                           6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i coverage = _mm256_shuffle_epi8(level, alpha);
    const __m256i keep = _mm256_xor_si256(
        _mm256_add_epi16(_mm256_add_epi16(coverage, coverage), _mm256_srli_epi16(coverage, 7)),
        _mm256_set1_epi16(-1));
    const __m256i below = _mm256_mulhi_epu16(_mm256_slli_epi16(frame, 7), keep);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(level, below), _mm256_set1_epi16(static_cast<short>(kLevelHalf))),
        7);
}

}  // namespace

bool ProcessorRunsAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

FLASKO_AVX2 void BlendSpanAvx2(const TexelSpan& span, const Tint& tint) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Lane i holds pixel i of the step; lanes past the span may wrap past 32 bits, harmlessly.
    __m256i u = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(span.u)),
                                 _mm256_mullo_epi32(lanes, _mm256_set1_epi32(span.uStep)));
    __m256i v = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(span.v)),
                                 _mm256_mullo_epi32(lanes, _mm256_set1_epi32(span.vStep)));
    const __m256i uStride = _mm256_slli_epi32(_mm256_set1_epi32(span.uStep), 3);
    const __m256i vStride = _mm256_slli_epi32(_mm256_set1_epi32(span.vStep), 3);
    const __m256i pitch = _mm256_set1_epi32(span.pitch);
    // A sample's texels start one left and one up of its fixed-point position.
    const __m256i back = _mm256_set1_epi32(-(span.pitch + 4));
    const __m256i fractionMask = _mm256_set1_epi32(kOne - 1);
    // Weights from a fraction f by one multiply-add: bytes (64 - f, f) twice across, words
    // (64 - f, f) down.
    const __m256i acrossScale = _mm256_set1_epi32(0x00FF00FF),
                  acrossBase = _mm256_set1_epi32(kOne * 0x00010001);
    const __m256i downScale = _mm256_set1_epi32(0x0000FFFF), downBase = _mm256_set1_epi32(kOne);
    const __m256i tintWords =
        _mm256_set1_epi64x(static_cast<long long>(uint64_t{tint.k[0]} | uint64_t{tint.k[1]} << 16 |
                                                  uint64_t{tint.k[2]} << 32 | uint64_t{tint.k[3]} << 48));
    const __m256i zero = _mm256_setzero_si256();
    // Kept apart from the span so writing the frame does not make them read again.
    const uint8_t* const upper = span.texels;
    const uint8_t* const lower = span.texels + span.pitch;
    const int count = span.count;
    uint32_t* const frame = span.out;

    for (int x = 0; x < count; x += 8) {
        const int left = count - x;
        const __m256i offset =
            _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(v, kFixedShift), pitch),
                                              _mm256_slli_epi32(_mm256_srai_epi32(u, kFixedShift), 2)),
                             back);
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(u, kFractionShift), fractionMask);
        const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(v, kFractionShift), fractionMask);
        u = _mm256_add_epi32(u, uStride);
        v = _mm256_add_epi32(v, vStride);

        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), offset);
        for (int i = left; i < 8; ++i)  // the span's end: lanes past it read the first one's texels
            at[i] = at[0];
        // Lanes: pixels 0 and 4, 1 and 5, 2 and 6, 3 and 7, as the frame's pixels unpack.
        const __m256i texels04 = Avx2Texels(upper, lower, at[0], at[4]);
        const __m256i texels15 = Avx2Texels(upper, lower, at[1], at[5]);
        const __m256i texels26 = Avx2Texels(upper, lower, at[2], at[6]);
        const __m256i texels37 = Avx2Texels(upper, lower, at[3], at[7]);
        // Eight samples of clear texels leave the frame as it is, which is what blending them gives.
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(texels04, texels15), _mm256_or_si256(texels26, texels37));
        if (_mm256_testz_si256(any, any)) continue;

        const __m256i across = _mm256_add_epi32(_mm256_mullo_epi32(fx, acrossScale), acrossBase);
        const __m256i down = _mm256_add_epi32(_mm256_mullo_epi32(fy, downScale), downBase);
        // Lane k of a register takes pixel k's weights, from the same place in each half.
        const __m256i level01 = _mm256_mulhi_epu16(
            _mm256_packs_epi32(
                Avx2Lerp(texels04, _mm256_shuffle_epi32(across, 0x00), _mm256_shuffle_epi32(down, 0x00)),
                Avx2Lerp(texels15, _mm256_shuffle_epi32(across, 0x55), _mm256_shuffle_epi32(down, 0x55))),
            tintWords);
        const __m256i level23 = _mm256_mulhi_epu16(
            _mm256_packs_epi32(
                Avx2Lerp(texels26, _mm256_shuffle_epi32(across, 0xAA), _mm256_shuffle_epi32(down, 0xAA)),
                Avx2Lerp(texels37, _mm256_shuffle_epi32(across, 0xFF), _mm256_shuffle_epi32(down, 0xFF))),
            tintWords);

        uint32_t* out = frame + x;
        const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes);
        const __m256i below = left >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out))
                                        : _mm256_maskload_epi32(reinterpret_cast<const int*>(out), live);
        const __m256i sum01 = Avx2Over(level01, _mm256_unpacklo_epi8(below, zero));  // pixels 0 1 | 4 5
        const __m256i sum23 = Avx2Over(level23, _mm256_unpackhi_epi8(below, zero));  // pixels 2 3 | 6 7
        const __m256i result = _mm256_packus_epi16(sum01, sum23);
        if (left >= 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(out), live, result);
    }
}

}  // namespace flasko::software_quad

#endif
