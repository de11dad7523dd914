/*
 * Pins down what the level database promises: rows come back in id order, normal and special
 * levels do not mix, and writes report by their result whether they changed anything. Each test
 * first creates a temporary profile and then works on the shared SqliteManager instance, which by
 * default is already open at that point. The last tests cover a closed connection and a file that
 * cannot be opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "profile/SqliteManager.h"
#include "support/TempProfile.h"

using namespace flasko;
using flasko::test::CapturedLog;
using flasko::test::TempProfile;

namespace {

// Keeps the order of the rows, so comparing the result checks order and presence but not the
// flags.
std::vector<int> Ids(const std::vector<LevelDataInfo>& rows) {
    std::vector<int> ids;
    for (const auto& r : rows)
        ids.push_back(r.Id);
    return ids;
}

}  // namespace

TEST(SqliteManager, AFreshInstallHasAnEmptyDatabaseFile) {
    // Capture has to start before the profile is created, because the path is logged during that
    // set-up.
    CapturedLog log;
    TempProfile profile;
    const auto file = profile.Path() / "MainGame" / "GameData" / "Flasko.db";
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(log.With("Final PATH: "),
              std::vector<std::string>{"[Brio-Velmo] [DataService] Final PATH: " + file.string()});
    auto& db = SqliteManager::Instance();
    EXPECT_TRUE(db.GetAllLevelDataInfo().empty());
    EXPECT_TRUE(db.GetAllSepcialLevelDataInfo().empty());
    EXPECT_FALSE(db.GetLevelInfoDataById(0));
}

TEST(SqliteManager, RowsComeBackInIdOrderAndTheTablesAreSeparate) {
    TempProfile profile;
    auto& db = SqliteManager::Instance();
    // Inserted as 2, 0, 1 and read back as 0, 1, 2: the order comes from the id, not from the time
    // of insertion.
    EXPECT_TRUE(db.InsertData(LevelDataInfo{2, true}));
    EXPECT_TRUE(db.InsertData(LevelDataInfo{0, false}));
    EXPECT_TRUE(db.InsertData(LevelDataInfo{1, true}));
    EXPECT_TRUE(db.InsertData(SpecialLevelDataInfo{7, true}));

    EXPECT_EQ(db.GetAllLevelDataInfo(), (std::vector<LevelDataInfo>{{0, false}, {1, true}, {2, true}}));
    EXPECT_EQ(db.GetLevelDataInfoAll(), db.GetAllLevelDataInfo());
    EXPECT_EQ(db.GetLevelInfoDataById(1), (LevelDataInfo{1, true}));
    // Id 7 exists only as a special level and id 2 only as a normal one, so a lookup in the wrong
    // table would find a row.
    EXPECT_FALSE(db.GetLevelInfoDataById(7));
    EXPECT_EQ(db.GetSpecialLevelDataInfoByIndex(7), (SpecialLevelDataInfo{7, true}));
    EXPECT_FALSE(db.GetSpecialLevelDataInfoByIndex(2));
}

TEST(SqliteManager, WritesReportWhetherTheyStoredAnything) {
    TempProfile profile;
    auto& db = SqliteManager::Instance();
    ASSERT_TRUE(db.InsertData(LevelDataInfo{5, true}));
    EXPECT_FALSE(db.InsertData(LevelDataInfo{5, false}));  // the Id is taken
    // The refused insert must not have touched the flag of the existing row.
    EXPECT_EQ(db.GetLevelInfoDataById(5), (LevelDataInfo{5, true}));

    EXPECT_TRUE(db.UpDateData(LevelDataInfo{5, false}));
    EXPECT_EQ(db.GetLevelInfoDataById(5), (LevelDataInfo{5, false}));
    // An update does not insert: with no row 6 it reports false, and the row stays absent.
    EXPECT_FALSE(db.UpDateData(LevelDataInfo{6, false}));
    EXPECT_FALSE(db.GetLevelInfoDataById(6));

    ASSERT_TRUE(db.InsertData(SpecialLevelDataInfo{5, false}));
    EXPECT_TRUE(db.UpDateSpecialLevelData(SpecialLevelDataInfo{5, true}));
    EXPECT_EQ(db.GetSpecialLevelDataInfoByIndex(5), (SpecialLevelDataInfo{5, true}));

    EXPECT_TRUE(db.DeleteData(LevelDataInfo{5, false}));
    EXPECT_FALSE(db.DeleteData(LevelDataInfo{5, false}));
    EXPECT_FALSE(db.GetLevelInfoDataById(5));
    EXPECT_TRUE(db.GetSpecialLevelDataInfoByIndex(5));  // only that table's row went
}

TEST(SqliteManager, ListWritesStoreAllRowsOrNone) {
    TempProfile profile;
    auto& db = SqliteManager::Instance();
    ASSERT_TRUE(db.InsertDataAll(std::vector<LevelDataInfo>{{0, false}, {1, true}}));
    // Id 1 is taken, so the whole list fails; id 2, although free and first in the list, must not
    // remain.
    EXPECT_FALSE(db.InsertDataAll(std::vector<LevelDataInfo>{{2, false}, {1, false}}));
    EXPECT_EQ(Ids(db.GetAllLevelDataInfo()), (std::vector<int>{0, 1}));

    // A replacement that fails keeps what was there; one that works leaves only the new rows.
    EXPECT_FALSE(db.ReplaceDataAll(std::vector<LevelDataInfo>{{3, false}, {3, true}}));
    // The list collided with itself on id 3, and the old rows must survive that failure.
    EXPECT_EQ(Ids(db.GetAllLevelDataInfo()), (std::vector<int>{0, 1}));
    EXPECT_TRUE(db.ReplaceDataAll(std::vector<LevelDataInfo>{{4, true}}));
    EXPECT_EQ(db.GetAllLevelDataInfo(), (std::vector<LevelDataInfo>{{4, true}}));

    ASSERT_TRUE(db.InsertDataAll(std::vector<SpecialLevelDataInfo>{{0, true}}));
    // The template argument picks the table; the special row added just before shows that the
    // other one is left alone.
    EXPECT_TRUE(db.DeleteDataAll<LevelDataInfo>());
    EXPECT_TRUE(db.GetAllLevelDataInfo().empty());
    EXPECT_EQ(db.GetAllSepcialLevelDataInfo().size(), 1u);
    EXPECT_TRUE(db.DeleteDataAll<SpecialLevelDataInfo>());
    EXPECT_TRUE(db.GetAllSepcialLevelDataInfo().empty());
}

TEST(SqliteManager, RowsOutliveTheConnectionAndAClosedDatabaseRefusesQuietly) {
    TempProfile profile;
    auto& db = SqliteManager::Instance();
    ASSERT_TRUE(db.InsertData(LevelDataInfo{3, true}));
    db.SQLClose();
    EXPECT_FALSE(db.IsConnected());
    // An empty result can also mean a closed database; IsConnected tells the two apart.
    EXPECT_TRUE(db.GetAllLevelDataInfo().empty());
    EXPECT_FALSE(db.InsertData(LevelDataInfo{4, true}));

    // Init on the same instance opens the same file again: row 3 is back, and the refused row 4 is
    // not.
    db.Init();
    EXPECT_EQ(db.GetAllLevelDataInfo(), (std::vector<LevelDataInfo>{{3, true}}));
}

TEST(SqliteManager, ADatabaseThatCannotBeOpenedIsAnError) {
    // With false the opening is left to the test, so the folder can be put in place first.
    TempProfile profile(false);
    // A folder where the database file should be.
    std::filesystem::create_directories(GameConfig::DBPath() / "Flasko.db");
    EXPECT_THROW(SqliteManager::Instance().Init(), DatabaseError);
}
