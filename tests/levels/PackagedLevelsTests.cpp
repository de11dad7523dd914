#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "levels/LevelCheck.h"
#include "levels/LevelFolder.h"
#include "levels/LevelGenerator.h"
#include "levels/SpecialLevels.h"

using namespace flasko;
namespace fs = std::filesystem;

// The whole packaged set: counts, complete tubes, level numbers, alike levels, exact proofs and
// the hint solver on every level.
TEST(PackagedLevels, EveryNormalLevelPassesTheFullCheck) {
    Log::SetEnabled(false);
    const CheckSummary s = LevelCheck::CheckFolder(Resources::Root() / "Level", {});
    Log::SetEnabled(true);
    EXPECT_EQ(s.levels, LevelGenerator::PackagedCount);
    EXPECT_EQ(s.proven, s.levels);
    EXPECT_EQ(s.hintSolved, s.levels);
    for (const auto& f : s.failures)
        ADD_FAILURE() << "level " << f.level << ": " << f.reason;
}

// Regenerating from the packaged seed gives the packaged bytes (checked on the first levels; a
// level does not depend on how many follow it).
TEST(PackagedLevels, GeneratorReproducesTheFirstLevelsByteForByte) {
    Log::SetEnabled(false);
    const auto levels = LevelGenerator(LevelGenerator::PackagedSeed).Generate(40);
    Log::SetEnabled(true);
    for (const auto& level : levels) {
        const fs::path file =
            Resources::Root() / "Level" / (LevelFolder::LevelName(level.data.LevelIndex) + ".txt");
        EXPECT_EQ(LevelFolder::ReadFile(file), LevelFolder::Encipher(level.data)) << file;
    }
}

TEST(PackagedLevels, EverySpecialLevelIsProvenAndReproducible) {
    const fs::path dir = Resources::Root() / "ExLevel";
    const CheckSummary s = LevelCheck::CheckFolder(dir, {});
    EXPECT_TRUE(s.special);
    EXPECT_EQ(s.levels, SpecialLevels::PackagedCount);
    EXPECT_EQ(s.proven, s.levels);
    for (const auto& f : s.failures)
        ADD_FAILURE() << "special level " << f.level << ": " << f.reason;
    for (const auto& level :
         SpecialLevels(SpecialLevels::PackagedSeed).Generate(SpecialLevels::PackagedCount)) {
        const fs::path file = dir / (LevelFolder::ExLevelName(level.data.LevelIndex) + ".txt");
        EXPECT_EQ(LevelFolder::ReadFile(file), LevelFolder::Encipher(level.data)) << file;
    }
}
