// The player's stores recover as a whole at start-up: progress comes back from the last save
// point, the level-info rows from the progress, and the player hears of it once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "engine/PreferenceStore.h"
#include "engine/StoreFile.h"
#include "engine/SystemLanguage.h"
#include "profile/LanguageManager.h"
#include "profile/ProfileStores.h"
#include "profile/SqliteManager.h"
#include "profile/StatusManager.h"
#include "profile/TemplateManager.h"
#include "support/TempProfile.h"

using namespace flasko;
using flasko::test::TempProfile;
namespace fs = std::filesystem;

namespace {

class ProfileStoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        StoreRecovery::Take();
        TemplateManager::Instance().Init();
        SystemLocale::SetOverride("en_US.UTF-8");
        LanguageManager::Instance().Init();
    }
    void TearDown() override {
        EventBus::Send(GEvent_Start_Game{});  // lets a pending toast go
        LanguageManager::DestroyInstance();
        TemplateManager::DestroyInstance();
        SystemLocale::ClearOverride();
    }

    // Levels 0..41 won, 500 coins; the last win is the save point.
    static void Play() {
        for (int level = 0; level < 42; ++level)
            SqliteManager::Instance().InsertData(LevelDataInfo{level, level == 3});
        StatusManager::SetCoin(500);
        StatusManager::SetHighestLevelIndex(42);
        StatusManager::SetCoin(520);  // after the save point
    }

    // As if the process ended and started again.
    static void Restart() {
        SqliteManager::DestroyInstance();
        flasko::testing::CloseDefaultStores();
        SqliteManager::Instance().Init();
    }

    static fs::path Database(const TempProfile& p) {
        return p.Path() / "MainGame" / "GameData" / "Flasko.db";
    }

    static void Garble(const fs::path& file) {
        for (const char* side : {"-wal", "-shm"})
            fs::remove(file.string() + side);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(8192, 'z');
    }
};

}  // namespace

TEST_F(ProfileStoresTest, AProgressKeyOfAnotherKindBringsBackTheLastSavePoint) {
    TempProfile profile;
    Play();
    PreferenceStore::Default().SetString("HighestLevelIndex", "abc");
    Restart();
    EXPECT_EQ(StatusManager::HighestLevelIndex(), 42);
    EXPECT_EQ(StatusManager::Coin(), 500);
    EXPECT_NE(ProfileStores::RecoveryText().find("level 43, 500 coins"), std::string::npos);
}

TEST_F(ProfileStoresTest, ADamagedLevelDatabaseNoLongerStopsTheGame) {
    struct Case {
        const char* name;
        bool keepCopy;
    };
    for (const Case c : {Case{"restored from its copy", true}, Case{"rebuilt from the progress", false}}) {
        SCOPED_TRACE(c.name);
        TempProfile profile;
        Play();
        if (!c.keepCopy) fs::remove(StoreFile::BackupPath(Database(profile)));
        SqliteManager::DestroyInstance();
        Garble(Database(profile));
        ASSERT_NO_THROW(Restart());
        const auto rows = SqliteManager::Instance().GetAllLevelDataInfo();
        ASSERT_EQ(rows.size(), 42u);
        for (int level = 0; level < 42; ++level)
            EXPECT_EQ(rows[static_cast<size_t>(level)].Id, level);
        // The extra-tube mark comes only from a copy; a rebuilt row cannot know it.
        EXPECT_EQ(rows[3].ExtraTubeUsed, c.keepCopy);
        EXPECT_EQ(StatusManager::HighestLevelIndex(), 42);
        EXPECT_TRUE(fs::exists(Database(profile).string() + ".unreadable"));
        EventBus::Send(GEvent_Start_Game{});
    }
}

TEST_F(ProfileStoresTest, ThePlayerIsToldOnceWhatWasRestored) {
    TempProfile profile;
    Play();
    flasko::testing::CloseDefaultStores();
    Garble(profile.Path() / PreferenceStore::FileName);
    Restart();
    EXPECT_EQ(StatusManager::HighestLevelIndex(), 42);
    const std::string text = ProfileStores::RecoveryText();
    EXPECT_NE(text.find("43"), std::string::npos) << text;  // the level shown, counted from 1
    EXPECT_NE(text.find("500"), std::string::npos) << text;
    EventBus::Send(GEvent_Start_Game{});
    EXPECT_EQ(ProfileStores::RecoveryText(), "") << "once";

    // Without any copy the player is told that too: never a silent reset.
    flasko::testing::CloseDefaultStores();
    fs::remove(StoreFile::BackupPath(profile.Path() / PreferenceStore::FileName));
    Garble(profile.Path() / PreferenceStore::FileName);
    Restart();
    EXPECT_EQ(StatusManager::HighestLevelIndex(), 0);
    EXPECT_FALSE(ProfileStores::RecoveryText().empty());
}
