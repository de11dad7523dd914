// A store that cannot be read comes back from its last good copy; the damaged file is kept aside
// and the recovery is noted for the player. Without a good copy it starts empty, also noted.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/PreferenceStore.h"
#include "engine/SaveFile.h"
#include "engine/StoreFile.h"
#include "support/ProfileFixture.h"

using namespace flasko;
using flasko::testing::CloseDefaultStores;
namespace fs = std::filesystem;

namespace {

class StoreRecoveryTest : public flasko::testing::ProfileFixture {
public:
    // Recovery notes are held outside the fixture, so those left by an earlier test are taken and
    // dropped here; otherwise the counts below would be off.
    void SetUp() override {
        ProfileFixture::SetUp();
        StoreRecovery::Take();
    }
    fs::path File() const { return folder / PreferenceStore::FileName; }

    // A profile at level 42 with 500 coins, its last good copy taken, then one more value.
    void PlayAndBackUp() {
        // The last value is set after the backup on purpose: reading 500 later proves that the
        // copy was used, 480 that the live file was. Closing the stores lets a test damage the
        // file and makes the next Default() open it again.
        auto& prefs = PreferenceStore::Default();
        prefs.SetInt("HighestLevelIndex", 41);
        prefs.SetInt("Coin", 500);
        prefs.Backup();
        prefs.SetInt("Coin", 480);
        CloseDefaultStores();
    }

    // Replaces the whole content, so nothing of the old file remains behind shorter bytes. The
    // store should be closed first.
    static void Overwrite(const fs::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static void Sql(const fs::path& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Binary mode and stream buffer iterators keep the bytes as they are, whitespace included.
    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// One way to spoil a closed store file. The name becomes part of the test name, so it must be made
// of letters, digits and underscores.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

class DamagedPreferences : public StoreRecoveryTest, public ::testing::WithParamInterface<Damage> {};

}  // namespace

TEST_P(DamagedPreferences, ComeBackFromTheLastGoodCopy) {
    PlayAndBackUp();
    // PlayAndBackUp has closed the store, so the damage meets a file at rest and is noticed when
    // Default() opens it below.
    GetParam().apply(File());

    auto& prefs = PreferenceStore::Default();
    EXPECT_EQ(prefs.GetInt("HighestLevelIndex", -1), 41);
    EXPECT_EQ(prefs.GetInt("Coin", -1), 500);  // as at the last save point
    // Take hands over the pending notes and clears them, which is why the second call further down
    // can expect none.
    const auto notes = StoreRecovery::Take();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].store, "Preferences.db");
    EXPECT_TRUE(notes[0].restored);
    prefs.SetInt("Coin", 510);  // the restored store is an ordinary store again
    CloseDefaultStores();
    // This reopening reads the file written after the recovery. A value of 500 here would mean the
    // copy had been restored a second time.
    EXPECT_EQ(PreferenceStore::Default().GetInt("Coin", -1), 510);
    EXPECT_TRUE(StoreRecovery::Take().empty()) << "recovered once, not at every start";
}

// The cases fall into two kinds: the file is missing or no longer a whole database, or it is a
// valid database with one entry that makes no sense.
INSTANTIATE_TEST_SUITE_P(
    StoreRecovery, DamagedPreferences,
    ::testing::Values(
        Damage{"garbage",
               [](const fs::path& f) {
                   std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(9000, 'x');
               }},
        Damage{"emptied", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc); }},
        Damage{"deleted", [](const fs::path& f) { fs::remove(f); }},
        Damage{"truncated",
               [](const fs::path& f) {
                   sqlite3* db = nullptr;  // fold the log in, then cut the file in half
                   sqlite3_open(f.c_str(), &db);
                   // With a write-ahead log, recent pages may still sit beside the main file.
                   // Moving them in and emptying the log first makes the cut remove real data that
                   // the log cannot supply again.
                   sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
                   sqlite3_close(db);
                   fs::resize_file(f, fs::file_size(f) / 2);
               }},
        Damage{"int_entry_holding_text",
               [](const fs::path& f) {
                   sqlite3* db = nullptr;
                   sqlite3_open(f.c_str(), &db);
                   // SQLite itself sees nothing wrong with this file. The entry keeps its int type
                   // while its value is no number, so the damage shows in the content alone.
                   sqlite3_exec(db, "UPDATE entries SET value = 'abc' WHERE key = 'HighestLevelIndex'",
                                nullptr, nullptr, nullptr);
                   sqlite3_close(db);
               }},
        Damage{"unknown_type_tag",
               [](const fs::path& f) {
                   sqlite3* db = nullptr;
                   sqlite3_open(f.c_str(), &db);
                   // Again a sound database, but the type column holds a word that the store does
                   // not know. The row still exists, so treating Coin as merely missing would lose
                   // it silently.
                   sqlite3_exec(db, "UPDATE entries SET type = 'what' WHERE key = 'Coin'", nullptr, nullptr,
                                nullptr);
                   sqlite3_close(db);
               }}),
    [](const ::testing::TestParamInfo<Damage>& c) { return std::string(c.param.name); });

