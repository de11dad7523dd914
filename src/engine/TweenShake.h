#pragma once
// Shake and punch paths: a few straight legs around a rest point, ending exactly on it.
// Both are deterministic: a shake draws its directions from its seed.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/TweenValue.h"

namespace flasko {

struct ShakeOptions {
    float duration = 1;
    Vec3 strength{1, 1, 0};        // largest offset on each axis
    int vibrato = 10;              // legs per second
    float randomness = 90;         // degrees: 0 swings straight back and forth, 180 is anywhere
    bool snapping = false;         // whole units only
    bool fadeOut = true;           // the swings shrink to nothing by the end
    std::optional<uint64_t> seed;  // none: the manager's next seed
};

struct PunchOptions {
    float duration = 1;
    Vec3 punch{1, 0, 0};   // the first swing: direction and size
    int vibrato = 10;      // legs per second
    float elasticity = 1;  // 0..1: how far it swings back past the rest point (0: not at all)
    bool snapping = false;
};

// The offsets the path visits, one per leg end; the last is always zero. Legs take equal time.
std::vector<Vec3> ShakePath(const ShakeOptions& options, uint64_t seed);
std::vector<Vec3> PunchPath(const PunchOptions& options);

// A tween value that walks such a path around the value read at start.
class PathTweenValue final : public TweenValue {
public:
    PathTweenValue(std::function<Vec3()> getter, std::function<void(Vec3)> setter, std::vector<Vec3> path,
                   bool snapping);
    void Capture(bool relative) override;
    void Apply(float e) override;

private:
    std::function<Vec3()> _getter;
    std::function<void(Vec3)> _setter;
    std::vector<Vec3> _path;
    bool _snapping;
    Vec3 _rest;
};

}  // namespace flasko
