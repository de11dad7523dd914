#pragma once
// The player's persistent profile, one getter/setter pair per stored key. Every get reads its
// store and every set writes it at once; nothing is held in memory, and a get of a key that was
// never written returns the default from StatusConfig without writing it back.
//
// Encodings: ints, flags (stored 1/0, any non-zero reads true) and texts live in the preference
// store; date-times (local clock time), longs, the level type and lists live in the typed save
// file; the credentials live in the protected store, encrypted, and come back as Secret.
// All calls are made on the main thread. A store the disk cannot read or write throws StoreError
// (a damaged file is kept aside and replaced by an empty one instead, so the game still starts).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Records.h"
#include "engine/Secret.h"
#include "engine/WallClock.h"

namespace flasko {

class StatusManager {
public:
    // Nothing to prepare: the stores open on first use.
    static void Init();

    // Launch and versions.
    static int LaunchTime();
    static void SetLaunchTime(int value);
    static int LaunchDay();
    static void SetLaunchDay(int value);
    static DateTime LaunchDate();
    static void SetLaunchDate(const DateTime& value);
    static int64_t FirstLaunchTime();  // UTC seconds since 1970; 0 = not recorded yet
    static void SetFirstLaunchTime(int64_t value);
    static std::string InstallVersion();
    static void SetInstallVersion(const std::string& value);
    static std::string CurrentVersion();
    static void SetCurrentVersion(const std::string& value);
    static std::string UpdateFromVersion();
    static void SetUpdateFromVersion(const std::string& value);
    static bool update_111();
    static void SetUpdate_111(bool value);

    // Level progress.
    static int HighestLevelIndex();
    static void SetHighestLevelIndex(int value);
    static int NowLevelIndex();
    static void SetNowLevelIndex(int value);
    static int HighestSpecialLevelIndex();  // -1 = none reached
    static void SetHighestSpecialLevelIndex(int value);
    static int NowSpecialLevelIndex();
    static void SetNowSpecialLevelIndex(int value);
    static int LastLevel();
    static void SetLastLevel(int value);
    static flasko::LevelType LastLevelType();
    static void SetLastLevelType(flasko::LevelType value);
    static int LastSpeicalLevelRewardIndex();
    static void SetLastSpeicalLevelRewardIndex(int value);
    static int SpecialLevelInterval();
    static void SetSpecialLevelInterval(int value);
    static int CurLevelType();
    static void SetCurLevelType(int value);
    static int CompletePanelShowCount();
    static void SetCompletePanelShowCount(int value);
    static int RewardProgress();
    static void SetRewardProgress(int value);
    static bool BoxRVShow();
    static void SetBoxRVShow(bool value);

    // Counters of the current level play.
    static int RestartCount();
    static void SetRestartCount(int value);
    static int UndoUsedCount();
    static void SetUndoUsedCount(int value);
    static int AddTubeCount();
    static void SetAddTubeCount(int value);
    static int View8step();
    static void SetView8step(int value);
    static int Viewallstep();
    static void SetViewallstep(int value);

    // Tutorials and first-time flags.
    static int TutorialTotalState();
    static void SetTutorialTotalState(int value);
    static bool TutorialFinshed();
    static void SetTutorialFinshed(bool value);
    static bool TubeClicked();
    static void SetTubeClicked(bool value);
    static bool ThemeToastFinshed();
    static void SetThemeToastFinshed(bool value);
    static bool IsTutorialFinishedRestricted();
    static void SetIsTutorialFinishedRestricted(bool value);
    static bool IsTutorialFinishedKeyLock();
    static void SetIsTutorialFinishedKeyLock(bool value);
    static bool IsTutorialFinishedReversalTurn();
    static void SetIsTutorialFinishedReversalTurn(bool value);
    static bool FirstSpecialLevelTip();
    static void SetFirstSpecialLevelTip(bool value);
    static bool FirstFirstVictoryRewardShown();
    static void SetFirstFirstVictoryRewardShown(bool value);
    static bool PopRateUs();
    static void SetPopRateUs(bool value);
    static bool FirstAskedNotification();
    static void SetFirstAskedNotification(bool value);

