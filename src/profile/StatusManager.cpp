/*
 * Gives the saved profile values typed getters and setters over three stores: plain numbers, flags
 * and text go to the preferences; dates, 64-bit numbers, lists and the level type to the save
 * file; credentials to the protected store. No value is cached here, so a getter asks its store at
 * each call, in many cases with a StatusConfig default. Macros generate the simple accessors and
 * use the C++ name as the stored key, so renaming one loses sight of the saved value. Setting the
 * highest level also backs up the stores, and the game in progress is kept as JSON text.
 */
#include "profile/StatusManager.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/ProtectedStore.h"
#include "engine/SaveFile.h"
#include "profile/GameConfig.h"
#include "profile/ProfileStores.h"
#include "profile/StatusConfig.h"

namespace flasko {

namespace {

// Which of these three helpers an accessor calls decides where its value lives. Moving a key to
// another helper leaves the value already saved behind in the old store.
PreferenceStore& Prefs() {
    return PreferenceStore::Default();
}
SaveFile& Typed() {
    return SaveFile::Default();
}
ProtectedStore& Protected() {
    return ProtectedStore::Default();
}

// A flag is kept as an int: SetFlag writes 1 or 0, and any other non-zero value, say 2, reads as
// true.
bool GetFlag(std::string_view key, bool defaultValue) {
    return Prefs().GetInt(key, defaultValue ? 1 : 0) != 0;
}
void SetFlag(std::string_view key, bool value) {
    Prefs().SetInt(key, value ? 1 : 0);
}

// These have to match the names given to FLASKO_SECRET_KEY below. The generic text accessors check
// this list; a credential left out would be read and written by them in the plain preferences,
// apart from the protected value.
constexpr std::string_view CredentialKeys[] = {"AccountToken", "AppleIdToken", "AppleAuthorizationCode",
                                               "FacebookIdentityToken"};
bool IsCredentialKey(std::string_view key) {
    return std::find(std::begin(CredentialKeys), std::end(CredentialKeys), key) != std::end(CredentialKeys);
}

// The type name is appended without a separator, so the type Guest is stored under
// AccountUserIdGuest and each account type keeps its own id.
std::string AccountUserIdKey(std::string_view accountTypeName) {
    return std::string(StatusConfig::AccountUserIdPrefix) + std::string(accountTypeName);
}

}  // namespace

// Each macro defines the getter and setter of one key; the key is the getter's name.
#define FLASKO_INT_KEY(Name, Setter)                      \
    int StatusManager::Name() {                           \
        return Prefs().GetInt(#Name, StatusConfig::Name); \
    }                                                     \
    void StatusManager::Setter(int value) {               \
        Prefs().SetInt(#Name, value);                     \
    }
// A level index: a negative stored value (written by another tool or a damaged file) reads as 0.
#define FLASKO_LEVEL_KEY(Name, Setter)                                 \
    int StatusManager::Name() {                                        \
        return std::max(0, Prefs().GetInt(#Name, StatusConfig::Name)); \
    }                                                                  \
    void StatusManager::Setter(int value) {                            \
        Prefs().SetInt(#Name, value);                                  \
    }
#define FLASKO_FLAG_KEY(Name, Setter)              \
    bool StatusManager::Name() {                   \
        return GetFlag(#Name, StatusConfig::Name); \
    }                                              \
    void StatusManager::Setter(bool value) {       \
        SetFlag(#Name, value);                     \
    }
#define FLASKO_TEXT_KEY(Name, Setter)                        \
    std::string StatusManager::Name() {                      \
        return Prefs().GetString(#Name, StatusConfig::Name); \
    }                                                        \
    void StatusManager::Setter(const std::string& value) {   \
        Prefs().SetString(#Name, value);                     \
    }
#define FLASKO_FLOAT_KEY(Name, Setter)                      \
    float StatusManager::Name() {                           \
        return Prefs().GetFloat(#Name, StatusConfig::Name); \
    }                                                       \
    void StatusManager::Setter(float value) {               \
        Prefs().SetFloat(#Name, value);                     \
    }
#define FLASKO_DATE_KEY(Name, Setter)                          \
    DateTime StatusManager::Name() {                           \
        return Typed().GetDateTime(#Name, StatusConfig::Name); \
    }                                                          \
    void StatusManager::Setter(const DateTime& value) {        \
        Typed().SetDateTime(#Name, value);                     \
    }
#define FLASKO_LONG_KEY(Name, Setter)                      \
    int64_t StatusManager::Name() {                        \
        return Typed().GetLong(#Name, StatusConfig::Name); \
    }                                                      \
    void StatusManager::Setter(int64_t value) {            \
        Typed().SetLong(#Name, value);                     \
    }
// The list macros pass no default, so their keys have no StatusConfig entry; what a missing list
// reads as is up to the save file.
#define FLASKO_FLAGS_KEY(Name, Setter)                           \
    std::vector<bool> StatusManager::Name() {                    \
        return Typed().GetBoolList(#Name);                       \
    }                                                            \
    void StatusManager::Setter(const std::vector<bool>& value) { \
        Typed().SetBoolList(#Name, value);                       \
    }
#define FLASKO_INTS_KEY(Name, Setter)                           \
    std::vector<int> StatusManager::Name() {                    \
        return Typed().GetIntList(#Name);                       \
    }                                                           \
    void StatusManager::Setter(const std::vector<int>& value) { \
        Typed().SetIntList(#Name, value);                       \
    }
// Hands out a Secret rather than a string, so a caller has to ask for the plain text with Reveal.
// A name used with this macro belongs in CredentialKeys too.
#define FLASKO_SECRET_KEY(Name, Setter)               \
    Secret StatusManager::Name() {                    \
        return Protected().Get(#Name);                \
    }                                                 \
    void StatusManager::Setter(const Secret& value) { \
        Protected().Set(#Name, value);                \
    }

void StatusManager::Init() {}

// Launch and versions.
FLASKO_INT_KEY(LaunchTime, SetLaunchTime)
FLASKO_INT_KEY(LaunchDay, SetLaunchDay)
FLASKO_DATE_KEY(LaunchDate, SetLaunchDate)
FLASKO_LONG_KEY(FirstLaunchTime, SetFirstLaunchTime)
FLASKO_TEXT_KEY(InstallVersion, SetInstallVersion)
FLASKO_TEXT_KEY(CurrentVersion, SetCurrentVersion)
FLASKO_TEXT_KEY(UpdateFromVersion, SetUpdateFromVersion)
FLASKO_FLAG_KEY(update_111, SetUpdate_111)

// Level progress.
// A won level: the new progress is a save point, so every store keeps a last good copy of it.
int StatusManager::HighestLevelIndex() {
    // Clamped on reading, not on writing: a stored -3 stays in the store and reads as 0, so
    // callers need not handle a negative level.
    return std::max(0, Prefs().GetInt("HighestLevelIndex", StatusConfig::HighestLevelIndex));
}
void StatusManager::SetHighestLevelIndex(int value) {
    // Write first, then back up: in the other order the copies would hold the progress from before
    // this win. The backup covers every store and runs at each call, even when the value has not
    // changed, so this setter does far more work than the generated ones.
    Prefs().SetInt("HighestLevelIndex", value);
    ProfileStores::Backup();
}
FLASKO_LEVEL_KEY(NowLevelIndex, SetNowLevelIndex)
FLASKO_INT_KEY(HighestSpecialLevelIndex, SetHighestSpecialLevelIndex)
FLASKO_INT_KEY(NowSpecialLevelIndex, SetNowSpecialLevelIndex)
FLASKO_LEVEL_KEY(LastLevel, SetLastLevel)
FLASKO_INT_KEY(LastSpeicalLevelRewardIndex, SetLastSpeicalLevelRewardIndex)
FLASKO_INT_KEY(SpecialLevelInterval, SetSpecialLevelInterval)
FLASKO_INT_KEY(CurLevelType, SetCurLevelType)
FLASKO_INT_KEY(CompletePanelShowCount, SetCompletePanelShowCount)
FLASKO_INT_KEY(RewardProgress, SetRewardProgress)
FLASKO_FLAG_KEY(BoxRVShow, SetBoxRVShow)

LevelType StatusManager::LastLevelType() {
    // The stored number may match no LevelType the game handles, so it is checked before it
    // reaches callers.
    const auto v = Typed().GetEnum("LastLevelType", StatusConfig::LastLevelType);
    // Only the values the game knows; anything else counts as never written.
    return v == LevelType::Normal || v == LevelType::Special ? v : StatusConfig::LastLevelType;
}
void StatusManager::SetLastLevelType(LevelType value) {
    Typed().SetEnum("LastLevelType", value);
}

// Counters of the current level play.
FLASKO_INT_KEY(RestartCount, SetRestartCount)
FLASKO_INT_KEY(UndoUsedCount, SetUndoUsedCount)
FLASKO_INT_KEY(AddTubeCount, SetAddTubeCount)
FLASKO_INT_KEY(View8step, SetView8step)
FLASKO_INT_KEY(Viewallstep, SetViewallstep)

// Tutorials and first-time flags.
FLASKO_INT_KEY(TutorialTotalState, SetTutorialTotalState)
FLASKO_FLAG_KEY(TutorialFinshed, SetTutorialFinshed)
FLASKO_FLAG_KEY(TubeClicked, SetTubeClicked)
FLASKO_FLAG_KEY(ThemeToastFinshed, SetThemeToastFinshed)
FLASKO_FLAG_KEY(IsTutorialFinishedRestricted, SetIsTutorialFinishedRestricted)
FLASKO_FLAG_KEY(IsTutorialFinishedKeyLock, SetIsTutorialFinishedKeyLock)
FLASKO_FLAG_KEY(IsTutorialFinishedReversalTurn, SetIsTutorialFinishedReversalTurn)
FLASKO_FLAG_KEY(FirstSpecialLevelTip, SetFirstSpecialLevelTip)
FLASKO_FLAG_KEY(FirstFirstVictoryRewardShown, SetFirstFirstVictoryRewardShown)
FLASKO_FLAG_KEY(PopRateUs, SetPopRateUs)
FLASKO_FLAG_KEY(FirstAskedNotification, SetFirstAskedNotification)

// Coins, undo and timed rewards.
FLASKO_INT_KEY(Coin, SetCoin)
FLASKO_INT_KEY(UndoCount, SetUndoCount)
FLASKO_DATE_KEY(GetFirstVictory, SetGetFirstVictory)
FLASKO_DATE_KEY(LastRVCoinGetTime, SetLastRVCoinGetTime)

// Settings.
FLASKO_FLAG_KEY(SoundOn, SetSoundOn)
FLASKO_FLAG_KEY(VibrateOn, SetVibrateOn)
FLASKO_FLAG_KEY(FastMode, SetFastMode)
FLASKO_FLAG_KEY(ColorBlindOn, SetColorBlindOn)

// Skins.
FLASKO_INT_KEY(CurrentBgIndex, SetCurrentBgIndex)
FLASKO_INT_KEY(CurrentPlugIndex, SetCurrentPlugIndex)
FLASKO_FLAGS_KEY(UnlockTubeList, SetUnlockTubeList)
FLASKO_FLAGS_KEY(UnlockBgList, SetUnlockBgList)
FLASKO_FLAGS_KEY(UnlockPlugList, SetUnlockPlugList)

// The tube skin is a real choice only with every entry shown; otherwise it is fixed.
int StatusManager::CurrentTubeIndex() {
    // Without ShowAllEntries the answer is 1, whatever is stored. With it, a profile that never
    // chose a tube reads SelectedTubeIndex, which is 0, so the two defaults are not
    // interchangeable.
    if (!GameConfig::Settings().ShowAllEntries) return StatusConfig::CurrentTubeIndex;
    return Prefs().GetInt("CurrentTubeIndex", StatusConfig::SelectedTubeIndex);
}
void StatusManager::SetCurrentTubeIndex(int value) {
    // With the setting off the call is dropped, so an earlier choice stays stored and is read
    // again once the setting is on.
    if (GameConfig::Settings().ShowAllEntries) Prefs().SetInt("CurrentTubeIndex", value);
}

// Consent and ads.
FLASKO_FLAG_KEY(GDPROn, SetGDPROn)
FLASKO_FLAG_KEY(GDPRUserAnalytic, SetGDPRUserAnalytic)
FLASKO_FLAG_KEY(PopGDPR, SetPopGDPR)
FLASKO_FLAG_KEY(IsShowGdpr, SetIsShowGdpr)
FLASKO_INT_KEY(ADSDK_DELAY_TIME, SetADSDK_DELAY_TIME)
FLASKO_TEXT_KEY(UserId, SetUserId)

// Account.
FLASKO_SECRET_KEY(AccountToken, SetAccountToken)
FLASKO_FLAG_KEY(IsBindThird, SetIsBindThird)
FLASKO_SECRET_KEY(AppleIdToken, SetAppleIdToken)
FLASKO_SECRET_KEY(AppleAuthorizationCode, SetAppleAuthorizationCode)
FLASKO_TEXT_KEY(AppleCredentialState, SetAppleCredentialState)
FLASKO_SECRET_KEY(FacebookIdentityToken, SetFacebookIdentityToken)
FLASKO_TEXT_KEY(UserInfoData, SetUserInfoData)

std::string StatusManager::AccountUserId(std::string_view accountTypeName) {
    return Prefs().GetString(AccountUserIdKey(accountTypeName), StatusConfig::AccountUserId);
}
void StatusManager::SetAccountUserId(std::string_view accountTypeName, const std::string& userId) {
    Prefs().SetString(AccountUserIdKey(accountTypeName), userId);
}
void StatusManager::CleanAccountUserId(std::string_view accountTypeName) {
    // Overwrites the id rather than removing its key, and goes through the setter so that the key
    // is built in one way.
    SetAccountUserId(accountTypeName, "");
}
bool StatusManager::IsNullAccountUserId(std::string_view accountTypeName) {
    return AccountUserId(accountTypeName).empty();
}

// Keys no behaviour rests on.
FLASKO_FLAG_KEY(MusicOn, SetMusicOn)
FLASKO_FLAG_KEY(Notifaction, SetNotifaction)
FLASKO_FLAG_KEY(CanGetFirstVictory, SetCanGetFirstVictory)
FLASKO_INTS_KEY(NonTubeWinLevelList, SetNonTubeWinLevelList)
FLASKO_FLAGS_KEY(TubeUseConditionList, SetTubeUseConditionList)
FLASKO_FLAG_KEY(ResetNonTubeWinList, SetResetNonTubeWinList)
FLASKO_INT_KEY(MagicBallCount, SetMagicBallCount)
FLASKO_INT_KEY(MagicBallUsed, SetMagicBallUsed)
FLASKO_FLAG_KEY(NewcomerGiftGot, SetNewcomerGiftGot)
FLASKO_INT_KEY(LastRewardLevelIndex, SetLastRewardLevelIndex)
FLASKO_INT_KEY(DataBaseInitLevelCount, SetDataBaseInitLevelCount)
FLASKO_FLAG_KEY(ShowGameFlipBtn, SetShowGameFlipBtn)
FLASKO_FLAG_KEY(OlderUserPlugSyncByLevel, SetOlderUserPlugSyncByLevel)
FLASKO_FLAG_KEY(PopPrivacy, SetPopPrivacy)
FLASKO_INT_KEY(PREF_IAA_VALUE, SetPREF_IAA_VALUE)
FLASKO_TEXT_KEY(PREF_IAA_LTV_VALUE, SetPREF_IAA_LTV_VALUE)
FLASKO_LONG_KEY(PREF_IAA_LAST_TIME, SetPREF_IAA_LAST_TIME)
FLASKO_FLOAT_KEY(PREF_RuridaTroasCache, SetPREF_RuridaTroasCache)
FLASKO_DATE_KEY(GetVIPGiftDate, SetGetVIPGiftDate)
FLASKO_DATE_KEY(GetDailyGiftDate, SetGetDailyGiftDate)
FLASKO_INT_KEY(LastDailyGiftRewardTime, SetLastDailyGiftRewardTime)
FLASKO_INT_KEY(CurDailyGiftRewardIndex, SetCurDailyGiftRewardIndex)
FLASKO_INT_KEY(TubeCompleteSoundIndex, SetTubeCompleteSoundIndex)
FLASKO_INT_KEY(BallClickSoundIndex, SetBallClickSoundIndex)

#undef FLASKO_INT_KEY
#undef FLASKO_FLAG_KEY
#undef FLASKO_TEXT_KEY
#undef FLASKO_FLOAT_KEY
#undef FLASKO_DATE_KEY
#undef FLASKO_LONG_KEY
#undef FLASKO_FLAGS_KEY
#undef FLASKO_INTS_KEY
#undef FLASKO_SECRET_KEY

std::string StatusManager::GetPlayerPrefsString(std::string_view key, std::string_view defaultValue) {
    if (IsCredentialKey(key)) {
        // HasKey is asked first because Get takes no default; this is what lets a missing
        // credential yield the caller's defaultValue.
        if (!Protected().HasKey(key)) return std::string(defaultValue);
        return Protected().Get(key).Reveal();
    }
    return Prefs().GetString(key, defaultValue);
}

void StatusManager::SetPlayerPrefsString(std::string_view key, std::string_view value) {
    // The same choice of store as in GetPlayerPrefsString; if the two differed, a credential
    // written here would not be found again.
    if (IsCredentialKey(key)) {
        Protected().Set(key, Secret(std::string(value)));
        return;
    }
    Prefs().SetString(key, value);
}

// Reads the same entries as the named flags: the key SoundOn gives the value of SoundOn(), but
// with the caller's default instead of the StatusConfig one.
bool StatusManager::GetPlayerPrefsBool(std::string_view key, bool defaultValue) {
    return GetFlag(key, defaultValue);
}

void StatusManager::SetPlayerPrefsBool(std::string_view key, bool value) {
    SetFlag(key, value);
}

std::string StatusManager::KeyForDay(std::string_view key, const DateTime& day) {
    char digits[32];
    // The padding keeps days apart: month 1 day 11 ends in 0111 and month 11 day 1 in 1101, while
    // unpadded both would end in 111. Changing the format would cut off the flags already stored.
    std::snprintf(digits, sizeof digits, "%d%02d%02d", day.Year, day.Month, day.Day);
    return std::string(key) + digits;
}

bool StatusManager::GetPlayerPrefsBoolByDay(std::string_view key, bool defaultValue) {
    // The day is part of the key, so on a new day there is no entry yet and the default is read; a
    // daily flag thus resets without any clean-up step.
    return GetFlag(KeyForDay(key, WallClock::Now()), defaultValue);
}

void StatusManager::SetPlayerPrefsBoolByDay(std::string_view key, bool value) {
    // The clock is read again here, so a flag checked just before midnight and set just after it
    // belongs to the new day.
    SetFlag(KeyForDay(key, WallClock::Now()), value);
}

void StatusManager::SaveGameProcData(const GameProcData& procData) {
    Prefs().SetString(GameProcDataKey, ToJson(procData));
    // Flushed at once, which the generated setters leave out, so the saved game does not wait for
    // a later flush.
    Prefs().Flush();
}

void StatusManager::CleanGameProcData() {
    // Writes the same default that GetGameProcData reads with, so a cleaned profile and one that
    // never saved a game give the same answer.
    Prefs().SetString(GameProcDataKey, StatusConfig::GameProcDataKey);
    Prefs().Flush();
}

std::optional<GameProcData> StatusManager::GetGameProcData() {
    const std::string text = Prefs().GetString(GameProcDataKey, StatusConfig::GameProcDataKey);
    // Tested before parsing, since having no saved game is normal and should not be logged as an
    // error.
    if (text.empty()) return std::nullopt;
    try {
        return FromJson<GameProcData>(text);
    } catch (const std::exception& e) {
        Log::Error(std::string("GetGameProcData: the saved game cannot be read: ") + e.what());
        // The unreadable text stays stored until the next save or clean, so a further call logs
        // the error again. Callers cannot tell this case from having no saved game.
        return std::nullopt;
    }
}

// Takes the larger of the levels reached and the stored show count, so a low counter cannot hide
// real progress. A highest level of 12 with no special level is 12 + -1 = 11; a show count of 4
// then gives 11 and one of 15 gives 15. A fresh profile compares 0 + -1 = -1 with 0 and gets 0.
int StatusManager::GetCompletePanelOpenCount() {
    // In 64 bits: values written by other tools must not overflow the sum.
    const int64_t levels = int64_t{HighestLevelIndex()} + HighestSpecialLevelIndex();
    const int64_t count = std::max<int64_t>(levels, CompletePanelShowCount());
    // Two indexes of 2147483647 add up to 4294967294, which the clamp brings down to 2147483647; a
    // bare cast to a 32-bit int would give -2.
    return static_cast<int>(
        std::clamp<int64_t>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace flasko
