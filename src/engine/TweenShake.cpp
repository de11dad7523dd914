/*
 * Builds the offset lists for shakes and punches, and walks them around a rest point. ShakePath
 * and PunchPath turn options into one offset per leg end, closing with zero. PathTweenValue reads
 * the rest point in Capture, then Apply maps the eased fraction to a leg and writes rest plus
 * offset, so Capture has to run before Apply.
 */
#include "engine/TweenShake.h"

#include <algorithm>
#include <cmath>

namespace flasko {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// splitmix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(uint64_t seed) : _state(seed) {}
    uint64_t Next() {
        uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    float Range(float lo, float hi) {  // [lo, hi)
        // The top 24 bits fit a float exactly, so unit stays below 1.
        const float unit = static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24);
        return lo + (hi - lo) * unit;
    }

private:
    uint64_t _state;
};

int LegCount(float duration, int vibrato) {
    // At least two legs, so there is one swing before the closing zero and PunchPath never divides
    // by zero. Duration 0.5 with vibrato 10 gives 5.
    return std::max(2, static_cast<int>(vibrato * duration));
}

}  // namespace

std::vector<Vec3> ShakePath(const ShakeOptions& o, uint64_t seed) {
    Random random(seed);
    const int legs = LegCount(o.duration, o.vibrato);
    const float randomness = std::clamp(o.randomness, 0.0f, 180.0f);
    std::vector<Vec3> path;
    path.reserve(legs);
    // Angle a steers x and y, b steers z. The order of draws is part of the result: changing it
    // gives a seed another path.
    float a = random.Range(0, 360);
    float b = random.Range(0, 360);
    for (int i = 0; i < legs - 1; ++i) {
        if (i > 0) {
            // Roughly the opposite way each time, so the shake swings instead of drifting.
            a += 180 + random.Range(-randomness, randomness);
            b += 180 + random.Range(-randomness, randomness);
        }
        // With 10 legs the sizes run 1, 0.9 and so on down to 0.2, then the closing zero.
        const float size = o.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(legs) : 1.0f;
        path.emplace_back(o.strength.x * std::cos(a * kDegToRad) * size,
                          o.strength.y * std::sin(a * kDegToRad) * size,
                          o.strength.z * std::cos(b * kDegToRad) * size);
    }
    path.emplace_back(0, 0, 0);
    return path;
}

std::vector<Vec3> PunchPath(const PunchOptions& o) {
    const int legs = LegCount(o.duration, o.vibrato);
    const float elasticity = std::clamp(o.elasticity, 0.0f, 1.0f);
    std::vector<Vec3> path;
    path.reserve(legs);
    for (int i = 0; i < legs - 1; ++i) {
        const float size = 1.0f - static_cast<float>(i) / static_cast<float>(legs - 1);
        // Even legs follow the punch, odd ones swing back scaled by elasticity. With 10 legs and
        // elasticity 0.5 the factors start 1, -0.44, 0.78.
        path.push_back(i % 2 == 0 ? o.punch * size : o.punch * (-elasticity * size));
    }
    path.emplace_back(0, 0, 0);
    return path;
}

PathTweenValue::PathTweenValue(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                               std::vector<Vec3> path, bool snapping)
    : _getter(std::move(getter)), _setter(std::move(setter)), _path(std::move(path)), _snapping(snapping) {}

// The relative flag is ignored because the path already holds offsets from the rest point.
void PathTweenValue::Capture(bool) {
    _rest = _getter ? _getter() : Vec3{};
}

void PathTweenValue::Apply(float e) {
    if (!_setter) return;
    if (e >= 1) {  // the rest point itself, unrounded
        _setter(_rest);
        return;
    }
    Vec3 offset;
    const int legs = static_cast<int>(_path.size());
    if (legs > 0 && e > 0) {
        // With 10 legs, e = 0.25 gives 2.5: halfway along leg 2, from _path[1] to _path[2]. Leg 0
        // starts at the rest point.
        const float at = std::min(e, 1.0f) * static_cast<float>(legs);
        const int leg = std::min(static_cast<int>(at), legs - 1);
        const Vec3 from = leg == 0 ? Vec3{} : _path[leg - 1];
        offset = Lerp(from, _path[leg], std::min(at - static_cast<float>(leg), 1.0f));
    }
    Vec3 value = _rest + offset;
    // Rounds the final position, not the offset; the end was handled above, so a fractional rest
    // point survives.
    if (_snapping) value = {std::round(value.x), std::round(value.y), std::round(value.z)};
    _setter(value);
}

}  // namespace flasko
