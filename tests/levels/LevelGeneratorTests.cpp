/*
 * Tests generated levels, the plan behind them and the signature that finds alike levels. Two
 * tests share one set of 60 levels from seed 11, made on first use. Each level is proved again
 * here and its hint is replayed, so the generator's own word is not relied on. The plan is checked
 * as plain numbers over the range 2 to 1999, without generating boards.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/AutoSolveAI.h"
#include "engine/Log.h"
#include "levels/ExactSolver.h"
#include "levels/LevelCheck.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelSignature.h"

using namespace flasko;

namespace {

// One generated set shared by the tests below.
const std::vector<GeneratedLevel>& SmallSet() {
    // A function-local static runs its initialiser once, so the cost of generating is paid by the
    // first caller only.
    static const std::vector<GeneratedLevel> levels = [] {
        Log::SetEnabled(false);
        auto v = LevelGenerator(11).Generate(60);
        Log::SetEnabled(true);
        return v;
    }();
    return levels;
}

}  // namespace

TEST(LevelGenerator, EveryLevelKeepsTheGuarantees) {
    Log::SetEnabled(false);
    std::set<std::string> signatures;
    for (const GeneratedLevel& level : SmallSet()) {
        const int n = level.data.LevelIndex;
        SCOPED_TRACE(n);
        const Board& b = level.data.LevelContain;
        EXPECT_EQ(level.data.LevelType, LevelType::Normal);
        EXPECT_LE(b.size(), 14u);
        for (const auto& tube : b)
            EXPECT_EQ(tube.size(), 4u);
        EXPECT_EQ(LevelCheck::WrongColour(b), std::nullopt);
        EXPECT_EQ(LevelCheck::CompleteTubeAtStart(b), std::nullopt);
        const ProofResult proof = ExactSolver::Prove(b, 2'000'000);
        EXPECT_EQ(proof.status, ProofStatus::Solvable);
        // The hint solver is a separate search from the prover, so its moves are replayed with
        // Verify. The assertion on has_value must come before the moves are dereferenced.
        const auto hint = AutoSolveAI::SolveList(b, 0, 500);
        ASSERT_TRUE(hint.has_value());
        EXPECT_FALSE(hint->empty());
        EXPECT_TRUE(ExactSolver::Verify(b, *hint));
        // The insertion fails when an earlier level had the same signature, that is, the same
        // board apart from tube order and colour names.
        EXPECT_TRUE(signatures.insert(LevelSignature(b)).second) << "alike an earlier level";
    }
    Log::SetEnabled(true);
    ASSERT_EQ(SmallSet().size(), 60u);
    EXPECT_EQ(SmallSet()[0].data.LevelContain, (Board{{1, 1, 1, 0}, {1, 0, 0, 0}}));
    EXPECT_EQ(SmallSet()[1].data.LevelContain.size(), 3u);
}

TEST(LevelGenerator, SameSeedSameLevelsAndLongerRunsExtendShorterOnes) {
    Log::SetEnabled(false);
    const auto shorter = LevelGenerator(11).Generate(25);
    const auto other = LevelGenerator(12).Generate(25);
    Log::SetEnabled(true);
    int differ = 0;
    for (size_t i = 0; i < shorter.size(); ++i) {
        // The 25 levels must equal the first 25 of the shared 60, so a level may not depend on how
        // many are asked for.
        EXPECT_EQ(shorter[i].data, SmallSet()[i].data) << i;
        differ += shorter[i].data.LevelContain != other[i].data.LevelContain;
    }
    EXPECT_GT(differ, 15);  // levels 0 and 1 are fixed; the rest follow the seed
}

TEST(LevelGenerator, PlanClimbsToTwelveColoursWithinFourteenTubes) {
    int lastColours = 0;
    int breathers = 0;
    // Starts at 2 because levels 0 and 1 are fixed.
    for (int n = 2; n < 2000; ++n) {
        const LevelPlan p = LevelGenerator::PlanFor(n);
        ASSERT_LE(p.tubes, 14) << n;
        ASSERT_LE(p.colours, 12) << n;
        // Each colour fills one tube with its four layers, so two spare tubes mean at least eight
        // free places.
        ASSERT_GE(p.tubes - p.colours, 2) << n;  // room for two tubes' worth of layers
        ASSERT_LE(p.emptyTubes, 2) << n;
        if (p.breather) {
            ++breathers;
            // Written as less than the previous count plus one, this allows an equal number of
            // colours but no more. The continue keeps the breather out of lastColours, so the next
            // ordinary level is compared with the last ordinary one.
            EXPECT_LT(p.colours, LevelGenerator::PlanFor(n - 1).colours + 1) << n;
            continue;
        }
        EXPECT_GE(p.colours, lastColours) << n;  // apart from breathers, never fewer colours
        lastColours = p.colours;
    }
    EXPECT_EQ(lastColours, 12);
    EXPECT_EQ(LevelGenerator::PlanFor(1999).colours, 12);
    EXPECT_GT(breathers, 100);
    // Fewer empty tubes towards the end.
    int early = 0, late = 0;
    // Both sums cover 200 levels, so they can be compared directly. With an early sum of 300, the
    // late one must stay below 225.
    for (int n = 700; n < 900; ++n)
        early += LevelGenerator::PlanFor(n).emptyTubes;
    for (int n = 1800; n < 2000; ++n)
        late += LevelGenerator::PlanFor(n).emptyTubes;
    EXPECT_LT(late, early * 3 / 4);
}

TEST(LevelSignature, AlikeUpToTubeOrderAndColourNames) {
    const Board a = {{1, 2, 3, 1}, {2, 3, 1, 2}, {3, 1, 2, 3}, {0, 0, 0, 0}};
    // Colours 1, 2 and 3 became 7, 5 and 9, and the empty tube moved to the front.
    const Board renamedAndMoved = {{0, 0, 0, 0}, {7, 5, 9, 7}, {5, 9, 7, 5}, {9, 7, 5, 9}};
    // Only the two top layers of the third tube are exchanged. The colour counts stay equal, so
    // the signature has to depend on layer order.
    const Board different = {{1, 2, 3, 1}, {2, 3, 1, 2}, {3, 1, 3, 2}, {0, 0, 0, 0}};
    EXPECT_EQ(LevelSignature(a), LevelSignature(renamedAndMoved));
    EXPECT_NE(LevelSignature(a), LevelSignature(different));
}
