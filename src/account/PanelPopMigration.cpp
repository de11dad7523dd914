/*
 * Offers the sign-in providers and carries a successful sign-in over to the sync flow. OnPopOpen
 * fits the card to one or two buttons, and each click handler starts its provider's login with a
 * callback. On success the callback announces the changed login state, closes the dialog if it is
 * still there, and hands over to SyncProcessManager. A failed sign-in leaves the dialog open for
 * another try.
 */
#include "account/PanelPopMigration.h"

#include "account/AccountDialogParts.h"
#include "account/AppleLoginManager.h"
#include "account/FaceBookLoginManager.h"
#include "account/SyncDataManager.h"
#include "account/SyncProcessManager.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "profile/GLanguageKey.h"
#include "profile/GStaticDefine.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/PlatformUtil.h"
#include "view/ToastManager.h"

namespace flasko {

// Either condition is enough; the configuration is read just when the version check says no.
bool PanelPopMigration::ShowsApple() {
    return PlatformUtil::IsHighVersion(13) || GameConfig::Settings().ShowAppleSignIn;
}

void PanelPopMigration::OnPopOpen() {
    SetTitleKey(GLanguageKey::sync_data_migration);
    if (TextDes)
        TextDes->SetText(
            LanguageManager::Instance().FormatText(GLanguageKey::sync_migration_des, "Facebook"));
    AccountDialogParts::SetButtonKey(BtnFacebook, GLanguageKey::sync_btn_signin_facebook);
    AccountDialogParts::SetButtonKey(BtnApple, GLanguageKey::sync_btn_signin_apple);
    if (BtnFacebook) BtnFacebook->AddClickListener([this] { OnBtnFacebookClick(); });
    const bool apple = ShowsApple();
    if (BtnApple) {
        // A hidden button keeps its place in the template; the layout below closes the gap it
        // leaves.
        BtnApple->GetNode()->SetActive(apple);
        BtnApple->AddClickListener([this] { OnBtnAppleClick(); });
    }
    // Without the second button the card is shorter.
    const Vec2 size{900, apple ? 840.0f : 680.0f};
    if (PopRoot) PopRoot->SetSizeDelta(size);
    if (ImgPopBg) ImgPopBg->SetSprite(std::string(CardSprite(size)));
    if (TextDes) TextDes->GetNode()->SetAnchoredPosition({0, apple ? 150.0f : 90.0f});
    // With Apple shown the card is 840 high, with the text at 150 and Facebook at -60. Without it
    // the card is 680 high, with the text at 90 and Facebook at -150.
    if (BtnFacebook) BtnFacebook->GetNode()->SetAnchoredPosition({0, apple ? -60.0f : -150.0f});
}

// Logs a close by the player. A close after a sign-in calls Close directly and so does not log
// this event.
void PanelPopMigration::OnCloseButton() {
    AnalyticManager::Instance().LogEvent(GAnalyticKey::data_transfer_close);
    Close();
}

void PanelPopMigration::OnBtnFacebookClick() {
    AnalyticManager::Instance().LogEvent(GAnalyticKey::data_transfer_signin);
    // Set before the login starts, so it already holds if the sign-in takes the player out of the
    // app.
    GStaticDefine::SetLeaveAppByUser(true);
    // The answer may come after this dialog is gone. The callback therefore carries a handle to
    // the node beside the raw pointer.
    const NodeHandle self = GetNode()->Handle();
    FaceBookLoginManager::Instance().Login([this, self](bool success) {
        if (!success) {
            AnalyticManager::Instance().LogEvent(GAnalyticKey::data_transfer_signin_fail);
            return;
        }
        EventBus::Send(GEvent_Login_Third_Part_Logined_State_Changed{});
        AnalyticManager::Instance().LogEvent(GAnalyticKey::data_transfer_signin_success);
        // The handle is tested first, since IsOpen on a destroyed panel would read freed memory.
        // The steps around this line touch no member, so they run with or without the dialog.
        if (self && IsOpen() && !IsClosing()) Close();
        SyncProcessManager::Instance().LoginThirdPartCallback(true);
        // A login can succeed and still leave no user id for the account; the player is told so.
        if (SyncDataManager::IsNullAccountUserId(SyncDataManager::AccountType::Facebook))
            ToastManager::Instance().ShowToast(GLanguageKey::sync_login_failed_facebook);
    });
}

// Follows the Facebook path with the same handle check, but logs no events here, and a failed
// sign-in ends without a trace.
void PanelPopMigration::OnBtnAppleClick() {
    GStaticDefine::SetLeaveAppByUser(true);
    AppleLoginManager* apple = AppleLoginManager::Instance();
    // Without an Apple manager the tap does nothing further and the dialog stays open.
    if (!apple) return;
    const NodeHandle self = GetNode()->Handle();
    apple->Login([this, self](bool success) {
        if (!success) return;
        EventBus::Send(GEvent_Login_Third_Part_Logined_State_Changed{});
        if (self && IsOpen() && !IsClosing()) Close();
        SyncProcessManager::Instance().LoginThirdPartCallback(true);
        if (SyncDataManager::IsNullAccountUserId(SyncDataManager::AccountType::Apple))
            ToastManager::Instance().ShowToast(GLanguageKey::sync_login_failed_apple);
    });
}

// Lays the card out for both buttons, with 170 between their positions for a height of 140.
// OnPopOpen sets the size and positions again to suit the platform.
void PanelPopMigration::BuildTemplate(Node& root, PanelPopMigration& panel) {
    BuildFrame(root, panel, {.size = {900, 840}});
    Node& content = *panel.Content;
    panel.TextDes = AccountDialogParts::AddText(content, "TextDes", {760, 220}, {0, 150}, 46);
    panel.BtnFacebook =
        AccountDialogParts::AddButton(content, "BtnFacebook", BtnCommon::Color::Blue, {640, 140}, {0, -60});
    panel.BtnApple =
        AccountDialogParts::AddButton(content, "BtnApple", BtnCommon::Color::White, {640, 140}, {0, -230});
}

}  // namespace flasko