    // Coins, undo and timed rewards.
    static int Coin();
    static void SetCoin(int value);
    static int UndoCount();
    static void SetUndoCount(int value);
    static DateTime GetFirstVictory();
    static void SetGetFirstVictory(const DateTime& value);
    static DateTime LastRVCoinGetTime();
    static void SetLastRVCoinGetTime(const DateTime& value);

    // Settings.
    static bool SoundOn();
    static void SetSoundOn(bool value);
    static bool VibrateOn();
    static void SetVibrateOn(bool value);
    static bool FastMode();
    static void SetFastMode(bool value);
    // The colour-blind mode: every layer, stream and picture of a colour carries its symbol.
    static bool ColorBlindOn();
    static void SetColorBlindOn(bool value);

    // Skins. The tube skin is not stored (CurrentTubeIndex is always 1 and its set does nothing)
    // unless the configuration shows every entry (GameConfigSettings::ShowAllEntries): then it
    // is, from 0 on a fresh profile.
    static int CurrentBgIndex();
    static void SetCurrentBgIndex(int value);
    static int CurrentPlugIndex();
    static void SetCurrentPlugIndex(int value);
    static int CurrentTubeIndex();
    static void SetCurrentTubeIndex(int value);
    static std::vector<bool> UnlockTubeList();
    static void SetUnlockTubeList(const std::vector<bool>& value);
    static std::vector<bool> UnlockBgList();
    static void SetUnlockBgList(const std::vector<bool>& value);
    static std::vector<bool> UnlockPlugList();
    static void SetUnlockPlugList(const std::vector<bool>& value);

    // Consent and ads.
    static bool GDPROn();
    static void SetGDPROn(bool value);
    static bool GDPRUserAnalytic();
    static void SetGDPRUserAnalytic(bool value);
    static bool PopGDPR();
    static void SetPopGDPR(bool value);
    static bool IsShowGdpr();
    static void SetIsShowGdpr(bool value);
    static int ADSDK_DELAY_TIME();
    static void SetADSDK_DELAY_TIME(int value);
    static std::string UserId();
    static void SetUserId(const std::string& value);

    // Account. The credentials are kept encrypted and are never logged.
    static Secret AccountToken();
    static void SetAccountToken(const Secret& value);
    static bool IsBindThird();
    static void SetIsBindThird(bool value);
    static Secret AppleIdToken();
    static void SetAppleIdToken(const Secret& value);
    static Secret AppleAuthorizationCode();
    static void SetAppleAuthorizationCode(const Secret& value);
    static std::string AppleCredentialState();
    static void SetAppleCredentialState(const std::string& value);
    // The identity token of the Facebook sign-in, which proves the id when the token is bound.
    static Secret FacebookIdentityToken();
    static void SetFacebookIdentityToken(const Secret& value);
    static std::string UserInfoData();
    static void SetUserInfoData(const std::string& value);

    // The user id of one login provider, under "AccountUserId" + the provider's name
    // (AccountTypeApple, AccountTypeFirebase, AccountTypeFacebook). Clearing writes "".
    static constexpr std::string_view AccountTypeApple = "Apple";
    static constexpr std::string_view AccountTypeFirebase = "firebase";
    static constexpr std::string_view AccountTypeFacebook = "Facebook";
    static std::string AccountUserId(std::string_view accountTypeName);
    static void SetAccountUserId(std::string_view accountTypeName, const std::string& userId);
    static void CleanAccountUserId(std::string_view accountTypeName);
    static bool IsNullAccountUserId(std::string_view accountTypeName);

