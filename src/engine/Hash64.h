#pragma once
// A fast 64-bit hash of bytes for telling contents apart (frames' draws, cached rasters); not for
// anything an adversary chooses.
#include <cstddef>
#include <cstdint>

namespace flasko {

uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 0);
uint64_t HashMix(uint64_t h, uint64_t value);

}  // namespace flasko
