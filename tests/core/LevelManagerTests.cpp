/*
 * Exercises loading puzzle levels by number from a temporary data folder: the count that bounds
 * normal levels, the separate special levels, and two checks that walk the whole range. Most tests
 * write a count and some encrypted level files, call Init to read the count, then query the
 * manager. Out-of-range numbers give an empty result, while unusable data throws a
 * PackagedDataError naming its resource. Lookups take zero-based numbers, but the checks report
 * levels counted from one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LevelFiles.h"
#include "core/LevelManager.h"
#include "core/PackagedDataError.h"
#include "core/Util.h"
#include "support/TestFolders.h"

using namespace flasko;
using flasko::test::CapturedLog;
using flasko::test::TempDataRoot;

namespace {

// Binds each test to its own manager: the reference is taken when the fixture is constructed, and
// TearDown destroys the instance, so no count carries over into the next test. Nothing may use the
// reference after TearDown.
class LevelManagerTest : public testing::Test {
protected:
    void TearDown() override { LevelManager::DestroyInstance(); }

    // Stores a normal level as encrypted JSON at its own path. The count is left alone, so a test
    // must also write Level_Count and call Init to bring the level into range.
    void WriteLevel(int n, const Board& tubes) {
        LevelData level;
        level.Id = "L" + std::to_string(n);
        level.LevelIndex = n;
        level.LevelContain = tubes;
        root.WriteText(LevelFiles::LevelPath(LevelType::Normal, n), Util::Encrypt(ToJson(level)));
    }

    // The PackagedDataError thrown by f, so a test can check which resource it names.
    template <class F>
    static std::string ErrorResource(F f) {
        // Any other exception type passes through and fails the test, so a match also proves the
        // kind of error.
        try {
            f();
        } catch (const PackagedDataError& e) {
            return e.Resource();
        }
        return "(nothing thrown)";
    }

    TempDataRoot root;
    LevelManager& levels = LevelManager::Instance();
};

// Passes both checks: colours 1 and 2 appear four times each, and no tube is filled with one
// colour.
const Board kGoodLevel = {{1, 2, 1, 2}, {2, 1, 2, 1}, {0, 0, 0, 0}};

}  // namespace

TEST(LevelFiles, NamesHaveAtLeastFiveDigits) {
    EXPECT_EQ(LevelFiles::LevelName(LevelType::Normal, 7), "Level_00007");
    EXPECT_EQ(LevelFiles::LevelName(LevelType::Normal, 123456), "Level_123456");
    EXPECT_EQ(LevelFiles::LevelPath(LevelType::Special, 42), "ExLevel/ExLevel_00042");
}

TEST_F(LevelManagerTest, LoadsLevelsByNumberBelowTheCount) {
    // Just levels 0 and 1999 exist on disk, so Init has to succeed without the files in between.
    root.WriteText("Level/Level_Count", "2000");
    WriteLevel(0, kGoodLevel);
    // Zeros lie beneath colours here; the board must come back cell for cell, not compacted.
    WriteLevel(1999, {{3, 3, 0, 0}, {0, 3, 0, 3}});
    levels.Init();
    EXPECT_EQ(levels.TotalLevelCount(), 2000);

    const auto last = levels.GetLevelData(1999);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Id, "L1999");
    EXPECT_EQ(last->LevelContain, (Board{{3, 3, 0, 0}, {0, 3, 0, 3}}));
    EXPECT_EQ(levels.GetLevelData(0)->LevelContain, kGoodLevel);

    EXPECT_FALSE(levels.GetLevelData(2000));
    EXPECT_FALSE(levels.GetLevelData(-1));
    EXPECT_EQ(levels.GetDataJsonStr(LevelType::Normal, 2000), "");
    EXPECT_NE(levels.GetDataJsonStr(LevelType::Normal, 0).find("\"LevelContain\""), std::string::npos);
}

TEST_F(LevelManagerTest, LoadsSpecialLevelsFromTheirOwnFolder) {
    ExtraLevelData special;
    special.Id = "S3";
    special.MysteryLevel = true;
    TubeData tube;
    tube.Contain = {1, 2};
    tube.KeyType = 2;
    special.LevelContainTop = {tube};
    root.WriteText("ExLevel/ExLevel_00003", Util::Encrypt(ToJson(special)));

    // Init is not called in this test, so special levels load without any count.
    const auto loaded = levels.GetExtraLevelData(3);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, special);
    EXPECT_FALSE(levels.GetLevelData(3));  // a normal level of that number does not exist
    // A missing special level is an empty result, unlike a missing normal level below the count,
    // which throws.
    EXPECT_FALSE(levels.GetExtraLevelData(4));
}

TEST_F(LevelManagerTest, CountMustBeADecimalInteger) {
    EXPECT_EQ(ErrorResource([&] { levels.Init(); }), "Level/Level_Count");  // missing

    // The last entry is all digits but exceeds the range of a 32-bit int.
    const char* bad[] = {"", "  ", "abc", "12x", "-3", "1.5", "99999999999"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        root.WriteText("Level/Level_Count", text);
        EXPECT_EQ(ErrorResource([&] { levels.Init(); }), "Level/Level_Count");
    }

    // Surrounding whitespace is accepted, and the same manager can still be initialised after the
    // failed attempts above.
    root.WriteText("Level/Level_Count", " 12\r\n");
    levels.Init();
    EXPECT_EQ(levels.TotalLevelCount(), 12);
}

TEST_F(LevelManagerTest, MalformedLevelFilesThrowNamingTheResource) {
    const std::string notBase64 = "this is not base64!";
    // Valid Base64, but of bytes that never went through Encrypt, so the failure has to come after
    // decoding.
    const std::string badPadding = Util::Base64Encode(std::string(16, '\x01'));
    const std::string notJson = Util::Encrypt("{\"LevelContain\": [[1,2");
    // Decrypts and parses as JSON; only the type of LevelContain is wrong.
    const std::string wrongShape = Util::Encrypt("{\"LevelContain\": \"tubes\"}");
    for (const std::string& text : {std::string(), notBase64, badPadding, notJson, wrongShape}) {
        SCOPED_TRACE(text);
        // No count has been read here, yet a file that exists and is malformed must still throw
        // instead of giving an empty result.
        root.WriteText("Level/Level_00003", text);
        EXPECT_EQ(ErrorResource([&] { levels.GetLevelData(3); }), "Level/Level_00003");
    }
    root.WriteText("ExLevel/ExLevel_00001", notJson);
    EXPECT_EQ(ErrorResource([&] { levels.GetExtraLevelData(1); }), "ExLevel/ExLevel_00001");
}

TEST_F(LevelManagerTest, CheckLevelLogsEachBadLevelOnce) {
    root.WriteText("Level/Level_Count", "4");
    WriteLevel(0, kGoodLevel);
    WriteLevel(1, {{7, 7, 7, 1}, {1, 1, 2, 2}, {2, 2, 0, 0}});  // 7 and 1 three times each: one line
    WriteLevel(2, {{13, 13, 13, 13}});                          // a colour the game does not have
    WriteLevel(3, {{5, 5, 6, 6}, {6, 6, 5, 5}, {0, 0, 0, 0}});
    levels.Init();

    CapturedLog log;
    // The logged numbers are one higher than the file numbers: files 1 and 2 appear as levels 2
    // and 3.
    EXPECT_FALSE(levels.CheckLevel());
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"[Brio-Velmo] [LevelCheck] [LevelManager] Error Level:2",
                                        "[Brio-Velmo] [LevelCheck] [LevelManager] Error Level:3"}));

    // The bad files stay on disk; lowering the count to 1 and calling Init again leaves only level
    // 0 to check.
    root.WriteText("Level/Level_Count", "1");
    levels.Init();
    EXPECT_TRUE(levels.CheckLevel());
}

TEST_F(LevelManagerTest, ChecksThrowForAFileMissingInsideTheRange) {
    root.WriteText("Level/Level_Count", "3");
    WriteLevel(0, kGoodLevel);
    WriteLevel(2, kGoodLevel);
    // Init accepts the gap at level 1; the checks then throw on reaching it and do not skip it.
    levels.Init();
    EXPECT_EQ(ErrorResource([&] { levels.CheckLevel(); }), "Level/Level_00001");
    EXPECT_EQ(ErrorResource([&] { levels.CheckLevelHaveCompleteTube(); }), "Level/Level_00001");
}

TEST_F(LevelManagerTest, CheckLevelHaveCompleteTubeFindsTubesOfFourOfTheFirstColour) {
    const Board levelsToCheck[] = {
        kGoodLevel,
        {{4, 4, 4, 4}, {3, 3, 3, 3}},  // two such tubes: still one line
        {{0, 0, 0, 0}, {4, 4, 0, 4}},  // an empty tube, and only three of colour 4
        {{4, 0, 4, 4, 4}},             // zeros anywhere do not matter
        {{}, {1, 2, 1, 1}},
    };
    // Taken from the array, so a board added above is covered without editing a number.
    root.WriteText("Level/Level_Count", std::to_string(std::size(levelsToCheck)));
    for (size_t n = 0; n < std::size(levelsToCheck); ++n)
        WriteLevel(static_cast<int>(n), levelsToCheck[n]);
    levels.Init();

    CapturedLog log;
    // Boards 1 and 3 match and are returned as 2 and 4, the same numbering as the log.
    EXPECT_EQ(levels.CheckLevelHaveCompleteTube(), (std::vector<int>{2, 4}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "[Brio-Velmo] [CheckLevelHaveCompleteTube] [LevelManager] Error Level:2",
                             "[Brio-Velmo] [CheckLevelHaveCompleteTube] [LevelManager] Error Level:4"}));
}

// Below the count every level must give a board that can be played; otherwise the run would
// show an empty board and never end.
TEST_F(LevelManagerTest, EveryLevelBelowTheCountIsPlayableOrAPackagedDataError) {
    // A count of zero is a valid integer but still refused, so at least one level must exist.
    root.WriteText("Level/Level_Count", "0");
    EXPECT_EQ(ErrorResource([&] { levels.Init(); }), "Level/Level_Count");

    root.WriteText("Level/Level_Count", "4");
    WriteLevel(0, kGoodLevel);
    WriteLevel(2, {});                               // no tubes
    WriteLevel(3, {{1, 2, 1, 2}, {2, 1, 2, 1, 9}});  // five layers in a tube of four
    // Init succeeds despite levels 1 to 3 being unusable; each error appears only when that level
    // is requested, and level 0 stays loadable.
    levels.Init();
    EXPECT_TRUE(levels.GetLevelData(0));
    EXPECT_EQ(ErrorResource([&] { levels.GetLevelData(1); }), "Level/Level_00001");  // missing
    EXPECT_EQ(ErrorResource([&] { levels.GetLevelData(2); }), "Level/Level_00002");
    EXPECT_EQ(ErrorResource([&] { levels.GetLevelData(3); }), "Level/Level_00003");
    EXPECT_FALSE(levels.GetLevelData(4));  // beyond the count: no level, not an error
    EXPECT_FALSE(levels.GetLevelData(-1));
}
