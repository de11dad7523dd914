/*
 * Blends one run of a row's pixels over a 32-bit frame with a bilinear filter. BlendSpanAvx512
 * turns sixteen fixed-point positions into byte offsets, Avx512Texels fetches the four texels
 * around each, Avx512Lerp weighs them, the tint scales them, and Avx512Over lays them on the
 * frame. Offsets are not checked against the texture, so the four texels of each pixel in the span
 * must lie inside it. The processor must have both AVX-512 features that ProcessorRunsAvx512 asks
 * about.
 */
#include "engine/SoftwareQuadSpans.h"

#if defined(FLASKO_QUAD_AVX2)
#include <immintrin.h>

// The AVX2 loop (SoftwareQuadAvx2.cpp) at twice the width: sixteen pixels a step, four per
// register, the same sums in the same lanes. Compiled for AVX-512 function by function.
#define FLASKO_AVX512 __attribute__((target("avx512f,avx512bw")))

// GCC 12's AVX-512 intrinsics start some results from a deliberately undefined register and then
// warn of it where they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace flasko::software_quad {

namespace {

// Four pixels' texels, one pixel per 128-bit lane: its pair in the upper row, then in the lower.
FLASKO_AVX512 inline __m512i Avx512Texels(const uint8_t* upper, const uint8_t* lower, const int32_t* at) {
    // Eight bytes from each row are two adjacent texels, so a pixel reads just its own 2 x 2
    // block.
    auto pixel = [&](int32_t offset) {
        const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + offset));
        return _mm_castpd_si128(
            _mm_loadh_pd(_mm_castsi128_pd(pair), reinterpret_cast<const double*>(lower + offset)));
    };
    // Takes every fourth offset, so the caller passes at + k to get pixels k, k + 4, k + 8 and k +
    // 12.
    const __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(pixel(at[0])), pixel(at[4]), 1);
    const __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(pixel(at[8])), pixel(at[12]), 1);
    return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

