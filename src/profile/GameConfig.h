#pragma once
// Process-wide configuration: prices and rewards, skin counts, sprite and resource names, the
// deployment settings (keys and server addresses) and the profile paths computed at start-up.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/LevelFiles.h"
#include "core/Util.h"

namespace flasko {

// What a deployment may change; every value has a working default. Kept together so the
// keys and addresses live in one place.
struct GameConfigSettings {
    // AES key of the level-file cipher: 16, 24 or 32 bytes.
    std::string EncryptKeyWord{Util::DefaultCipherKey};
    // Salt of the feedback request signature; must match the feedback server's.
    std::string MD5_Key = "Fk7mQ2xR9vL4nT8w";
    // Account server roots, each ending in "/".
    std::string AccountProductRoot = "https://account.flasko.example/";
    std::string AccountTestRoot = "https://account-test.flasko.example/";
    // Hosts (scheme and name, no path) behind the fixed paths below.
    std::string FeedbackHost = "https://feedback.flasko.example";
    std::string WebHost = "https://www.flasko.example";
    std::string StoreHost = "https://play.google.com";
    std::string PackageId = "com.briovelmo.flasko";
    // The studio's own server (remote config and data messages for the Firebase stand-in);
    // empty: none. A PEM file of one more CA to trust for HTTPS (a studio server's own CA).
    std::string GameServerRoot;
    std::string ServerCaFile;
    // The taps on the about dialog that switch developer mode on: 0 its title, 1 its icon,
    // 2 its app name.
    std::array<int, 8> DeveloperCode{0, 0, 1, 1, 2, 2, 1, 0};
    // Off: the phone build's entry points. The level select, the skins (theme screen and the
    // game screen's theme button), the hint button and the settings' network rows stay hidden,
    // and the board always draws the same look. On: they are shown and work, and the board draws
    // the skins the player chose. The desktop build turns it on.
    bool ShowAllEntries = false;
    // The sign-in choice offers Apple beside Facebook also where the platform would not (the
    // desktop, whose sign-in stands in for both).
    bool ShowAppleSignIn = false;
};

class GameConfig {
public:
    // Economy and pacing.
    static constexpr int WatchVideoCoin = 300;
    static constexpr int UnlockThemeCoin_Bg = 800;
    static constexpr int ExtraTubePrice = 500;
    static constexpr int GameMaxUndo = 5;
    static constexpr int GameCompleteRewardCoin = 10;
    static constexpr int GameCompleteNoAddTubeRewardCoin = 5;
    static constexpr int GameCompleteGiftBoxRewardCoin = 400;
    static constexpr int PopRateUsLevel = 30;
    static constexpr int FirstSpecialTipLevel = 5;
    static constexpr int SmallVibrate = 50;
    static constexpr int MiddleVibrate = 100;

    // Skins.
    static constexpr int TubeThemeCount = 15;
    static constexpr int BgThemeCount = 24;
    static constexpr int PlugThemeCount = 13;
    static constexpr std::array<int, 1> TubeInitialUnlockIndex{0};
    static constexpr std::array<int, 2> BgInitialUnlockIndex{0, 1};
    static constexpr std::array<int, 2> PlugInitalUnlockIndex{0, 1};
    static constexpr std::string_view TubeSpriteName = "img_tube_{0}";
    static constexpr std::string_view BgSpriteName = "img_bg_{0}";
    static constexpr std::string_view BgPreloadSpriteName = "img_bg_small_{0}";

    // Sound, profile and sync.
    static constexpr std::string_view Temp_Btn_Sound = "btn_click3";
    static constexpr int Water_Sound = 0;
    static constexpr std::string_view AccountUserId = "AccountUserId";
    static constexpr int SyncDataVersion = 0;
    static constexpr std::string_view SqliteDataName = "Flasko.db";

    // Packaged level resources (the level store's own constants).
    static constexpr std::string_view LevelFile = LevelFiles::LevelFile;
    static constexpr std::string_view ExLevelFile = LevelFiles::ExLevelFile;
    static constexpr std::string_view LevelCountFile = LevelFiles::LevelCountFile;
    static constexpr std::string_view SpecialLevelCountFile = LevelFiles::SpecialLevelCountFile;

    // The number of special levels; set when the special level store starts.
    static int TotalSpecialCount();
    static void SetTotalSpecialCount(int count);

    // Deployment settings. Applying them sets the cipher key as well. A key of the wrong length,
    // or a developer code outside 0..2, throws std::invalid_argument and changes nothing.
    static const GameConfigSettings& Settings();
    static void ApplySettings(GameConfigSettings settings);
    static const std::string& EncryptKeyWord() { return Settings().EncryptKeyWord; }
    static void SetEncryptKeyWord(std::string key);
    static const std::string& MD5_Key() { return Settings().MD5_Key; }
    static void SetMD5_Key(std::string key);
    static const std::array<int, 8>& DeveloperCode() { return Settings().DeveloperCode; }

    // Addresses: the deployment's hosts with the game's fixed paths and query keys.
    static std::string URL_PRODUCT_ROOT();
    static std::string URL_TEST_ROOT();
    static std::string FEEDBACK_URL();  // .../api/v2/feedbackinsert
    static std::string URL_Privacy();   // .../privacy.html
    static std::string URL_Terms();     // .../useragreement.html
    static std::string URL_Store();     // .../store/apps/details?hl=en&id=<package id>

    // Computes the paths below from the profile folder. First step of the boot sequence.
    static void Init();
    // "<profile folder>/MainGame/" and the folders under it; empty before Init.
    static const std::filesystem::path& BaseDataPath();
    static const std::filesystem::path& ImageCachePath();
    static const std::filesystem::path& ImageDownloadPath();
    static const std::filesystem::path& DBPath();
};

}  // namespace flasko
