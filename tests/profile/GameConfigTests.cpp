/*
 * Checks the static configuration: data paths, the cipher key shared with Util, addresses built
 * from deployment hosts, and the developer tap code. Settings are applied as a whole and checked
 * first, so a refused set leaves the old one standing. Since this state outlives a test, the
 * fixture applies default settings after each one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ProfileFolder.h"
#include "profile/GameConfig.h"
#include "support/TestFolders.h"

using namespace flasko;

namespace {

class GameConfigTest : public ::testing::Test {
protected:
    void TearDown() override { GameConfig::ApplySettings(GameConfigSettings{}); }
};

}  // namespace

TEST_F(GameConfigTest, PathsLiveUnderTheProfileFolder) {
    test::TempFolder profile;
    // Comes before Init, so the paths are built under the temporary folder and not the real
    // profile.
    ProfileFolder::SetOverride(profile.Path());
    GameConfig::Init();
    // Joining an empty name adds a trailing separator, and path comparison counts it, so the base
    // path must end in one.
    EXPECT_EQ(GameConfig::BaseDataPath(), profile.Path() / "MainGame" / "");
    EXPECT_EQ(GameConfig::ImageCachePath(), profile.Path() / "MainGame" / "ImageCache");
    EXPECT_EQ(GameConfig::ImageDownloadPath(), profile.Path() / "MainGame" / "ImageDownload");
    EXPECT_EQ(GameConfig::DBPath(), profile.Path() / "MainGame" / "GameData");
    // Cleared while the temporary folder still exists, so no later test is pointed at a removed
    // one.
    ProfileFolder::SetOverride({});
}

TEST_F(GameConfigTest, TheEncryptKeyWordIsTheCipherKey) {
    EXPECT_EQ(GameConfig::EncryptKeyWord(), "60519436051943605194360519436051");
    EXPECT_EQ(Util::CipherKey(), GameConfig::EncryptKeyWord());
    EXPECT_EQ(GameConfig::MD5_Key().size(), 16u);

    const std::string sealed = Util::Encrypt("level");
    // Reaches Util at once, with no further call. AES takes keys of 16, 24 or 32 bytes; this one
    // has 16, the default has 32.
    GameConfig::SetEncryptKeyWord("0123456789abcdef");
    EXPECT_EQ(Util::CipherKey(), "0123456789abcdef");
    // Text sealed under the former key fails with an exception instead of coming back garbled.
    EXPECT_THROW(Util::Decrypt(sealed), CipherError);

    // A key AES cannot use is refused and the working key stays.
    EXPECT_THROW(GameConfig::SetEncryptKeyWord("short"), std::invalid_argument);
    EXPECT_EQ(GameConfig::EncryptKeyWord(), "0123456789abcdef");
    EXPECT_EQ(Util::CipherKey(), "0123456789abcdef");
}

TEST_F(GameConfigTest, AddressesJoinTheDeploymentHostsWithFixedPaths) {
    GameConfigSettings s;
    // Hosts come with and without a final slash on purpose: a missing one is added, and one
    // already there is not doubled.
    s.AccountProductRoot = "https://account.test";
    s.AccountTestRoot = "http://127.0.0.1:8080/";
    s.FeedbackHost = "https://fb.test/";
    s.WebHost = "https://web.test";
    s.StoreHost = "https://store.test";
    s.PackageId = "com.example.game";
    GameConfig::ApplySettings(s);
    EXPECT_EQ(GameConfig::URL_PRODUCT_ROOT(), "https://account.test/");
    EXPECT_EQ(GameConfig::URL_TEST_ROOT(), "http://127.0.0.1:8080/");
    EXPECT_EQ(GameConfig::FEEDBACK_URL(), "https://fb.test/api/v2/feedbackinsert");
    EXPECT_EQ(GameConfig::URL_Privacy(), "https://web.test/privacy.html");
    EXPECT_EQ(GameConfig::URL_Terms(), "https://web.test/useragreement.html");
    EXPECT_EQ(GameConfig::URL_Store(), "https://store.test/store/apps/details?hl=en&id=com.example.game");
}

TEST_F(GameConfigTest, TheDeveloperCodeIsASettingOfEightTapCodes) {
    const std::array<int, 8> before = GameConfig::DeveloperCode();
    for (int c : before) {
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 2);
    }

    GameConfigSettings s;
    s.DeveloperCode = {2, 2, 2, 2, 1, 1, 1, 1};
    GameConfig::ApplySettings(s);
    EXPECT_EQ(GameConfig::DeveloperCode(), s.DeveloperCode);

    // A code no tap can enter would lock developer mode out for good: refused, nothing changes.
    GameConfigSettings bad = s;
    // Tap codes run from 0 to 2, so 3 is the first value out of range.
    bad.DeveloperCode[3] = 3;
    bad.WebHost = "https://other.test";
    EXPECT_THROW(GameConfig::ApplySettings(bad), std::invalid_argument);
    EXPECT_EQ(GameConfig::DeveloperCode(), s.DeveloperCode);
    // The new host was valid by itself, yet it must not be taken over from a refused set.
    EXPECT_NE(GameConfig::Settings().WebHost, bad.WebHost);
}