// The largest sum across is 255 * 64 = 16320, which fits a signed word; down it becomes 1044480,
// and the shift by 5 leaves 32640, which is 255 in 8.7 levels.
FLASKO_AVX512 inline __m512i Avx512Lerp(__m512i texels, __m512i across, __m512i down) {
    const __m512i order =
        _mm512_broadcast_i32x4(_mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    const __m512i rows = _mm512_maddubs_epi16(_mm512_shuffle_epi8(texels, order), across);
    return _mm512_srli_epi32(_mm512_madd_epi16(rows, down), kLevelShift);
}

// Repeats each sample's alpha over its four channels and computes Keep() on words, where the xor
// subtracts from 65535. Texels are premultiplied, so the level is added as it is. With no coverage
// a frame value of 200 gives 25600 * 65535 >> 16 = 25599, and adding 64 before the shift by 7
// brings back 200.
FLASKO_AVX512 inline __m512i Avx512Over(__m512i level, __m512i frame) {
    const __m512i alpha =
        _mm512_broadcast_i32x4(_mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
    const __m512i coverage = _mm512_shuffle_epi8(level, alpha);
    const __m512i keep = _mm512_xor_si512(
        _mm512_add_epi16(_mm512_add_epi16(coverage, coverage), _mm512_srli_epi16(coverage, 7)),
        _mm512_set1_epi16(-1));
    const __m512i below = _mm512_mulhi_epu16(_mm512_slli_epi16(frame, 7), keep);
    return _mm512_srli_epi16(
        _mm512_add_epi16(_mm512_add_epi16(level, below), _mm512_set1_epi16(static_cast<short>(kLevelHalf))),
        7);
}

}  // namespace

bool ProcessorRunsAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

FLASKO_AVX512 void BlendSpanAvx512(const TexelSpan& span, const Tint& tint) {
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // Positions are cut to 32 signed bits with 16 of fraction, hence the limit of 32768 texels a
    // side.
    __m512i u = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(span.u)),
                                 _mm512_mullo_epi32(lanes, _mm512_set1_epi32(span.uStep)));
    __m512i v = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(span.v)),
                                 _mm512_mullo_epi32(lanes, _mm512_set1_epi32(span.vStep)));
    const __m512i uStride = _mm512_slli_epi32(_mm512_set1_epi32(span.uStep), 4);
    const __m512i vStride = _mm512_slli_epi32(_mm512_set1_epi32(span.vStep), 4);
    const __m512i pitch = _mm512_set1_epi32(span.pitch);
    // Undoes the one-texel offset of the mapping: u = 3.25 has whole part 3, so the left texel is
    // 2 and texel 3 gets a weight of 16/64.
    const __m512i back = _mm512_set1_epi32(-(span.pitch + 4));
    const __m512i fractionMask = _mm512_set1_epi32(kOne - 1);
    // For f = 16, 64 + 16 * 255 = 0x1030 in each word: low byte 48 for the left texel, high byte
    // 16 for the right.
    const __m512i acrossScale = _mm512_set1_epi32(0x00FF00FF),
                  acrossBase = _mm512_set1_epi32(kOne * 0x00010001);
    const __m512i downScale = _mm512_set1_epi32(0x0000FFFF), downBase = _mm512_set1_epi32(kOne);
    const __m512i tintWords =
        _mm512_set1_epi64(static_cast<long long>(uint64_t{tint.k[0]} | uint64_t{tint.k[1]} << 16 |
                                                 uint64_t{tint.k[2]} << 32 | uint64_t{tint.k[3]} << 48));
    const __m512i zero = _mm512_setzero_si512();
    const uint8_t* const upper = span.texels;
    const uint8_t* const lower = span.texels + span.pitch;
    const int count = span.count;
    uint32_t* const frame = span.out;

    for (int x = 0; x < count; x += 16) {
        const int left = count - x;
        const __m512i offset =
            _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(v, kFixedShift), pitch),
                                              _mm512_slli_epi32(_mm512_srai_epi32(u, kFixedShift), 2)),
                             back);
        const __m512i fx = _mm512_and_si512(_mm512_srli_epi32(u, kFractionShift), fractionMask);
        const __m512i fy = _mm512_and_si512(_mm512_srli_epi32(v, kFractionShift), fractionMask);
        // Stepped before the test for clear texels, since its continue would otherwise leave the
        // positions behind.
        u = _mm512_add_epi32(u, uStride);
        v = _mm512_add_epi32(v, vStride);

        alignas(64) int32_t at[16];
        _mm512_store_si512(at, offset);
        for (int i = left; i < 16; ++i)  // the span's end: lanes past it read the first one's texels
            at[i] = at[0];
        // Lanes: pixels 0 4 8 12, 1 5 9 13, 2 6 10 14, 3 7 11 15, as the frame's pixels unpack.
        const __m512i texels0 = Avx512Texels(upper, lower, at);
        const __m512i texels1 = Avx512Texels(upper, lower, at + 1);
        const __m512i texels2 = Avx512Texels(upper, lower, at + 2);
        const __m512i texels3 = Avx512Texels(upper, lower, at + 3);
        const __m512i any =
            _mm512_or_si512(_mm512_or_si512(texels0, texels1), _mm512_or_si512(texels2, texels3));
        // Lanes past the end repeat pixel 0's texels, so they cannot change this test.
        if (_mm512_test_epi64_mask(any, any) == 0) continue;

        const __m512i across = _mm512_add_epi32(_mm512_mullo_epi32(fx, acrossScale), acrossBase);
        const __m512i down = _mm512_add_epi32(_mm512_mullo_epi32(fy, downScale), downBase);
        // The pack works within 128-bit lanes and puts pixels 0 and 1 side by side in the first.
        // Levels stay at or below 32640, so its signed saturation never acts.
        const __m512i level01 = _mm512_mulhi_epu16(
            _mm512_packs_epi32(Avx512Lerp(texels0, _mm512_shuffle_epi32(across, _MM_PERM_AAAA),
                                          _mm512_shuffle_epi32(down, _MM_PERM_AAAA)),
                               Avx512Lerp(texels1, _mm512_shuffle_epi32(across, _MM_PERM_BBBB),
                                          _mm512_shuffle_epi32(down, _MM_PERM_BBBB))),
            tintWords);
        const __m512i level23 = _mm512_mulhi_epu16(
            _mm512_packs_epi32(Avx512Lerp(texels2, _mm512_shuffle_epi32(across, _MM_PERM_CCCC),
                                          _mm512_shuffle_epi32(down, _MM_PERM_CCCC)),
                               Avx512Lerp(texels3, _mm512_shuffle_epi32(across, _MM_PERM_DDDD),
                                          _mm512_shuffle_epi32(down, _MM_PERM_DDDD))),
            tintWords);

        uint32_t* out = frame + x;
        // Five pixels left give 0x1F. A full step is handled apart because shifting by 32 or more
        // is undefined.
        const __mmask16 live = left >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << left) - 1);
        // Masked-out lanes are not read from memory, so the load may reach past the row's end.
        const __m512i below = _mm512_maskz_loadu_epi32(live, out);
        const __m512i sum01 = Avx512Over(level01, _mm512_unpacklo_epi8(below, zero));
        const __m512i sum23 = Avx512Over(level23, _mm512_unpackhi_epi8(below, zero));
        // Packing reverses the unpacking lane by lane, so pixels return to order without a
        // permute, and those past the span are not written.
        _mm512_mask_storeu_epi32(out, live, _mm512_packus_epi16(sum01, sum23));
    }
}

}  // namespace flasko::software_quad

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
