/*
 * Tests the reading and writing of level folders and the check that runs over a whole folder. Each
 * test builds its files in a temporary folder, with WriteLevel enciphering a board the way level
 * files are stored. The main test plants one kind of fault per level and expects CheckFolder to
 * report it under that level's number. The last test calls the colour and complete-tube checks
 * directly on boards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/Util.h"
#include "engine/Log.h"
#include "levels/LevelCheck.h"
#include "levels/LevelFolder.h"
#include "support/TestFolders.h"

using namespace flasko;
namespace fs = std::filesystem;

namespace {

// The number n sets the file name, while levelIndex sets the number stored inside. They agree
// unless a levelIndex of 0 or more is passed, which lets a test write a file whose content
// contradicts its name.
void WriteLevel(const fs::path& dir, int n, const Board& board, int levelIndex = -1) {
    LevelData d;
    d.LevelIndex = levelIndex < 0 ? n : levelIndex;
    d.LevelContain = board;
    LevelFolder::WriteFile(dir / (LevelFolder::LevelName(n) + ".txt"), LevelFolder::Encipher(d));
}

}  // namespace

// Numbers are padded to five digits, and longer ones are kept whole.
TEST(LevelFolder, NamesAndCounts) {
    EXPECT_EQ(LevelFolder::LevelName(7), "Level_00007");
    EXPECT_EQ(LevelFolder::LevelName(123456), "Level_123456");
    EXPECT_EQ(LevelFolder::ExLevelName(42), "ExLevel_00042");
    test::TempFolder t;
    const fs::path count = t.Path() / "Level_Count.txt";
    for (const char* good : {"2000", "2000\n", " 12 "}) {
        LevelFolder::WriteFile(count, good);
        EXPECT_NO_THROW(LevelFolder::ReadCount(count)) << good;
    }
    // The last text has only digits but does not fit a 32-bit int, so it must be refused rather
    // than wrapped.
    for (const char* bad : {"", "12a", "-3", "99999999999"}) {
        LevelFolder::WriteFile(count, bad);
        EXPECT_THROW(LevelFolder::ReadCount(count), std::runtime_error) << bad;
    }
    EXPECT_THROW(LevelFolder::ReadCount(t.Path() / "missing.txt"), std::runtime_error);
}

TEST(LevelFolder, LevelFilesRoundTripAndBadFilesNameThemselves) {
    test::TempFolder t;
    WriteLevel(t.Path(), 0, {{1, 1, 1, 0}, {1, 0, 0, 0}});
    const LevelData back = LevelFolder::ReadLevel(t.Path() / "Level_00000.txt");
    EXPECT_EQ(back.LevelContain, (Board{{1, 1, 1, 0}, {1, 0, 0, 0}}));
    // The two files fail at different stages: the first cannot be deciphered, the second deciphers
    // to text that is not JSON. Both errors must carry the file name, so that a fault in a large
    // folder can be found.
    LevelFolder::WriteFile(t.Path() / "bad.txt", "not base64!");
    LevelFolder::WriteFile(t.Path() / "notjson.txt", Util::Encrypt("{oops"));
    for (const char* name : {"bad.txt", "notjson.txt"}) {
        try {
            LevelFolder::ReadLevel(t.Path() / name);
            ADD_FAILURE() << name << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

TEST(LevelCheck, ReportsEveryFaultWithItsLevelNumber) {
    Log::SetEnabled(false);
    test::TempFolder t;
    // Two colours with four layers each and one empty tube. Level 5 below holds the same tubes
    // with the first two exchanged, which is enough to be alike.
    const Board good = {{1, 1, 2, 2}, {2, 2, 1, 1}, {0, 0, 0, 0}};
    WriteLevel(t.Path(), 0, {{1, 1, 1, 0}, {1, 0, 0, 0}});
    WriteLevel(t.Path(), 1, good);
    WriteLevel(t.Path(), 2, {{1, 1, 2, 2}, {2, 2, 1, 0}, {0, 0, 0, 0}});  // colour 1 three times
    WriteLevel(t.Path(), 3, {{3, 3, 3, 3}, {1, 2, 1, 2}, {2, 1, 2, 1}, {0, 0, 0, 0}});  // starts complete
    WriteLevel(t.Path(), 4, {{1, 2, 1, 2}, {2, 1, 2, 1}});                              // no room to move
    WriteLevel(t.Path(), 5, {{2, 2, 1, 1}, {1, 1, 2, 2}, {0, 0, 0, 0}});                // alike level 1
    WriteLevel(t.Path(), 6, {{1, 3, 3, 1}, {3, 1, 1, 3}, {0, 0, 0, 0}}, 60);            // wrong LevelIndex
    // level 7 is missing
    LevelFolder::WriteFile(t.Path() / "Level_Count.txt", "8");
    // The count file says 8, so levels 0 to 7 are expected, and the absent level 7 becomes a
    // failure in the summary instead of an exception.
    const CheckSummary s = LevelCheck::CheckFolder(t.Path(), {});
    Log::SetEnabled(true);
    EXPECT_FALSE(s.special);
    EXPECT_EQ(s.levels, 8);
    std::map<int, std::vector<std::string>> byLevel;
    for (const auto& f : s.failures)
        byLevel[f.level].push_back(f.reason);
    EXPECT_EQ(byLevel.count(0) + byLevel.count(1), 0u);
    // Looking up a level through byLevel[level] adds an empty entry if there is none. Asking about
    // level 0 or 1 here would upset the size check at the end, which expects just levels 2 to 7.
    auto has = [&](int level, const std::string& part) {
        for (const auto& r : byLevel[level]) {
            if (r.find(part) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(2, "colour 1"));
    EXPECT_TRUE(has(3, "tube 0 starts complete"));
    EXPECT_TRUE(has(4, "not solvable"));
    EXPECT_TRUE(has(4, "hint solver"));
    EXPECT_TRUE(has(5, "alike level 1"));
    EXPECT_TRUE(has(6, "LevelIndex is 60"));
    EXPECT_TRUE(has(7, "Level_00007.txt"));
    EXPECT_EQ(byLevel.size(), 6u);
}

TEST(LevelCheck, FolderWithoutCountFileIsAnError) {
    test::TempFolder t;
    // Without a count there is no range of levels to check, so this throws instead of returning a
    // summary.
    EXPECT_THROW(LevelCheck::CheckFolder(t.Path(), {}), std::runtime_error);
}

TEST(LevelCheck, ColourAndCompleteTubeChecksFollowTheLevelStore) {
    // The answer is the colour itself: 2 occurs three times and comes before 3, which occurs
    // twice. Since -1 can be an answer, no wrong colour is shown by nullopt.
    EXPECT_EQ(LevelCheck::WrongColour({{1, 1, 1, 1}, {2, 2, 2, 0}, {3, 3, 0, 0}}), 2);  // first wrong one
    EXPECT_EQ(LevelCheck::WrongColour({{13, 0, 0, 0}}), 13);
    EXPECT_EQ(LevelCheck::WrongColour({{-1, 0, 0, 0}}), -1);
    EXPECT_EQ(LevelCheck::WrongColour({{0, 0, 0, 0}}), std::nullopt);
    // Counted from the tube's first entry: [2,1,1,1] has only one 2 and is not flagged.
    EXPECT_EQ(LevelCheck::CompleteTubeAtStart({{2, 1, 1, 1}, {1, 2, 2, 2}}), std::nullopt);
    // Here the answer is a tube's index, and an empty tube is not complete although its entries
    // are equal.
    EXPECT_EQ(LevelCheck::CompleteTubeAtStart({{0, 0, 0, 0}, {5, 5, 5, 5}}), 1);
}
