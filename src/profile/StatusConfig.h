#pragma once
// The default of every profile key, named after the key. A fresh install reads these.
#include <cstdint>
#include <string_view>

#include "core/Records.h"
#include "engine/WallClock.h"

namespace flasko {

struct StatusConfig {
    // Launch and versions.
    static constexpr int LaunchTime = 0;
    static constexpr int LaunchDay = 0;
    static constexpr DateTime LaunchDate{};
    static constexpr int64_t FirstLaunchTime = 0;
    static constexpr std::string_view InstallVersion = "0.0.0";
    static constexpr std::string_view CurrentVersion = "0.0.0";
    static constexpr std::string_view UpdateFromVersion = "0.0.0";
    static constexpr bool update_111 = false;

    // Level progress.
    static constexpr int HighestLevelIndex = 0;
    static constexpr int NowLevelIndex = 0;
    static constexpr int HighestSpecialLevelIndex = -1;
    static constexpr int NowSpecialLevelIndex = -1;
    static constexpr int LastLevel = 0;
    static constexpr flasko::LevelType LastLevelType = flasko::LevelType::Normal;
    static constexpr int LastSpeicalLevelRewardIndex = 0;
    static constexpr int SpecialLevelInterval = 4;
    static constexpr int CurLevelType = 0;
    static constexpr int CompletePanelShowCount = 0;
    static constexpr int RewardProgress = 0;
    static constexpr bool BoxRVShow = false;
    static constexpr std::string_view GameProcDataKey = "";

    // Counters of the current level play.
    static constexpr int RestartCount = 0;
    static constexpr int UndoUsedCount = 0;
    static constexpr int AddTubeCount = 0;
    static constexpr int View8step = 0;
    static constexpr int Viewallstep = 0;

    // Tutorials and first-time flags.
    static constexpr int TutorialTotalState = 0;
    static constexpr bool TutorialFinshed = false;
    static constexpr bool TubeClicked = false;
    static constexpr bool ThemeToastFinshed = false;
    static constexpr bool IsTutorialFinishedRestricted = false;
    static constexpr bool IsTutorialFinishedKeyLock = false;
    static constexpr bool IsTutorialFinishedReversalTurn = false;
    static constexpr bool FirstSpecialLevelTip = false;
    static constexpr bool FirstFirstVictoryRewardShown = false;
    static constexpr bool PopRateUs = false;
    static constexpr bool FirstAskedNotification = false;

    // Coins, undo and timed rewards.
    static constexpr int Coin = 0;
    static constexpr int UndoCount = 5;
    static constexpr DateTime GetFirstVictory{};
    static constexpr DateTime LastRVCoinGetTime{};

    // Settings.
    static constexpr bool SoundOn = true;
    static constexpr bool VibrateOn = true;
    static constexpr bool FastMode = false;
    static constexpr bool ColorBlindOn = false;  // each colour's symbol on its layers

    // Skins (the unlock lists default to empty).
    static constexpr int CurrentBgIndex = 0;
    static constexpr int CurrentPlugIndex = 1;
    static constexpr int CurrentTubeIndex = 1;
    // With every entry shown the tube skin is stored; a fresh profile has the first one, the only
    // tube unlocked at the start.
    static constexpr int SelectedTubeIndex = 0;

    // Consent and ads.
    static constexpr bool GDPROn = true;
    static constexpr bool GDPRUserAnalytic = false;
    static constexpr bool PopGDPR = false;
    static constexpr bool IsShowGdpr = false;
    static constexpr int ADSDK_DELAY_TIME = 20;
    static constexpr std::string_view UserId = "";

    // Account (the credentials default to empty).
    static constexpr bool IsBindThird = false;
    static constexpr std::string_view AppleCredentialState = "";
    static constexpr std::string_view UserInfoData = "{}";
    static constexpr std::string_view AccountUserIdPrefix = "AccountUserId";
    static constexpr std::string_view AccountUserId = "";

    // Keys no behaviour rests on (the lists default to empty).
    static constexpr bool MusicOn = true;
    static constexpr bool Notifaction = false;
    static constexpr bool CanGetFirstVictory = false;
    static constexpr bool ResetNonTubeWinList = false;
    static constexpr int MagicBallCount = 1;
    static constexpr int MagicBallUsed = 0;
    static constexpr bool NewcomerGiftGot = false;
    static constexpr int LastRewardLevelIndex = 0;
    static constexpr int DataBaseInitLevelCount = 1;
    static constexpr bool ShowGameFlipBtn = false;
    static constexpr bool OlderUserPlugSyncByLevel = false;
    static constexpr bool PopPrivacy = false;
    static constexpr int PREF_IAA_VALUE = 0;
    static constexpr std::string_view PREF_IAA_LTV_VALUE = "";
    static constexpr int64_t PREF_IAA_LAST_TIME = 0;
    static constexpr float PREF_RuridaTroasCache = 0.0f;
    static constexpr DateTime GetVIPGiftDate{};
    static constexpr DateTime GetDailyGiftDate{};
    static constexpr int LastDailyGiftRewardTime = 0;
    static constexpr int CurDailyGiftRewardIndex = 0;
    static constexpr int TubeCompleteSoundIndex = 0;
    static constexpr int BallClickSoundIndex = 3;
};

}  // namespace flasko
