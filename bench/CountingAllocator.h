#pragma once
// Counts heap allocations, to show what a measured frame or search costs beyond time. It replaces
// the global operator new, so each benchmark executable (one bench/*.cpp) includes it once.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// GCC flags the malloc/free pairing once inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

// The measured frames: one call of `frame` per iteration, then "allocs_per_frame". Returns how
// many frames ran.
template <class Frame>
long long MeasureFrames(benchmark::State& state, Frame&& frame) {
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
    return frames;
}
