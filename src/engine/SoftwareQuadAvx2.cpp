#include "engine/SoftwareQuadSpans.h"

#if defined(FLASKO_QUAD_AVX2)
#include <immintrin.h>

// Compiled for AVX2 function by function, so the rest of the program still runs without it; the
// draw takes this version only where the processor has it.
#define FLASKO_AVX2 __attribute__((target("avx2")))

namespace flasko::software_quad {

namespace {

// Four pixels, one per 64-bit element, each element a pixel's two neighbouring texels of one
// texture row: lerped across to 16-bit sums, blue green red alpha per pixel.
FLASKO_AVX2 inline __m256i Avx2LerpAcross(__m256i pairs, __m256i weights) {
    // Each channel beside its right neighbour's, so one multiply-add of bytes lerps it.
    const __m256i order = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,  //
                                           0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    return _mm256_maddubs_epi16(_mm256_shuffle_epi8(pairs, order), weights);
}

// The two rows' sums lerped down and tinted: 8.7 levels, blue green red alpha per pixel.
FLASKO_AVX2 inline __m256i Avx2LerpDown(__m256i top, __m256i bottom, __m256i weights, __m256i tint) {
    // Each row's channel beside the other row's: blue with red in one register, green with alpha.
    const __m256i blueRed =
        _mm256_madd_epi16(_mm256_blend_epi16(top, _mm256_slli_epi32(bottom, 16), 0xAA), weights);
    const __m256i greenAlpha =
        _mm256_madd_epi16(_mm256_blend_epi16(_mm256_srli_epi32(top, 16), bottom, 0xAA), weights);
    const __m256i level = _mm256_blend_epi16(_mm256_srli_epi32(blueRed, kLevelShift),
                                             _mm256_slli_epi32(greenAlpha, 16 - kLevelShift), 0xAA);
    return _mm256_mulhi_epu16(level, tint);
}

// The sample over four frame pixels (their channels as words): 8-bit results in words.
FLASKO_AVX2 inline __m256i Avx2Over(__m256i level, __m256i frame) {
    const __m256i coverage = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(level, 0xFF), 0xFF);
    const __m256i keep =
        _mm256_xor_si256(_mm256_add_epi16(_mm256_add_epi16(coverage, coverage), _mm256_srli_epi16(coverage, 7)),
                         _mm256_set1_epi16(-1));
    const __m256i below = _mm256_mulhi_epu16(_mm256_slli_epi16(frame, 7), keep);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(level, below), _mm256_set1_epi16(static_cast<short>(kLevelHalf))), 7);
}

