#pragma once
// The turned-sprite filter's inner loop (SoftwareQuad.cpp): the pixels of a row whose four texels
// all lie inside the texture, where no sample needs a bounds check. Shared by the versions of it.
#include <cstdint>

#include "engine/SoftwareQuad.h"

namespace flasko::software_quad {

// The sample's steps in integers, the same in every version, so pixels do not depend on the
// machine: texels lerped across in 64ths, then down (exact), kept as levels in 8.7 fixed point;
// tinted by a 16-bit factor per channel; the frame kept by what the sample leaves uncovered.
inline constexpr int kOne = 1 << kTexelFractionBits;
inline constexpr int kFixedShift = 16;
inline constexpr int kFractionShift = kFixedShift - kTexelFractionBits;
inline constexpr int kLevelShift = 2 * kTexelFractionBits - 7;  // a lerped sum to 8.7 levels
inline constexpr uint32_t kLevelHalf = 1u << 6;

struct Tint {
    uint16_t k[4];  // blue, green, red, alpha
};

// What of the frame shows through a sample of `coverage` (alpha in 8.7 levels), of 65535.
inline uint32_t Keep(uint32_t coverage) {
    return 65535u - (2 * coverage + (coverage >> 7));
}

// `count` pixels from `out` on, the first sampling at (u, v) (TexelMapping's fixed point), each
// next one a step further.
struct TexelSpan {
    const uint8_t* texels;
    int pitch;
    int64_t u, v;
    int32_t uStep, vStep;
    int count;
    uint32_t* out;
};

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define FLASKO_QUAD_AVX2 1
bool ProcessorRunsAvx2();
bool ProcessorRunsAvx512();
// Eight and sixteen pixels a step in 32-bit lanes: the texture must be under 32768 texels a side
// and height x pitch under 2^31 bytes.
void BlendSpanAvx2(const TexelSpan& span, const Tint& tint);
void BlendSpanAvx512(const TexelSpan& span, const Tint& tint);
#endif

}  // namespace flasko::software_quad
