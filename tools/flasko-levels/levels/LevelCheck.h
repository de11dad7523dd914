#pragma once
// Checks a folder of level files: the colour counts and tubes that start complete (as the level
// store's checks do), that the level number in the file matches its name, that no two levels are
// alike, an exact solvability proof, and for normal levels that the hint solver finds a solution.
// Special levels are proven under their own rules; the hint solver knows none of them, so it is
// not asked about them.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Records.h"

namespace flasko {

struct LevelFailure {
    int level = 0;
    std::string reason;
};

struct CheckSummary {
    bool special = false;
    int levels = 0;      // files checked
    int proven = 0;      // proven solvable
    int hintSolved = 0;  // solved by SolveList(board, 0, 500); normal levels only
    std::vector<LevelFailure> failures;
    bool Passed() const { return failures.empty(); }
};

struct CheckOptions {
    size_t proofStateLimit = 20'000'000;
    std::function<void(int done, int total)> progress;
};

class LevelCheck {
public:
    // Throws std::runtime_error when the folder has no count file or the count cannot be read;
    // faults of single level files are failures of those levels.
    static CheckSummary CheckFolder(const std::filesystem::path& dir, const CheckOptions& options);

    // The first colour from 1 upward whose count is neither 0 nor 4 over 13 slots (0..12);
    // a colour outside 0..12 is reported itself.
    static std::optional<int> WrongColour(const Board& board);
    // A tube whose first entry is a colour that fills four of its cells.
    static std::optional<int> CompleteTubeAtStart(const Board& board);
};

}  // namespace flasko
