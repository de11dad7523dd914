#pragma once
// Special levels: a cycle of twelve themes, each special mechanic on its own first (locks and
// keys, reversal, in-type, complete-type, covers, mystery) and then in pairs, on boards that grow
// from 4 to 9 colours. Every colour occurs four times, no tube starts complete, every lock has its
// key, and each level is proven solvable under the special rules.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Records.h"

namespace flasko {

struct SpecialLevel {
    ExtraLevelData data;
    std::string mechanics;  // the theme, e.g. "lock+key"
    int colours = 0;
    int tubes = 0;
    size_t proofStates = 0;  // play states the exact search visited before it found its solution
};

class SpecialLevels {
public:
    static constexpr uint64_t PackagedSeed = 1729;
    static constexpr int PackagedCount = 48;
    static constexpr int Candidates = 5;
    static constexpr size_t ProofStateLimit = 3'000'000;

    explicit SpecialLevels(uint64_t seed) : _seed(seed) {}

    // Levels 0 .. count − 1; level n does not depend on the count. Throws std::runtime_error when a
    // level cannot be made.
    std::vector<SpecialLevel> Generate(int count, const std::function<void(int)>& progress = {}) const;

    static std::string ThemeOf(int levelIndex);
    static int ColoursOf(int levelIndex);

private:
    uint64_t _seed;
};

}  // namespace flasko