// Four pixels' texel pairs, each 8 bytes from `at` bytes on.
FLASKO_AVX2 inline __m256i Avx2Pairs(const uint8_t* texels, int32_t a, int32_t b, int32_t c, int32_t d) {
    auto pair = [](const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    const __m128i low = _mm_unpacklo_epi64(pair(texels + a), pair(texels + b));
    const __m128i high = _mm_unpacklo_epi64(pair(texels + c), pair(texels + d));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

}  // namespace

bool ProcessorRunsAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

FLASKO_AVX2 void BlendSpanAvx2(const TexelSpan& span, const Tint& tint) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Lane i holds pixel i of the step; the eighth step's lanes may wrap past 32 bits, harmlessly.
    __m256i u = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(span.u)),
                                 _mm256_mullo_epi32(lanes, _mm256_set1_epi32(span.uStep)));
    __m256i v = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(span.v)),
                                 _mm256_mullo_epi32(lanes, _mm256_set1_epi32(span.vStep)));
    const __m256i uStride = _mm256_slli_epi32(_mm256_set1_epi32(span.uStep), 3);
    const __m256i vStride = _mm256_slli_epi32(_mm256_set1_epi32(span.vStep), 3);
    const __m256i pitch = _mm256_set1_epi32(span.pitch);
    // A sample's texels are one left and one up of its fixed-point position.
    const __m256i back = _mm256_set1_epi32(-(span.pitch + 4));
    const __m256i fractionMask = _mm256_set1_epi32(kOne - 1), one = _mm256_set1_epi32(kOne);
    const __m256i spreadLow = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i spreadHigh = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    const __m256i tintWords = _mm256_set1_epi64x(static_cast<long long>(
        uint64_t{tint.k[0]} | uint64_t{tint.k[1]} << 16 | uint64_t{tint.k[2]} << 32 | uint64_t{tint.k[3]} << 48));
    const auto* top = reinterpret_cast<const long long*>(span.texels);
    const auto* bottom = reinterpret_cast<const long long*>(span.texels + span.pitch);
    const __m256i zero = _mm256_setzero_si256();

    for (int x = 0; x < span.count; x += 8) {
        const int left = span.count - x;
        const __m256i offset = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(v, kFixedShift), pitch),
                             _mm256_slli_epi32(_mm256_srai_epi32(u, kFixedShift), 2)),
            back);
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(u, kFractionShift), fractionMask);
        const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(v, kFractionShift), fractionMask);
        u = _mm256_add_epi32(u, uStride);
        v = _mm256_add_epi32(v, vStride);

        // Each pixel's texel pairs of the two rows: pixels 0-3 and 4-7.
        __m256i topLow, topHigh, bottomLow, bottomHigh;
        const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes);
        if (left >= 8) {
            alignas(32) int32_t at[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(at), offset);
            topLow = Avx2Pairs(span.texels, at[0], at[1], at[2], at[3]);
            topHigh = Avx2Pairs(span.texels, at[4], at[5], at[6], at[7]);
            bottomLow = Avx2Pairs(span.texels + span.pitch, at[0], at[1], at[2], at[3]);
            bottomHigh = Avx2Pairs(span.texels + span.pitch, at[4], at[5], at[6], at[7]);
        } else {  // the span's end: lanes past it read nothing and write nothing
            const __m128i offsetLow = _mm256_castsi256_si128(offset), offsetHigh = _mm256_extracti128_si256(offset, 1);
            const __m256i liveLow = _mm256_cvtepi32_epi64(_mm256_castsi256_si128(live));
            const __m256i liveHigh = _mm256_cvtepi32_epi64(_mm256_extracti128_si256(live, 1));
            topLow = _mm256_mask_i32gather_epi64(zero, top, offsetLow, liveLow, 1);
            topHigh = _mm256_mask_i32gather_epi64(zero, top, offsetHigh, liveHigh, 1);
            bottomLow = _mm256_mask_i32gather_epi64(zero, bottom, offsetLow, liveLow, 1);
            bottomHigh = _mm256_mask_i32gather_epi64(zero, bottom, offsetHigh, liveHigh, 1);
        }
        // Eight samples of clear texels leave the frame as it is, which is what blending them gives.
        const __m256i any = _mm256_or_si256(_mm256_or_si256(topLow, topHigh), _mm256_or_si256(bottomLow, bottomHigh));
        if (_mm256_testz_si256(any, any)) continue;

        __m256i across = _mm256_or_si256(_mm256_slli_epi32(fx, 8), _mm256_sub_epi32(one, fx));
        across = _mm256_or_si256(across, _mm256_slli_epi32(across, 16));
        const __m256i down = _mm256_or_si256(_mm256_slli_epi32(fy, 16), _mm256_sub_epi32(one, fy));
        const __m256i acrossLow = _mm256_permutevar8x32_epi32(across, spreadLow);
        const __m256i acrossHigh = _mm256_permutevar8x32_epi32(across, spreadHigh);
        const __m256i levelLow = Avx2LerpDown(Avx2LerpAcross(topLow, acrossLow), Avx2LerpAcross(bottomLow, acrossLow),
                                              _mm256_permutevar8x32_epi32(down, spreadLow), tintWords);
        const __m256i levelHigh =
            Avx2LerpDown(Avx2LerpAcross(topHigh, acrossHigh), Avx2LerpAcross(bottomHigh, acrossHigh),
                         _mm256_permutevar8x32_epi32(down, spreadHigh), tintWords);

        uint32_t* out = span.out + x;
        const __m256i frame = left >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out))
                                        : _mm256_maskload_epi32(reinterpret_cast<const int*>(out), live);
        const __m256i sumLow = Avx2Over(levelLow, _mm256_cvtepu8_epi16(_mm256_castsi256_si128(frame)));
        const __m256i sumHigh = Avx2Over(levelHigh, _mm256_cvtepu8_epi16(_mm256_extracti128_si256(frame, 1)));
        // packus interleaves the halves' pixel pairs (0 1 4 5 | 2 3 6 7): put them back in order.
        const __m256i result = _mm256_permute4x64_epi64(_mm256_packus_epi16(sumLow, sumHigh), 0xD8);
        if (left >= 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(out), live, result);
    }
}

}  // namespace flasko::software_quad

#endif
