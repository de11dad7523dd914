#pragma once
// Special levels: boards that use the special mechanics, each proven solvable under their rules.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Records.h"

namespace flasko {

struct SpecialLevel {
    ExtraLevelData data;
    std::string mechanics;  // e.g. "lock+key", for the stats
    int colours = 0;
    int tubes = 0;
    size_t proofStates = 0;
};

class SpecialLevels {
public:
    explicit SpecialLevels(uint64_t seed) : _seed(seed) {}
    std::vector<SpecialLevel> Generate(int count, const std::function<void(int)>& progress = {}) const;

private:
    uint64_t _seed;
};

}  // namespace flasko