    // Keys no behaviour rests on; kept so the profile carries them.
    static bool MusicOn();
    static void SetMusicOn(bool value);
    static bool Notifaction();
    static void SetNotifaction(bool value);
    static bool CanGetFirstVictory();
    static void SetCanGetFirstVictory(bool value);
    static std::vector<int> NonTubeWinLevelList();
    static void SetNonTubeWinLevelList(const std::vector<int>& value);
    static std::vector<bool> TubeUseConditionList();
    static void SetTubeUseConditionList(const std::vector<bool>& value);
    static bool ResetNonTubeWinList();
    static void SetResetNonTubeWinList(bool value);
    static int MagicBallCount();
    static void SetMagicBallCount(int value);
    static int MagicBallUsed();
    static void SetMagicBallUsed(int value);
    static bool NewcomerGiftGot();
    static void SetNewcomerGiftGot(bool value);
    static int LastRewardLevelIndex();
    static void SetLastRewardLevelIndex(int value);
    static int DataBaseInitLevelCount();
    static void SetDataBaseInitLevelCount(int value);
    static bool ShowGameFlipBtn();
    static void SetShowGameFlipBtn(bool value);
    static bool OlderUserPlugSyncByLevel();
    static void SetOlderUserPlugSyncByLevel(bool value);
    static bool PopPrivacy();
    static void SetPopPrivacy(bool value);
    static int PREF_IAA_VALUE();
    static void SetPREF_IAA_VALUE(int value);
    static std::string PREF_IAA_LTV_VALUE();
    static void SetPREF_IAA_LTV_VALUE(const std::string& value);
    static int64_t PREF_IAA_LAST_TIME();
    static void SetPREF_IAA_LAST_TIME(int64_t value);
    static float PREF_RuridaTroasCache();
    static void SetPREF_RuridaTroasCache(float value);
    static DateTime GetVIPGiftDate();
    static void SetGetVIPGiftDate(const DateTime& value);
    static DateTime GetDailyGiftDate();
    static void SetGetDailyGiftDate(const DateTime& value);
    static int LastDailyGiftRewardTime();
    static void SetLastDailyGiftRewardTime(int value);
    static int CurDailyGiftRewardIndex();
    static void SetCurDailyGiftRewardIndex(int value);
    static int TubeCompleteSoundIndex();
    static void SetTubeCompleteSoundIndex(int value);
    static int BallClickSoundIndex();
    static void SetBallClickSoundIndex(int value);

    // Any text or flag key. The credential keys ("AccountToken", "AppleIdToken",
    // "AppleAuthorizationCode", "FacebookIdentityToken") go to the protected store here too,
    // never to the plain file.
    static std::string GetPlayerPrefsString(std::string_view key, std::string_view defaultValue = "");
    static void SetPlayerPrefsString(std::string_view key, std::string_view value);
    static bool GetPlayerPrefsBool(std::string_view key, bool defaultValue = false);
    static void SetPlayerPrefsBool(std::string_view key, bool value);

    // A flag per calendar day: the key followed by today's local date as yyyyMMdd.
    static bool GetPlayerPrefsBoolByDay(std::string_view key, bool defaultValue = false);
    static void SetPlayerPrefsBoolByDay(std::string_view key, bool value);
    static std::string KeyForDay(std::string_view key, const DateTime& day);

    // The saved game in progress: JSON under GameProcDataKey; "" means none. Save and clean
    // flush the preference store to disk before they return.
    static constexpr std::string_view GameProcDataKey = "GameProcDataKey";
    static void SaveGameProcData(const GameProcData& procData);
    static void CleanGameProcData();
    // None when nothing is saved; an unreadable record is logged, counts as none and stays
    // stored until the next save or clean.
    static std::optional<GameProcData> GetGameProcData();

    // The larger of (HighestLevelIndex + HighestSpecialLevelIndex) and CompletePanelShowCount.
    static int GetCompletePanelOpenCount();
};

}  // namespace flasko
