#pragma once
// Shared by the fuzz targets: the input as text, and a check that stops the run (libFuzzer
// reports it as a crash) when a property of the code under test does not hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace flasko::fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

}  // namespace flasko::fuzz