TEST_F(StoreRecoveryTest, TheDamagedFileIsKeptAside) {
    PlayAndBackUp();
    Overwrite(File(), std::string(9000, 'x'));
    // Opening the store is enough to trigger the recovery; no value has to be read.
    PreferenceStore::Default();
    fs::path aside = File();
    // Appending keeps the full name, giving Preferences.db.unreadable; replace_extension would
    // have dropped the .db.
    aside += ".unreadable";
    EXPECT_EQ(Bytes(aside), std::string(9000, 'x'));
}

TEST_F(StoreRecoveryTest, WithoutAGoodCopyTheStoreStartsEmptyAndSaysSo) {
    struct Case {
        const char* name;
        std::function<void(StoreRecoveryTest&)> prepare;
    };
    const Case cases[] = {
        {"no copy",
         [](StoreRecoveryTest& t) {
             PreferenceStore::Default().SetInt("Coin", 500);
             CloseDefaultStores();
             // Removing a file that does not exist is no error, so this works whether or not a
             // copy was made.
             fs::remove(StoreFile::BackupPath(t.File()));
         }},
        {"the copy is damaged too",
         [](StoreRecoveryTest& t) {
             t.PlayAndBackUp();
             // PlayAndBackUp has just made a good copy, which is now spoiled as well, leaving
             // nothing to restore from.
             Overwrite(StoreFile::BackupPath(t.File()), "not a database either, not at all, no");
         }},
    };
    // Both cases run in the same folder, so each one prepares its own copy state and closes the
    // stores at the end for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(*this);
        Overwrite(File(), std::string(9000, 'x'));
        // The default of -1 coming back shows that Coin is absent, neither 500 from a copy nor 0.
        EXPECT_EQ(PreferenceStore::Default().GetInt("Coin", -1), -1);
        const auto notes = StoreRecovery::Take();
        // An empty start is noted just like a restored one; the restored flag tells the two apart.
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_FALSE(notes[0].restored);
        CloseDefaultStores();
    }
}

TEST_F(StoreRecoveryTest, AStoreEmptiedOnPurposeDoesNotComeBack) {
    PlayAndBackUp();
    // The backup still holds 500 coins at this point. A deleted file is restored from it, but an
    // existing store without entries is a valid state and must stay empty.
    PreferenceStore::Default().DeleteAll();
    CloseDefaultStores();
    EXPECT_EQ(PreferenceStore::Default().GetInt("Coin", -1), -1);
    EXPECT_TRUE(StoreRecovery::Take().empty());
}

TEST_F(StoreRecoveryTest, TheOwnerCanDeclareTheStoreDamaged) {
    PlayAndBackUp();
    // Overwriting with a string changes the entry's type too, so the store finds it valid. The
    // code that expects a number there has to report the damage through Recover.
    PreferenceStore::Default().SetString("HighestLevelIndex", "abc");
    PreferenceStore::Default().Recover("HighestLevelIndex holds a text");
    // The store is fetched anew after Recover, and the level is back from the copy without closing
    // the stores by hand.
    EXPECT_EQ(PreferenceStore::Default().GetInt("HighestLevelIndex", -1), 41);
    EXPECT_EQ(StoreRecovery::Take().size(), 1u);
}

TEST_F(StoreRecoveryTest, TheTypedSaveFileRecoversTheSameWay) {
    SaveFile::Default().SetLong("FirstLaunchTime", 1234);
    SaveFile::Default().Backup();
    // The store must be closed before its file is overwritten, so that the next Default() reads
    // the damaged bytes from disk.
    CloseDefaultStores();
    Overwrite(folder / SaveFile::FileName, std::string(5000, 'y'));
    EXPECT_EQ(SaveFile::Default().GetLong("FirstLaunchTime"), 1234);
    EXPECT_EQ(StoreRecovery::Take().size(), 1u);
}

TEST_F(StoreRecoveryTest, StoreFilesAreTheOwnersOnly) {
    PlayAndBackUp();
    // Writing once more reopens the store, so the permissions are checked while it is in use and
    // after a backup.
    PreferenceStore::Default().SetInt("Coin", 1);
    for (const fs::path& f : {File(), StoreFile::BackupPath(File())}) {
        SCOPED_TRACE(f.string());
        // The mask keeps the group and other bits, octal 077. Mode 0600 leaves none and passes;
        // 0640 leaves 040 and fails.
        EXPECT_EQ(fs::status(f).permissions() & (fs::perms::group_all | fs::perms::others_all),
                  fs::perms::none);
    }
}
