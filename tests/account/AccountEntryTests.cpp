// Where the account side meets the rest of the game: the settings' cloud-save row follows the
// configuration, and the player's properties are written when a new level is reached.
#include "account/PanelPopMigration.h"
#include "support/AccountFixture.h"

namespace flasko {
namespace {

using AccountEntryTest = test::AccountFixture;

// Both tests drive the running game and then look at what the account side shows or stores. The
// first applies a changed configuration before starting a level and opening the settings, and the
// second raises the level and reads the saved properties back.
TEST_F(AccountEntryTest, TheCloudSaveRowShowsOnlyWhereEveryEntryShows) {
    for (bool everyEntry : {false, true}) {
        SCOPED_TRACE(everyEntry ? "every entry" : "the phone's entries");
        GameConfigSettings s = GameConfig::Settings();
        s.ShowAllEntries = everyEntry;
        GameConfig::ApplySettings(s);
        PlayLevel(4);
        Tap(Find("BtnOption"));
        Settle();
        auto* settings = Open<PanelPopSetting>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->CellTransfer->GetNode()->ActiveSelf(), everyEntry);
        // A hidden row has nothing to tap, so only the pass with all entries goes on to the
        // sign-in choice.
        if (!everyEntry) continue;
        Tap(settings->CellTransfer->Btn.Get());
        Settle();
        EXPECT_NE(Open<PanelPopMigration>(), nullptr) << "signed out: the sign-in choice";
        EXPECT_TRUE(Sent("data_transfer_click"));
    }
}

TEST_F(AccountEntryTest, TheAppleButtonFollowsThePlatformOrTheConfiguration) {
    for (bool shown : {false, true}) {
        // Starting from the current settings changes this one switch and keeps the other values as
        // they are.
        GameConfigSettings s = GameConfig::Settings();
        s.ShowAppleSignIn = shown;
        GameConfig::ApplySettings(s);
        PlayLevel(4);
        PanelManager::Instance().Open<PanelPopMigration>(PanelLayer::PopUp);
        Settle();
        EXPECT_EQ(Open<PanelPopMigration>()->BtnApple->GetNode()->ActiveSelf(), shown)
            << "the desktop is no iOS 13: only the setting shows it";
    }
}

TEST_F(AccountEntryTest, ANewLevelSavesThePlayersProperties) {
    PlayLevel(6);
    Game().AddLevelCount();
    EXPECT_EQ(UserInfoData::FromJson(StatusManager::UserInfoData()).max_lv, 7);
    // Dropping the instance makes the next Instance() start without the old one's memory, so the 7
    // has to come from what was stored.
    UserInfoManager::DestroyInstance();
    EXPECT_EQ(UserInfoManager::Instance().Data().max_lv, 7) << "read back once when first used";
}

}  // namespace
}  // namespace flasko
