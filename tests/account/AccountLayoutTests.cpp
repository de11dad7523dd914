// The account dialogs in the states the flows open them in, in every language, laid out by
// measure (tests/support/LayoutCheck.h): the registry's check opens each dialog with its default
// record only, which leaves out most states of the sync dialog, the comparison with long numbers,
// the card's error lines and the settings' cloud-save row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/PanelPopMigration.h"
#include "account/PanelPopMigrationConfirm.h"
#include "account/PanelPopMigrationDetail.h"
#include "account/PanelPopSignIn.h"
#include "account/PanelPopSyncState.h"
#include "profile/GLanguageKey.h"
#include "profile/GStaticDefine.h"
#include "profile/GameConfig.h"
#include "support/GameBootFixture.h"
#include "support/GameLanguages.h"
#include "support/LayoutCheck.h"
#include "view/CellSettingContent.h"
#include "view/PanelPopSetting.h"

namespace flasko::test {
namespace {

class AccountLayoutTest : public GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        GameConfigSettings s;
        s.ShowAllEntries = true;
        s.ShowAppleSignIn = true;
        GameConfig::ApplySettings(s);
    }
    void TearDown() override {
        GStaticDefine::SetDeveloperMode(false);
        UseLanguage(SystemLanguage::English, false);
        GameBootFixture::TearDown();
        GameConfig::ApplySettings(GameConfigSettings{});
    }
    // Opens a dialog, lets its pop-in end, checks it, closes it.
    template <class T>
    void Check(const char* what, typename T::DataType data = {}, std::function<void(T&)> then = {}) {
        T* panel = PanelManager::Instance().Open<T>(PanelLayer::PopUp, std::move(data));
        ASSERT_NE(panel, nullptr) << what;
        StepSeconds(0.6f);
        if (then) {
            then(*panel);
            Step();
        }
        const LayoutReport report = CheckLayout(*panel->GetNode());
        EXPECT_TRUE(report.problems.empty()) << what << report.Describe();
        panel->Close(true);
        Step();
    }
};

TEST_F(AccountLayoutTest, EveryStateOfTheFlowFitsInEveryLanguage) {
    PlayLevel(11);
    // A veteran on this device beside a cloud copy of another player: the widest numbers.
    StatusManager::SetCoin(98760);
    StatusManager::SetHighestLevelIndex(1498);
    const MigratItemData cloud{12450, 187, 9, 4};
    struct State {
        const char* name;
        SyncType type;
        SyncState state;
        std::string_view desKey;
    };
    const State states[] = {
        {"fetching", SyncType::GetData, SyncState::Syicing, {}},
        {"uploading", SyncType::UploadData, SyncState::Syicing, {}},
        {"upload failed", SyncType::UploadData, SyncState::Failed, {}},
        {"uploaded", SyncType::UploadData, SyncState::Successed, {}},
        {"downloaded", SyncType::SetData, SyncState::Successed, {}},
        {"no network", SyncType::GetData, SyncState::NoNetwork, {}},
        {"a later game's copy", SyncType::GetData, SyncState::Failed, GLanguageKey::sync_update_game_des},
    };
    for (const auto& [language, code] : kGameLanguages) {
        SCOPED_TRACE(code);
        UseLanguage(language);
        Check<PanelPopSetting>("the settings with the cloud-save row", {}, [](PanelPopSetting& settings) {
            EXPECT_TRUE(settings.CellTransfer->GetNode()->ActiveSelf());
        });
        Check<PanelPopMigration>("the sign-in choice with Apple");
        for (const State& s : states) {
            PanelPopSyncStateData data;
            data.type = s.type;
            data.state = s.state;
            data.desKey = std::string(s.desKey);
            Check<PanelPopSyncState>(s.name, std::move(data));
        }
        PanelPopMigrationDetailData detail;
        detail.itemData = cloud;
        Check<PanelPopMigrationDetail>("the comparison", std::move(detail));
        for (bool upload : {true, false}) {
            PanelPopMigrationConfirmData confirm;
            confirm.itemData = cloud;
            confirm.isUpload = upload;
            Check<PanelPopMigrationConfirm>(upload ? "confirm upload" : "confirm download",
                                            std::move(confirm));
        }
        for (std::string_view error :
             {GLanguageKey::signin_error_input, GLanguageKey::signin_error_credentials,
              GLanguageKey::signin_error_taken, GLanguageKey::signin_error_network}) {
            PanelPopSignInData card;
            card.titleKey = std::string(GLanguageKey::sync_btn_signin_facebook);
            Check<PanelPopSignIn>("the card's error", std::move(card),
                                  [error](PanelPopSignIn& c) { c.ShowError(error); });
        }
    }
}

// With every entry and the developer tools the card is at its tallest: the cloud-save row still
// leaves the card and its logo on the screen.
TEST_F(AccountLayoutTest, TheSettingsWithTheDeveloperToolsFitTheScreen) {
    PlayLevel(11);
    GStaticDefine::SetDeveloperMode(true);
    for (const auto& [language, code] : kGameLanguages) {
        SCOPED_TRACE(code);
        UseLanguage(language);
        Check<PanelPopSetting>("the developer's settings", {}, [](PanelPopSetting& settings) {
            EXPECT_TRUE(settings.CellTransfer->GetNode()->ActiveSelf());
            EXPECT_TRUE(settings.DeveloperGroup->ActiveInHierarchy());
            const Rect card = settings.PopRoot->WorldBounds();
            const Rect logo = settings.ImgGameLogo->WorldBounds();
            EXPECT_GE(card.y, -960);
            EXPECT_LE(logo.y + logo.h, 960);
        });
    }
}

}  // namespace
}  // namespace flasko::test
