// The special level store and the extra-tube history, over a temporary profile and data root.
#include <gtest/gtest.h>

#include <vector>

#include "core/PackagedDataError.h"
#include "support/ProfileFixture.h"
#include "profile/ExtraTubeManager.h"
#include "profile/GameConfig.h"
#include "profile/SpecialLevelManager.h"
#include "profile/SqliteManager.h"
#include "profile/StatusManager.h"
#include "support/TestFolders.h"

using namespace flasko;

namespace {

// Gives each test its own profile, data root and database, and removes the singletons afterwards
// so that no history reaches the next test.
class LevelHistoryTest : public flasko::testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        GameConfig::Init();
        SqliteManager::Instance().Init();
    }
    void TearDown() override {
        // ExtraTubeManager saves through SqliteManager, so it is destroyed before the database.
        ExtraTubeManager::DestroyInstance();
        SpecialLevelManager::DestroyInstance();
        SqliteManager::DestroyInstance();
        // The total is static state that SpecialLevelManager::Init writes, so it has to be reset
        // by hand.
        GameConfig::SetTotalSpecialCount(0);
        ProfileFixture::TearDown();
        ProfileFolder::SetOverride({});
    }

    // Wins level n with or without the extra tube, as the win sequence does.
    void Win(int n, bool withExtraTube, LevelType type = LevelType::Normal) {
        // The flag must be set before the save, which takes the tube use from it and not from a
        // parameter.
        tubes.SetExtraTubeUsed(withExtraTube);
        tubes.SaveExtraTubeHistory(type, n);
    }

    flasko::test::TempDataRoot root;
    // Both references are bound when the fixture is constructed, before SetUp runs. They are valid
    // until TearDown destroys the instances.
    ExtraTubeManager& tubes = ExtraTubeManager::Instance();
    SqliteManager& db = SqliteManager::Instance();
};

}  // namespace

TEST_F(LevelHistoryTest, AWinWithoutTheExtraTubeClearsTheMarkForGood) {
    // Fills entries 0 to 4, so level 5 becomes the sixth entry: the list index is the level
    // number.
    for (int n = 0; n < 5; ++n)
        Win(n, false);
    Win(5, true);
    EXPECT_EQ(db.GetLevelInfoDataById(5), (LevelDataInfo{5, true}));
    EXPECT_EQ(tubes.AddTubeLevel(), (std::vector<bool>{false, false, false, false, false, true}));

    Win(5, false);
    EXPECT_EQ(db.GetLevelInfoDataById(5), (LevelDataInfo{5, false}));
    EXPECT_FALSE(tubes.AddTubeLevel()[5]);

    // Once a level has been won without the tube, a later win with it does not bring the mark
    // back. The size stays 6, since a repeated win updates its entry instead of adding one.
    Win(5, true);
    EXPECT_EQ(db.GetLevelInfoDataById(5), (LevelDataInfo{5, false}));
    EXPECT_FALSE(tubes.AddTubeLevel()[5]);
    EXPECT_EQ(tubes.AddTubeLevel().size(), 6u);
    EXPECT_TRUE(db.GetAllSepcialLevelDataInfo().empty());
}

TEST_F(LevelHistoryTest, SpecialWinsGoToTheirOwnTableAndList) {
    Win(0, true, LevelType::Special);
    Win(1, false, LevelType::Special);
    EXPECT_EQ(db.GetAllSepcialLevelDataInfo(), (std::vector<SpecialLevelDataInfo>{{0, true}, {1, false}}));
    EXPECT_TRUE(db.GetAllLevelDataInfo().empty());
    EXPECT_TRUE(tubes.AddTubeLevel().empty());
    // Entries inside the list return their own value, while an index outside it, on either side,
    // reads true.
    EXPECT_EQ(tubes.GetSpecialAllExtraTubeHistory(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(tubes.GetSpecialExtraTubeHistory(0));
    EXPECT_FALSE(tubes.GetSpecialExtraTubeHistory(1));
    EXPECT_TRUE(tubes.GetSpecialExtraTubeHistory(2));  // beyond the list
    EXPECT_TRUE(tubes.GetSpecialExtraTubeHistory(-1));
}

TEST_F(LevelHistoryTest, InitRebuildsTheListsByLevelFromTheDatabase) {
    // The rows are inserted out of order as 2, 0, 1. The rebuilt list follows the level numbers,
    // giving false, true, true.
    ASSERT_TRUE(db.InsertDataAll(std::vector<LevelDataInfo>{{2, true}, {0, false}, {1, true}}));
    ASSERT_TRUE(db.InsertDataAll(std::vector<SpecialLevelDataInfo>{{0, true}, {3, true}}));
    tubes.Init();
    tubes.Init();  // a second start-up does not double the lists
    EXPECT_EQ(tubes.AddTubeLevel(), (std::vector<bool>{false, true, true}));
    // A level without a row reads false and the rows after it keep their own entries.
    EXPECT_EQ(tubes.SpecialLevelExtraTubeHistory(), (std::vector<bool>{true, false, false, true}));

    // Level 4 is saved while the list has three entries, so level 3 is filled in as false before
    // level 4 is added.
    Win(4, true);
    EXPECT_EQ(tubes.AddTubeLevel(), (std::vector<bool>{false, true, true, false, true}));
}

TEST_F(LevelHistoryTest, SpecialCountAndUnlockCount) {
    // The count must be read correctly with a line ending behind it.
    root.WriteText("ExLevel/SpecialCount", "3\r\n");
    auto& special = SpecialLevelManager::Instance();
    special.Init();
    EXPECT_EQ(special.TotalLevelCount(), 3);
    EXPECT_EQ(GameConfig::TotalSpecialCount(), 3);
    EXPECT_EQ(special.unlcokCount(), -1);  // no special level reached yet
    EXPECT_FLOAT_EQ(special.CalculateProcessByData(), -1.0f);
    EXPECT_TRUE(special.UnlockTable().empty());

    // The result follows the highest index reached but is capped by the total: 1 gives 1, and 10
    // gives 3.
    StatusManager::SetHighestSpecialLevelIndex(1);
    EXPECT_EQ(special.CalUnlockCount(), 1);
    StatusManager::SetHighestSpecialLevelIndex(10);
    EXPECT_EQ(special.CalUnlockCount(), 3);
}

TEST_F(LevelHistoryTest, TheSpecialCountIsRequired) {
    auto& special = SpecialLevelManager::Instance();
    // The null case leaves the resource absent and must come first, because the second case writes
    // it into the same root. The cast gives both list elements the type const char*, without which
    // the list would not compile.
    for (const char* text : {static_cast<const char*>(nullptr), "three"}) {
        if (text) root.WriteText("ExLevel/SpecialCount", text);
        try {
            special.Init();
            // Reached when Init returns without throwing. An exception of another type is not
            // caught here and fails the test as well.
            FAIL() << "a missing or malformed count must be reported";
        } catch (const PackagedDataError& e) {
            EXPECT_EQ(e.Resource(), "ExLevel/SpecialCount");
        }
    }
}
