// Renders every account dialog over the running game offscreen into "account_pictures/" in the
// working folder, for a person to look at: the settings with the cloud-save row, the sign-in
// choice and card (empty and refused), each state of the sync dialog, the comparison for two
// different profiles, both confirmations, signing out, deleting and its failure. The dialogs open with their
// data, as the flows open them; no server is asked (the flows themselves are pictured by the two-profile
// script). Every account sprite must draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "account/AccountSprites.h"
#include "account/PanelPopDeleteAccountConfirm.h"
#include "account/PanelPopDeleteAccountFail.h"
#include "account/PanelPopLogOut.h"
#include "account/PanelPopMigration.h"
#include "account/PanelPopMigrationConfirm.h"
#include "account/PanelPopMigrationDetail.h"
#include "account/PanelPopSignIn.h"
#include "account/PanelPopSyncState.h"
#include "engine/InputField.h"
#include "engine/RenderDevice.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "support/GameBootFixture.h"
#include "support/HeadlessDevice.h"
#include "view/PanelPopSetting.h"

using namespace flasko;

namespace {

class AccountPictures : public test::GameBootFixture {
protected:
    AccountPictures() { drawOnlyForScreenshots = true; }
    void SetUp() override {
        GameBootFixture::SetUp();
        GameConfigSettings s;
        s.ShowAllEntries = true;
        s.ShowAppleSignIn = true;
        GameConfig::ApplySettings(s);
        std::filesystem::create_directories("account_pictures");
    }
    void TearDown() override {
        GameBootFixture::TearDown();
        GameConfig::ApplySettings(GameConfigSettings{});
    }
    template <class T>
    void Picture(const std::string& name, typename T::DataType data = {}, std::function<void(T&)> then = {}) {
        T* panel = PanelManager::Instance().Open<T>(PanelLayer::PopUp, std::move(data));
        StepSeconds(0.6f);
        if (then && panel) {
            then(*panel);
            Step();
        }
        EXPECT_TRUE(test::Screenshot("account_pictures/" + name + ".png", kFrame)) << name;
        PanelManager::Instance().TopPanel()->Close(true);
        Step();
    }
};

TEST_F(AccountPictures, EveryDialogOverTheGame) {
    PlayLevel(11, true);
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    for (std::string_view name : AccountSprites::All)
        EXPECT_TRUE(App::Instance().Device()->SpriteSize(std::string(name))) << name << " is not packaged";

    Picture<PanelPopSetting>("settings");
    Picture<PanelPopMigration>("migration");
    PanelPopSignInData card;
    card.titleKey = std::string(GLanguageKey::sync_btn_signin_apple);
    Picture<PanelPopSignIn>("sign_in_card_empty", card);
    Picture<PanelPopSignIn>("sign_in_card_refused", card, [](PanelPopSignIn& c) {
        c.InputEmail->SetText("player@example.com");
        c.InputPassword->SetText("not the one");
        c.ShowError(GLanguageKey::signin_error_credentials);
    });

    const std::pair<SyncType, SyncState> states[] = {{SyncType::GetData, SyncState::Syicing},
                                                     {SyncType::UploadData, SyncState::Syicing},
                                                     {SyncType::UploadData, SyncState::Failed},
                                                     {SyncType::SetData, SyncState::Successed},
                                                     {SyncType::GetData, SyncState::NoNetwork}};
    const char* names[] = {"sync_fetching", "sync_uploading", "sync_upload_failed", "sync_downloaded",
                           "sync_no_network"};
    for (size_t i = 0; i < std::size(states); ++i) {
        PanelPopSyncStateData data;
        data.type = states[i].first;
        data.state = states[i].second;
        Picture<PanelPopSyncState>(names[i], data);
    }
    PanelPopSyncStateData later;
    later.state = SyncState::Failed;
    later.desKey = std::string(GLanguageKey::sync_update_game_des);
    Picture<PanelPopSyncState>("sync_needs_update", later);

    // The comparison with two different profiles on this device.
    PanelPopMigrationDetailData cloud;
    cloud.itemData = {12450, 187, 9, 4};
    StatusManager::SetCoin(35);
    StatusManager::SetHighestLevelIndex(11);
    Picture<PanelPopMigrationDetail>("detail_beginner", cloud);
    StatusManager::SetCoin(98760);
    StatusManager::SetHighestLevelIndex(1498);
    StatusManager::SetUnlockBgList(std::vector<bool>(24, true));
    StatusManager::SetUnlockTubeList(std::vector<bool>(15, true));
    Picture<PanelPopMigrationDetail>("detail_veteran", cloud);

    PanelPopMigrationConfirmData confirm;
    confirm.itemData = cloud.itemData;
    confirm.isUpload = true;
    Picture<PanelPopMigrationConfirm>("confirm_upload", confirm);
    confirm.isUpload = false;
    Picture<PanelPopMigrationConfirm>("confirm_download", confirm);
    Picture<PanelPopLogOut>("log_out");
    Picture<PanelPopDeleteAccountConfirm>("delete_confirm");
    Picture<PanelPopDeleteAccountFail>("delete_failed");
}

}  // namespace
