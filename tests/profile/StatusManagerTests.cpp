/*
 * Checks the typed accessors of StatusManager against the stores beneath them. Numbers, flags and
 * texts go to PreferenceStore, dates, 64-bit numbers, lists and the level type to SaveFile, and
 * credentials to ProtectedStore. Tables pair each literal key with its getter, setter and default;
 * the tests write through one side and read through the other, so a changed key or encoding that
 * would orphan saved values shows up. Closing the default stores stands for a restart. The
 * remaining tests cover values with rules of their own, such as day flags and the saved game.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/ProtectedStore.h"
#include "engine/SaveFile.h"
#include "profile/StatusConfig.h"
#include "profile/StatusManager.h"
#include "support/CapturedLog.h"
#include "support/ProfileFixture.h"

using flasko::test::CapturedLog;

using namespace flasko;
using flasko::testing::CloseDefaultStores;
using SM = StatusManager;

namespace {

// The tests below rely on starting with a profile in which none of their keys has been written.
class StatusManagerTest : public flasko::testing::ProfileFixture {};

// One row per property whose setter takes its value by copy, which suits int, bool and int64_t.
// The accessors are plain function pointers, so one loop can drive properties that share nothing
// but their type.
template <class T>
struct Key {
    const char* key;
    T (*get)();
    void (*set)(T);
    // What get must return while the key is absent. It is written out in the table rather than
    // taken from StatusManager, so a changed default makes the test fail.
    T expectedDefault;
};
// A separate type is needed because a pointer to a function taking const T& does not convert to
// one taking T; the setters for texts, dates and lists would not fit into Key.
template <class T>
struct RefKey {  // setters that take their value by reference
    const char* key;
    T (*get)();
    void (*set)(const T&);
    T expectedDefault;
};

// The keys are spelled exactly as they are stored, odd spellings included: correcting one would
// make the value in an existing profile unreachable. Several defaults are not 0, for example -1
// for both special level indices and 5 for UndoCount, so a getter that simply fell back to 0 would
// fail. A new int property is covered only once it has a row here.
const Key<int> IntKeys[] = {
    {"LaunchTime", SM::LaunchTime, SM::SetLaunchTime, 0},
    {"LaunchDay", SM::LaunchDay, SM::SetLaunchDay, 0},
    {"HighestLevelIndex", SM::HighestLevelIndex, SM::SetHighestLevelIndex, 0},
    {"NowLevelIndex", SM::NowLevelIndex, SM::SetNowLevelIndex, 0},
    {"HighestSpecialLevelIndex", SM::HighestSpecialLevelIndex, SM::SetHighestSpecialLevelIndex, -1},
    {"NowSpecialLevelIndex", SM::NowSpecialLevelIndex, SM::SetNowSpecialLevelIndex, -1},
    {"LastLevel", SM::LastLevel, SM::SetLastLevel, 0},
    {"LastSpeicalLevelRewardIndex", SM::LastSpeicalLevelRewardIndex, SM::SetLastSpeicalLevelRewardIndex, 0},
    {"SpecialLevelInterval", SM::SpecialLevelInterval, SM::SetSpecialLevelInterval, 4},
    {"CurLevelType", SM::CurLevelType, SM::SetCurLevelType, 0},
    {"CompletePanelShowCount", SM::CompletePanelShowCount, SM::SetCompletePanelShowCount, 0},
    {"RewardProgress", SM::RewardProgress, SM::SetRewardProgress, 0},
    {"RestartCount", SM::RestartCount, SM::SetRestartCount, 0},
    {"UndoUsedCount", SM::UndoUsedCount, SM::SetUndoUsedCount, 0},
    {"AddTubeCount", SM::AddTubeCount, SM::SetAddTubeCount, 0},
    {"View8step", SM::View8step, SM::SetView8step, 0},
    {"Viewallstep", SM::Viewallstep, SM::SetViewallstep, 0},
    {"TutorialTotalState", SM::TutorialTotalState, SM::SetTutorialTotalState, 0},
    {"Coin", SM::Coin, SM::SetCoin, 0},
    {"UndoCount", SM::UndoCount, SM::SetUndoCount, 5},
    {"CurrentBgIndex", SM::CurrentBgIndex, SM::SetCurrentBgIndex, 0},
    {"CurrentPlugIndex", SM::CurrentPlugIndex, SM::SetCurrentPlugIndex, 1},
    {"ADSDK_DELAY_TIME", SM::ADSDK_DELAY_TIME, SM::SetADSDK_DELAY_TIME, 20},
    {"MagicBallCount", SM::MagicBallCount, SM::SetMagicBallCount, 1},
    {"MagicBallUsed", SM::MagicBallUsed, SM::SetMagicBallUsed, 0},
    {"LastRewardLevelIndex", SM::LastRewardLevelIndex, SM::SetLastRewardLevelIndex, 0},
    {"DataBaseInitLevelCount", SM::DataBaseInitLevelCount, SM::SetDataBaseInitLevelCount, 1},
    {"PREF_IAA_VALUE", SM::PREF_IAA_VALUE, SM::SetPREF_IAA_VALUE, 0},
    {"LastDailyGiftRewardTime", SM::LastDailyGiftRewardTime, SM::SetLastDailyGiftRewardTime, 0},
    {"CurDailyGiftRewardIndex", SM::CurDailyGiftRewardIndex, SM::SetCurDailyGiftRewardIndex, 0},
    {"TubeCompleteSoundIndex", SM::TubeCompleteSoundIndex, SM::SetTubeCompleteSoundIndex, 0},
    {"BallClickSoundIndex", SM::BallClickSoundIndex, SM::SetBallClickSoundIndex, 3},
};

// SoundOn, VibrateOn, GDPROn and MusicOn default to true, the other flags to false. For those four
// an absent key and a stored 0 give different answers.
const Key<bool> FlagKeys[] = {
    {"update_111", SM::update_111, SM::SetUpdate_111, false},
    {"BoxRVShow", SM::BoxRVShow, SM::SetBoxRVShow, false},
    {"TutorialFinshed", SM::TutorialFinshed, SM::SetTutorialFinshed, false},
    {"TubeClicked", SM::TubeClicked, SM::SetTubeClicked, false},
    {"ThemeToastFinshed", SM::ThemeToastFinshed, SM::SetThemeToastFinshed, false},
    {"IsTutorialFinishedRestricted", SM::IsTutorialFinishedRestricted, SM::SetIsTutorialFinishedRestricted,
     false},
    {"IsTutorialFinishedKeyLock", SM::IsTutorialFinishedKeyLock, SM::SetIsTutorialFinishedKeyLock, false},
    {"IsTutorialFinishedReversalTurn", SM::IsTutorialFinishedReversalTurn,
     SM::SetIsTutorialFinishedReversalTurn, false},
    {"FirstSpecialLevelTip", SM::FirstSpecialLevelTip, SM::SetFirstSpecialLevelTip, false},
    {"FirstFirstVictoryRewardShown", SM::FirstFirstVictoryRewardShown, SM::SetFirstFirstVictoryRewardShown,
     false},
    {"PopRateUs", SM::PopRateUs, SM::SetPopRateUs, false},
    {"FirstAskedNotification", SM::FirstAskedNotification, SM::SetFirstAskedNotification, false},
    {"SoundOn", SM::SoundOn, SM::SetSoundOn, true},
    {"VibrateOn", SM::VibrateOn, SM::SetVibrateOn, true},
    {"FastMode", SM::FastMode, SM::SetFastMode, false},
    {"ColorBlindOn", SM::ColorBlindOn, SM::SetColorBlindOn, false},
    {"GDPROn", SM::GDPROn, SM::SetGDPROn, true},
    {"GDPRUserAnalytic", SM::GDPRUserAnalytic, SM::SetGDPRUserAnalytic, false},
    {"PopGDPR", SM::PopGDPR, SM::SetPopGDPR, false},
    {"IsShowGdpr", SM::IsShowGdpr, SM::SetIsShowGdpr, false},
    {"IsBindThird", SM::IsBindThird, SM::SetIsBindThird, false},
    {"MusicOn", SM::MusicOn, SM::SetMusicOn, true},
    {"Notifaction", SM::Notifaction, SM::SetNotifaction, false},
    {"CanGetFirstVictory", SM::CanGetFirstVictory, SM::SetCanGetFirstVictory, false},
    {"ResetNonTubeWinList", SM::ResetNonTubeWinList, SM::SetResetNonTubeWinList, false},
    {"NewcomerGiftGot", SM::NewcomerGiftGot, SM::SetNewcomerGiftGot, false},
    {"ShowGameFlipBtn", SM::ShowGameFlipBtn, SM::SetShowGameFlipBtn, false},
    {"OlderUserPlugSyncByLevel", SM::OlderUserPlugSyncByLevel, SM::SetOlderUserPlugSyncByLevel, false},
    {"PopPrivacy", SM::PopPrivacy, SM::SetPopPrivacy, false},
};

// The defaults differ in kind: versions start at "0.0.0", and UserInfoData at "{}", which is a
// valid empty JSON object where an empty text would not parse.
const RefKey<std::string> TextKeys[] = {
    {"InstallVersion", SM::InstallVersion, SM::SetInstallVersion, "0.0.0"},
    {"CurrentVersion", SM::CurrentVersion, SM::SetCurrentVersion, "0.0.0"},
    {"UpdateFromVersion", SM::UpdateFromVersion, SM::SetUpdateFromVersion, "0.0.0"},
    {"UserId", SM::UserId, SM::SetUserId, ""},
    {"AppleCredentialState", SM::AppleCredentialState, SM::SetAppleCredentialState, ""},
    {"UserInfoData", SM::UserInfoData, SM::SetUserInfoData, "{}"},
    {"PREF_IAA_LTV_VALUE", SM::PREF_IAA_LTV_VALUE, SM::SetPREF_IAA_LTV_VALUE, ""},
};

// A date that has not been set reads as the start of 1970, so code that compares it with today
// sees a day long past and needs no extra check for a missing value.
const RefKey<DateTime> DateKeys[] = {
    {"LaunchDate", SM::LaunchDate, SM::SetLaunchDate, DateTime{1970, 1, 1, 0, 0, 0, 0}},
    {"GetFirstVictory", SM::GetFirstVictory, SM::SetGetFirstVictory, DateTime{1970, 1, 1, 0, 0, 0, 0}},
    {"LastRVCoinGetTime", SM::LastRVCoinGetTime, SM::SetLastRVCoinGetTime, DateTime{1970, 1, 1, 0, 0, 0, 0}},
    {"GetVIPGiftDate", SM::GetVIPGiftDate, SM::SetGetVIPGiftDate, DateTime{1970, 1, 1, 0, 0, 0, 0}},
    {"GetDailyGiftDate", SM::GetDailyGiftDate, SM::SetGetDailyGiftDate, DateTime{1970, 1, 1, 0, 0, 0, 0}},
};

const Key<int64_t> LongKeys[] = {
    {"FirstLaunchTime", SM::FirstLaunchTime, SM::SetFirstLaunchTime, 0},
    {"PREF_IAA_LAST_TIME", SM::PREF_IAA_LAST_TIME, SM::SetPREF_IAA_LAST_TIME, 0},
};

// An absent list reads as empty, not as a list of false values, so callers have to check the size
// before they index it.
const RefKey<std::vector<bool>> FlagListKeys[] = {
    {"UnlockTubeList", SM::UnlockTubeList, SM::SetUnlockTubeList, {}},
    {"UnlockBgList", SM::UnlockBgList, SM::SetUnlockBgList, {}},
    {"UnlockPlugList", SM::UnlockPlugList, SM::SetUnlockPlugList, {}},
    {"TubeUseConditionList", SM::TubeUseConditionList, SM::SetTubeUseConditionList, {}},
};

// Builds a small game that loads successfully. Three tests share it: one saves and reloads it, one
// uses it to replace a damaged text, and one spoils it with a single change. It has to stay
// acceptable to GetGameProcData, or the last of these would pass for the wrong reason.
GameProcData SampleGame() {
    GameProcData g;
    g.LevelIndex = 41;
    g.LevelType = 0;
    g.BaseLevelList = {{1, 2, 1, 2}, {2, 1, 2, 1}, {0, 0, 0, 0}};
    // One undo step from tube 0 to tube 2; its fromContain repeats the first row of BaseLevelList.
    UndoState u;
    u.fromTubeIndex = 0;
    u.toTubeIndex = 2;
    u.fromContain = {1, 2, 1, 2};
    u.toContain = {};
    g.History = {u};
    g.UndoCount = 3;
    g.ViewTenSteps = 1;
    g.AddTubeCount = 1;
    g.GameLevelData = std::make_shared<GameLevelData>();
    g.GameLevelData->LevelIndex = 41;
    // One tube for each of the three rows in BaseLevelList, with Index equal to its position.
    for (int i = 0; i < 3; ++i) {
        auto tube = std::make_shared<TubeData>();
        tube->Index = i;
        g.GameLevelData->LevelContainTop.push_back(tube);
    }
    return g;
}

}  // namespace

// Each typed table: a fresh profile reads the default and a get writes nothing; a set lands
// under the literal key in the store its encoding names; a value written there reads back.
TEST_F(StatusManagerTest, IntKeys) {
    auto& prefs = PreferenceStore::Default();
    for (const auto& k : IntKeys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.get(), k.expectedDefault);
        // Asked after the get on purpose: a getter that stored its default would freeze it in the
        // profile, and a default changed later would not reach that player.
        EXPECT_FALSE(prefs.HasKey(k.key));
        k.set(1234);
        // The fallback -99 is neither a default nor a value set here, so a value stored under
        // another key cannot pass unnoticed.
        EXPECT_EQ(prefs.GetInt(k.key, -99), 1234);
        // Written past the setter, so the next check shows what the getter itself does with a
        // negative number.
        prefs.SetInt(k.key, -7);
        // A negative normal level index would start no level: it reads as 0.
        const std::string key = k.key;
        // Just these three are limited on reading. NowLevelIndex stored as -7 gives 0, while
        // NowSpecialLevelIndex gives -7; its own default is -1, so a negative number is an
        // ordinary value there.
        const bool levelIndex = key == "HighestLevelIndex" || key == "NowLevelIndex" || key == "LastLevel";
        EXPECT_EQ(k.get(), levelIndex ? 0 : -7);
    }
}

TEST_F(StatusManagerTest, FlagKeysStoreOneOrZeroAndReadAnyNonZeroAsTrue) {
    auto& prefs = PreferenceStore::Default();
    for (const auto& k : FlagKeys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.get(), k.expectedDefault);
        EXPECT_FALSE(prefs.HasKey(k.key));
        k.set(true);
        EXPECT_EQ(prefs.GetInt(k.key, -99), 1);
        k.set(false);
        EXPECT_EQ(prefs.GetInt(k.key, -99), 0);
        // Matters most for the flags that default to true: a stored 0 must win over the default.
        EXPECT_FALSE(k.get());
        prefs.SetInt(k.key, 2);  // written by another tool
        EXPECT_TRUE(k.get());
        // With 2 alone, a getter testing for "greater than 0" would pass; -1 rules that out.
        prefs.SetInt(k.key, -1);
        EXPECT_TRUE(k.get());
    }
    // The general accessors follow the same encoding for a key outside the table: the argument is
    // returned while the key is absent, and afterwards a stored 2 reads as true even with false as
    // the fallback.
    EXPECT_TRUE(SM::GetPlayerPrefsBool("AnyFlag", true));
    SM::SetPlayerPrefsBool("AnyFlag", true);
    EXPECT_EQ(prefs.GetInt("AnyFlag"), 1);
    prefs.SetInt("AnyFlag", 2);
    EXPECT_TRUE(SM::GetPlayerPrefsBool("AnyFlag", false));
}

TEST_F(StatusManagerTest, TextKeys) {
    auto& prefs = PreferenceStore::Default();
    for (const auto& k : TextKeys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.get(), k.expectedDefault);
        EXPECT_FALSE(prefs.HasKey(k.key));
        k.set("1.2.3");
        EXPECT_EQ(prefs.GetString(k.key, "none"), "1.2.3");
        prefs.SetString(k.key, "");
        EXPECT_EQ(k.get(), "") << "an empty text is a value, not a missing key";
    }
    EXPECT_EQ(SM::GetPlayerPrefsString("Anything", "fallback"), "fallback");
    SM::SetPlayerPrefsString("Anything", "x");
    EXPECT_EQ(prefs.GetString("Anything"), "x");

    // The float has no table of its own. 0.25 is exact in binary, so comparing with == is sound.
    EXPECT_EQ(SM::PREF_RuridaTroasCache(), 0.0f);
    SM::SetPREF_RuridaTroasCache(0.25f);
    EXPECT_EQ(prefs.GetFloat("PREF_RuridaTroasCache", -1.0f), 0.25f);
}

TEST_F(StatusManagerTest, TypedFileKeys) {
    auto& save = SaveFile::Default();
    const DateTime when{2024, 12, 31, 23, 59, 59, 500};
    for (const auto& k : DateKeys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.get(), k.expectedDefault);
        EXPECT_FALSE(save.HasKey(k.key));
        k.set(when);
        EXPECT_EQ(save.GetDateTime(k.key), when);
        // MinValue is a date like any other here: once stored it must come back as itself and not
        // be taken for a missing key.
        k.set(DateTime::MinValue());
        EXPECT_EQ(k.get(), DateTime::MinValue());
    }
    for (const auto& k : LongKeys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.get(), k.expectedDefault);
        // 2 to the power of 40 is 1099511627776, more than 32 bits can hold, so a path that
        // narrows the value to int would fail. The int64_t{1} matters as well: shifting a plain
        // 32-bit 1 by 40 is undefined.
        k.set(int64_t{1} << 40);
        EXPECT_EQ(save.GetLong(k.key), int64_t{1} << 40);
    }
    for (const auto& k : FlagListKeys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.get(), k.expectedDefault);
        // A mixed pattern of three shows that length and order survive, which equal flags would
        // not.
        k.set({true, false, true});
        EXPECT_EQ(save.GetBoolList(k.key), (std::vector<bool>{true, false, true}));
    }
    EXPECT_TRUE(SM::NonTubeWinLevelList().empty());
    SM::SetNonTubeWinLevelList({4, 8});
    EXPECT_EQ(save.GetIntList("NonTubeWinLevelList"), (std::vector<int>{4, 8}));

    EXPECT_EQ(SM::LastLevelType(), LevelType::Normal);
    SM::SetLastLevelType(LevelType::Special);
    EXPECT_EQ(save.GetEnum("LastLevelType", LevelType::Normal), LevelType::Special);
    // SetEnumValue takes the raw number and can therefore store one outside the enum. The getter
    // must answer Normal instead of passing on a LevelType of 9, which a switch over the known
    // types would miss.
    save.SetEnumValue("LastLevelType", 9);  // not a level type the game knows
    EXPECT_EQ(SM::LastLevelType(), LevelType::Normal);

    // Nothing of this reaches the preference file.
    EXPECT_FALSE(PreferenceStore::Default().HasKey("LaunchDate"));
}

TEST_F(StatusManagerTest, ValuesSurviveARestart) {
    SM::SetCoin(250);
    SM::SetSoundOn(false);
    SM::SetLaunchDate({2024, 1, 2, 3, 4, 5, 6});
    SM::SetUnlockBgList({true, true});
    // There is no explicit flush before this, so closing has to write what is pending. The four
    // values cover both files: coins and sound in the preferences, the date and the list in the
    // save file.
    CloseDefaultStores();
    EXPECT_EQ(SM::Coin(), 250);
    EXPECT_FALSE(SM::SoundOn());
    EXPECT_EQ(SM::LaunchDate(), (DateTime{2024, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(SM::UnlockBgList(), (std::vector<bool>{true, true}));
}

// The setter accepts a value and drops it: after 7 the getter still answers 1, and no key is
// written.
TEST_F(StatusManagerTest, CurrentTubeIndexIsAlwaysOne) {
    SM::SetCurrentTubeIndex(7);
    EXPECT_EQ(SM::CurrentTubeIndex(), 1);
    EXPECT_FALSE(PreferenceStore::Default().HasKey("CurrentTubeIndex"));
}

TEST_F(StatusManagerTest, AccountUserIdsPerProvider) {
    auto& prefs = PreferenceStore::Default();
    for (const auto kind : {SM::AccountTypeApple, SM::AccountTypeFirebase, SM::AccountTypeFacebook}) {
        // The provider's name is appended to a common prefix, giving for example
        // "AccountUserIdApple", so each provider has an entry of its own.
        const std::string key = "AccountUserId" + std::string(kind);
        SCOPED_TRACE(key);
        EXPECT_TRUE(SM::IsNullAccountUserId(kind));
        SM::SetAccountUserId(kind, "id-" + std::string(kind));
        EXPECT_EQ(prefs.GetString(key), "id-" + std::string(kind));
        EXPECT_FALSE(SM::IsNullAccountUserId(kind));
    }
    // Clearing keeps the key and empties its text, so IsNullAccountUserId has to treat both an
    // absent key and an empty text as no id. The Facebook id checked last shows that only the
    // named provider is cleared.
    SM::CleanAccountUserId(SM::AccountTypeApple);
    EXPECT_TRUE(prefs.HasKey("AccountUserIdApple")) << "clearing writes the empty text";
    EXPECT_EQ(prefs.GetString("AccountUserIdApple", "none"), "");
    EXPECT_TRUE(SM::IsNullAccountUserId(SM::AccountTypeApple));
    EXPECT_EQ(SM::AccountUserId(SM::AccountTypeFacebook), "id-Facebook");
}

TEST_F(StatusManagerTest, DayFlagsBelongToOneCalendarDay) {
    const DateTime today{2024, 3, 9, 12, 0, 0, 0};
    // Fixing the clock keeps the result independent of the real date and of a run that crosses
    // midnight.
    WallClock::SetOverrideLocal(today);
    EXPECT_FALSE(SM::GetPlayerPrefsBoolByDay("DailyGift", false));
    EXPECT_TRUE(SM::GetPlayerPrefsBoolByDay("DailyGift", true));
    SM::SetPlayerPrefsBoolByDay("DailyGift", true);
    EXPECT_TRUE(SM::GetPlayerPrefsBoolByDay("DailyGift", false));
    EXPECT_EQ(PreferenceStore::Default().GetInt("DailyGift20240309", -1), 1);

    WallClock::SetOverrideLocal(today.AddDays(1));
    // The next day looks for DailyGift20240310, which does not exist, so the fallback is returned.
    // Nothing resets the old flag; it stays under its own key, which is why going back to the 9th
    // finds it again, whatever the hour.
    EXPECT_FALSE(SM::GetPlayerPrefsBoolByDay("DailyGift", false));
    WallClock::SetOverrideLocal({2024, 3, 9, 23, 59, 59, 0});  // back to today, late
    EXPECT_TRUE(SM::GetPlayerPrefsBoolByDay("DailyGift", false));

    struct Case {
        DateTime day;
        const char* key;
    };
    // Month and day are padded to two digits. Without that, 11 January and 1 November 2024 would
    // both end in 2024111 and share one flag.
    const Case cases[] = {
        {{2024, 1, 5, 0, 0, 0, 0}, "K20240105"},
        {{2024, 11, 25, 0, 0, 0, 0}, "K20241125"},
        {{999, 1, 1, 0, 0, 0, 0}, "K9990101"},  // the year as its digits, unpadded
    };
    for (const auto& c : cases)
        EXPECT_EQ(SM::KeyForDay("K", c.day), c.key);
}

TEST_F(StatusManagerTest, SavedGameRoundTrip) {
    EXPECT_FALSE(SM::GetGameProcData().has_value());
    const GameProcData game = SampleGame();
    SM::SaveGameProcData(game);
    // Forces the load to come from the file instead of from values still held in memory.
    CloseDefaultStores();
    const auto loaded = SM::GetGameProcData();
    ASSERT_TRUE(loaded.has_value());
    // Comparing the JSON covers the whole game, including the level data behind shared pointers;
    // the pointers themselves differ between the two copies.
    EXPECT_EQ(ToJson(*loaded), ToJson(game));
    ASSERT_EQ(loaded->History.size(), 1u);
    EXPECT_EQ(loaded->History[0], game.History[0]);

    SM::CleanGameProcData();
    EXPECT_FALSE(SM::GetGameProcData().has_value());
    // Cleaning stores an empty text instead of removing the key, so the getter has to take an
    // empty text for no game.
    EXPECT_EQ(PreferenceStore::Default().GetString("GameProcDataKey", "none"), "");
}

TEST_F(StatusManagerTest, AnUnreadableSavedGameCountsAsNoneAndStays) {
    // The text breaks off inside the History array: it begins like a saved game but is not
    // complete JSON.
    const std::string bad = "{\"LevelIndex\": 3, \"History\": [";
    PreferenceStore::Default().SetString("GameProcDataKey", bad);
    CapturedLog log;
    EXPECT_FALSE(SM::GetGameProcData().has_value());
    // One line, naming the method, is the only sign of the failure, as the caller just gets an
    // empty result.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("GetGameProcData"), std::string::npos);
    EXPECT_EQ(PreferenceStore::Default().GetString("GameProcDataKey"), bad)
        << "the bad text is left for a later save";
    // A failed load must not block later saves: the new game replaces the bad text and loads
    // again.
    SM::SaveGameProcData(SampleGame());
    EXPECT_TRUE(SM::GetGameProcData().has_value());
}

// A saved game with impossible contents counts as none, with one log line; the progress stays.
TEST_F(StatusManagerTest, AnImpossibleSavedGameCountsAsNone) {
    GameProcData game = SampleGame();
    // The null tube is the single difference from a game that loads, and it goes through ToJson
    // like any other, so the refusal is due to the contents and not to a cut-off text.
    game.GameLevelData->LevelContainTop.push_back(nullptr);
    SM::SetHighestLevelIndex(41);
    PreferenceStore::Default().SetString("GameProcDataKey", ToJson(game));
    CapturedLog log;
    EXPECT_FALSE(SM::GetGameProcData().has_value());
    EXPECT_EQ(log.lines.size(), 1u);
    // The highest level is kept under its own key, so losing the running game does not cost the
    // player any progress.
    EXPECT_EQ(SM::HighestLevelIndex(), 41);
}

TEST_F(StatusManagerTest, CompletePanelOpenCount) {
    struct Case {
        int highest;
        int highestSpecial;
        int shown;
        int expected;
    };
    // The result is the larger of highest + highestSpecial and the count already shown. 12 + -1 =
    // 11 beats 3; 12 + 2 = 14 loses to 30. In the last row the sum does not fit into an int, and
    // signed overflow is undefined in C++, so the result has to stop at INT_MAX.
    const Case cases[] = {
        {0, -1, 0, 0},  // fresh profile: max(0 + -1, 0)
        {12, -1, 3, 11},
        {12, 2, 30, 30},
        {INT_MAX, INT_MAX, 0, INT_MAX},  // values from another tool must not overflow
    };
    for (const auto& c : cases) {
        SM::SetHighestLevelIndex(c.highest);
        SM::SetHighestSpecialLevelIndex(c.highestSpecial);
        SM::SetCompletePanelShowCount(c.shown);
        EXPECT_EQ(SM::GetCompletePanelOpenCount(), c.expected)
            << c.highest << " " << c.highestSpecial << " " << c.shown;
    }
}

// Follows three credentials through typed and general accessors, then searches the profile folder
// and the captured log for their clear text. They must be readable through StatusManager and
// nowhere else.
TEST_F(StatusManagerTest, CredentialsNeverReachThePlainFilesOrTheLog) {
    const std::string token = "acct-7d0e4f-credential-QQX";
    const std::string idToken = "apple-id-1b2c3d-credential-QQY";
    const std::string code = "apple-code-9a8b7c-credential-QQZ";
    // Capture starts before the first credential is set, so lines logged while storing, closing
    // and reloading are all searched.
    CapturedLog log;
    EXPECT_TRUE(SM::AccountToken().Empty());
    SM::SetAccountToken(Secret(token));
    SM::SetAppleIdToken(Secret(idToken));
    SM::SetPlayerPrefsString("AppleAuthorizationCode", code);  // the plain text path goes the same way
    // Both stores are written out before they are closed, so the search below looks at files that
    // hold the values set above.
    PreferenceStore::Default().Flush();
    ProtectedStore::Default().Flush();
    CloseDefaultStores();

    // Reading back comes before the search for a reason: a store that simply lost the values would
    // leave no trace in the files either.
    EXPECT_EQ(SM::AccountToken().Reveal(), token);
    EXPECT_EQ(SM::AppleIdToken().Reveal(), idToken);
    EXPECT_EQ(SM::AppleAuthorizationCode().Reveal(), code);
    // The general text getter has to recognise credential keys as well; a lookup in the
    // preferences would return its fallback, "unused" in the next line.
    EXPECT_EQ(SM::GetPlayerPrefsString("AccountToken"), token);
    EXPECT_EQ(SM::GetPlayerPrefsString("AppleIdToken", "unused"), idToken);
    EXPECT_FALSE(PreferenceStore::Default().HasKey("AccountToken"));
    EXPECT_FALSE(PreferenceStore::Default().HasKey("AppleAuthorizationCode"));

    for (const auto& secret : {token, idToken, code}) {
        EXPECT_FALSE(FolderContains(secret)) << "a credential is in a profile file in the clear";
        for (const auto& line : log.lines)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    // Signing out stores an empty Secret, after which the getter answers as in a fresh profile.
    SM::SetAccountToken(Secret());  // signing out
    EXPECT_TRUE(SM::AccountToken().Empty());
    // Despite its name this key is an ordinary text: nothing in this test wrote it, so the
    // fallback is returned.
    EXPECT_EQ(SM::GetPlayerPrefsString("AppleCredentialState", "x"), "x");
}
