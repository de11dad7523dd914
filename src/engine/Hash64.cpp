/*
 * Hashes bytes in 32-byte blocks over four lanes, folds the lanes with HashMix, then mixes in the
 * leftover words, the tail and the size. Words are read in the machine's byte order, so results
 * differ between little- and big-endian machines.
 */
#include "engine/Hash64.h"

#include <cstring>

namespace flasko {

namespace {
constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
}

uint64_t HashMix(uint64_t h, uint64_t value) {
    h ^= value + kMul + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

uint64_t HashBytes(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Four independent lanes keep the multiplier busy; they fold together at the end.
    uint64_t lanes[4] = {seed ^ 0x243F6A8885A308D3ull, seed ^ 0x13198A2E03707344ull,
                         seed ^ 0xA4093822299F31D0ull, seed ^ 0x082EFA98EC4E6C89ull};
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            uint64_t v;
            std::memcpy(&v, p + i + 8 * k, 8);
            lanes[k] = (lanes[k] ^ v) * kMul;
            lanes[k] ^= lanes[k] >> 29;
        }
    }
    uint64_t h = HashMix(HashMix(lanes[0], lanes[1]), HashMix(lanes[2], lanes[3]));
    for (; i + 8 <= size; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        h = HashMix(h, v);
    }
    // The last 1 to 7 bytes are padded with zeros, so "a" and "a" plus a zero byte give the same
    // v; mixing in the size tells them apart.
    if (i < size) {
        uint64_t v = 0;
        std::memcpy(&v, p + i, size - i);
        h = HashMix(h, v);
    }
    return HashMix(h, size);
}

}  // namespace flasko
