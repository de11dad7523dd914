#pragma once
// The level tool's random numbers: xoshiro256** seeded through SplitMix64, with our own integer
// ranges and shuffle, so one seed gives the same levels with every compiler and standard library.
#include <cstdint>
#include <utility>
#include <vector>

namespace flasko {

class LevelRng {
public:
    explicit LevelRng(uint64_t seed) {
        uint64_t x = seed;
        for (uint64_t& word : _s)
            word = SplitMix(x);
    }

    uint64_t Next() {
        const uint64_t result = Rotl(_s[1] * 5, 7) * 9;
        const uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = Rotl(_s[3], 45);
        return result;
    }

    // Uniform in [0, bound), without modulo bias; bound 0 gives 0.
    uint64_t Below(uint64_t bound) {
        if (bound == 0) return 0;
        const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        uint64_t v;
        do {
            v = Next();
        } while (v >= limit);
        return v % bound;
    }

    // Uniform in [lo, hi].
    int Range(int lo, int hi) {
        return lo + static_cast<int>(Below(static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1)));
    }

    // True with probability num / den.
    bool Chance(int num, int den) { return static_cast<int>(Below(static_cast<uint64_t>(den))) < num; }

    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[Below(i)]);
    }

    // A seed for an independent stream, so one level's tries never shift another level's numbers.
    static uint64_t Derive(uint64_t seed, uint64_t stream) {
        uint64_t x = seed ^ (stream * 0x9E3779B97F4A7C15ull);
        SplitMix(x);
        return SplitMix(x);
    }

private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static uint64_t SplitMix(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    uint64_t _s[4];
};

}  // namespace flasko
