#pragma once
// Normal levels: level 0 is the tutorial board, level 1 an easy three-tube board; after that the
// colours grow from 3 to 12 with the level number, and on the 12-colour boards the empty tubes
// give way to free room spread over part-filled tubes. Each level is picked among a handful of
// random boards of its plan by a difficulty score, the pick moving from easier to harder
// candidates through the plan's stretch of levels; every tenth level is a breather.
//
// Every level keeps the guarantees: each colour four times, no tube complete at the start, proven
// solvable by the exact search, solved by the hint solver, not alike any earlier level.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/Records.h"

namespace flasko {

struct LevelPlan {
    int colours = 0;
    int tubes = 0;
    int emptyTubes = 0;
    int candidates = 0;  // random boards to choose from; more of them make the hardest pick harder
    int quantile = 0;    // which candidate to take, 0 easiest .. 1000 hardest
    bool breather = false;
};

struct LevelMeasure {
    int solutionMoves = 0;  // the shorter of the hint solver's and the exact search's solutions
    int hintMoves = 0;
    size_t proofStates = 0;  // boards the exact search visited before it found its solution
    // 4 per solution move, plus 3 per doubling of the boards the search visited per solution move:
    // long solutions and many wrong turns for a greedy search both make a board harder.
    int score = 0;
};

struct GeneratedLevel {
    LevelData data;
    LevelPlan plan;
    LevelMeasure measure;
};

class LevelGenerator {
public:
    // The seed of the packaged levels (data/Level).
    static constexpr uint64_t PackagedSeed = 1729;
    static constexpr int PackagedCount = 2000;

    static constexpr int Candidates = 12;
    static constexpr int MostCandidates = 40;
    static constexpr size_t ProofStateLimit = 2'000'000;
    static constexpr int MaxTubes = 14;

    explicit LevelGenerator(uint64_t seed) : _seed(seed) {}

    // Levels 0 .. count − 1. Level n does not depend on the count, so a longer run extends a
    // shorter one. `progress` is called after each level with the number done.
    // Throws std::runtime_error when a level cannot be made.
    std::vector<GeneratedLevel> Generate(int count, const std::function<void(int)>& progress = {}) const;

    static LevelPlan PlanFor(int levelIndex);
    // The tutorial board and the first easy board.
    static Board FixedBoard(int levelIndex);
    // None when the board is not proven solvable or the hint solver does not solve it.
    static std::optional<LevelMeasure> Measure(const Board& board);
    // Some tube starts with four layers of one colour.
    static bool HasCompleteTube(const Board& board);

private:
    uint64_t _seed;
};

}  // namespace flasko
