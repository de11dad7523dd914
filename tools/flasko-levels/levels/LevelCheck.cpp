/*
 * Runs a set of checks over each level of a folder and gathers the faults in one summary.
 * CheckFolder tells normal from special levels by the count file it finds, then hands each index
 * in turn to CheckNormal or CheckSpecial. Both append their failures to the shared summary, so one
 * level can have several and the run goes on to the next. They also share a map from a level's
 * signature or shape to the first index that had it, which is how alike levels are found.
 */
#include "levels/LevelCheck.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "core/AutoSolveAI.h"
#include "core/LevelFiles.h"
#include "levels/ExactSolver.h"
#include "levels/LevelFolder.h"
#include "levels/LevelSignature.h"
#include "levels/SpecialSolver.h"

namespace flasko {

namespace fs = std::filesystem;

namespace {

std::string Text(ProofStatus status) {
    switch (status) {
        case ProofStatus::Solvable:
            return "solvable";
        case ProofStatus::Unsolvable:
            return "not solvable";
        case ProofStatus::Unknown:
            return "not proven (state limit reached)";
    }
    return "?";
}

// Cheap checks come first and don't stop the later ones. The function returns early only when the
// file can't be read, a tube lacks four cells or the proof throws, since the remaining steps need
// a well-formed board.
void CheckNormal(const fs::path& dir, int index, const CheckOptions& options, CheckSummary& summary,
                 std::map<std::string, int>& signatures) {
    auto fail = [&](std::string reason) { summary.failures.push_back({index, std::move(reason)}); };
    LevelData level;
    try {
        level = LevelFolder::ReadLevel(dir / (LevelFolder::LevelName(index) + ".txt"));
    } catch (const std::exception& e) {
        fail(e.what());
        return;
    }
    const Board& board = level.LevelContain;
    if (level.LevelIndex != index) fail("its LevelIndex is " + std::to_string(level.LevelIndex));
    if (auto c = LevelCheck::WrongColour(board))
        fail("colour " + std::to_string(*c) + " is not there 0 or 4 times");
    if (auto t = LevelCheck::CompleteTubeAtStart(board))
        fail("tube " + std::to_string(*t) + " starts complete");
    // emplace keeps the existing entry, so if levels 3, 7 and 9 are alike, both 7 and 9 are
    // reported as alike level 3.
    auto [it, inserted] = signatures.emplace(LevelSignature(board), index);
    if (!inserted) fail("alike level " + std::to_string(it->second));
    for (size_t i = 0; i < board.size(); ++i) {
        if (board[i].size() != 4) {
            fail("tube " + std::to_string(i) + " does not have 4 cells");
            return;
        }
    }
    try {
        const ProofResult proof = ExactSolver::Prove(board, options.proofStateLimit);
        if (proof.status == ProofStatus::Solvable) {
            ++summary.proven;
        } else {
            fail(Text(proof.status));
        }
    } catch (const std::exception& e) {
        fail(e.what());
        return;
    }
    // This runs whatever the proof said, so proven and hintSolved are counted independently.
    const auto hint = AutoSolveAI::SolveList(board, 0, 500);
    const bool solvedAlready = ExactSolver::IsSolved(board);
    // The hint counts only if its moves replay to a solved board. An empty list is accepted only
    // for a board that is solved from the start.
    if (hint && (!hint->empty() || solvedAlready) && ExactSolver::Verify(board, *hint)) {
        ++summary.hintSolved;
    } else {
        fail(!hint ? "the hint solver ran out of budget" : "the hint solver found no solution");
    }
}

// Structural faults clear playable instead of returning, so the other checks still report theirs
// and only the proof is skipped.
void CheckSpecial(const fs::path& dir, int index, const CheckOptions& options, CheckSummary& summary,
                  std::map<std::string, int>& shapes) {
    auto fail = [&](std::string reason) { summary.failures.push_back({index, std::move(reason)}); };
    ExtraLevelData level;
    try {
        level = LevelFolder::ReadExLevel(dir / (LevelFolder::ExLevelName(index) + ".txt"));
    } catch (const std::exception& e) {
        fail(e.what());
        return;
    }
    if (level.LevelIndex != index) fail("its LevelIndex is " + std::to_string(level.LevelIndex));
    const std::vector<TubeData> tubes = SpecialSolver::Tubes(level);
    Board contents;
    bool playable = true;
    for (size_t i = 0; i < tubes.size(); ++i) {
        const TubeData& t = tubes[i];
        const std::string name = "tube " + std::to_string(i);
        if (t.Index != static_cast<int>(i)) fail(name + " has Index " + std::to_string(t.Index));
        if (t.Length < 3 || t.Length > 5 || static_cast<int>(t.Contain.size()) > t.Length) {
            fail(name + " holds " + std::to_string(t.Contain.size()) + " layers in " +
                 std::to_string(t.Length) + " cells");
            playable = false;
        }
        if (std::count(t.Contain.begin(), t.Contain.end(), 0) > 0) {
            fail(name + " holds an empty cell");
            playable = false;
        }
        contents.push_back(t.Contain);
    }
    if (auto c = LevelCheck::WrongColour(contents)) {
        fail("colour " + std::to_string(*c) + " is not there 0 or 4 times");
        // A negative colour rules out the proof, but a wrong count or a colour above 12 is only
        // reported and the proof still runs.
        playable = playable && *c >= 0;
    }
    const SpecialPlay start = SpecialPlay::Start(level);
    for (size_t i = 0; i < tubes.size(); ++i) {
        if (start.complete[i]) fail("tube " + std::to_string(i) + " starts complete");
        const int lock = tubes[i].LockType;
        // Only lock types above zero need a key, and the search for one covers all tubes, the
        // locked one included.
        if (lock > 0 &&
            std::none_of(tubes.begin(), tubes.end(), [lock](const TubeData& t) { return t.KeyType == lock; }))
            fail("tube " + std::to_string(i) + " has lock " + std::to_string(lock) +
                 " but no tube holds its key");
    }
    auto [it, inserted] = shapes.emplace(SpecialLevelShape(level), index);
    if (!inserted) fail("alike level " + std::to_string(it->second));
    if (!playable) return;
    const ProofResult proof = SpecialSolver::Prove(level, options.proofStateLimit);
    if (proof.status == ProofStatus::Solvable) {
        ++summary.proven;
    } else {
        fail(Text(proof.status));
    }
}

}  // namespace

// The range test comes before the count so that the index stays inside the array. Slot 0 counts
// empty cells and is never judged. With colour 5 there three times and colour 7 eight times, the
// result is 5.
std::optional<int> LevelCheck::WrongColour(const Board& board) {
    int counts[13] = {};
    for (const auto& tube : board) {
        for (int c : tube) {
            if (c < 0 || c > 12) return c;
            ++counts[c];
        }
    }
    for (int c = 1; c <= 12; ++c) {
        if (counts[c] != 0 && counts[c] != 4) return c;
    }
    return std::nullopt;
}

// Compares with a fixed 4, unlike the solver's test for completeness. If the board has only three
// layers of colour 2, {2, 2, 2, 0} is complete to ExactSolver but is not reported here.
std::optional<int> LevelCheck::CompleteTubeAtStart(const Board& board) {
    for (size_t i = 0; i < board.size(); ++i) {
        const auto& tube = board[i];
        if (tube.empty() || tube[0] == 0) continue;
        if (std::count(tube.begin(), tube.end(), tube[0]) == 4) return static_cast<int>(i);
    }
    return std::nullopt;
}

CheckSummary LevelCheck::CheckFolder(const fs::path& dir, const CheckOptions& options) {
    CheckSummary summary;
    const fs::path normalCount = dir / (std::string(LevelFiles::LevelCountFile) + ".txt");
    const fs::path specialCount = dir / (std::string(LevelFiles::SpecialLevelCountFile) + ".txt");
    // A folder with both count files is checked as normal levels only.
    const bool normal = fs::exists(normalCount);
    if (!normal && !fs::exists(specialCount))
        throw std::runtime_error(dir.string() + ": neither Level_Count.txt nor SpecialCount.txt found");
    summary.special = !normal;
    const int total = LevelFolder::ReadCount(normal ? normalCount : specialCount);
    // One run handles a single kind of level, so normal signatures and special shapes never meet
    // in this map.
    std::map<std::string, int> signatures;
    for (int n = 0; n < total; ++n) {
        if (normal) {
            CheckNormal(dir, n, options, summary, signatures);
        } else {
            CheckSpecial(dir, n, options, summary, signatures);
        }
        // Failed levels are counted too, so this ends equal to total.
        ++summary.levels;
        if (options.progress) options.progress(n + 1, total);
    }
    return summary;
}

}  // namespace flasko
