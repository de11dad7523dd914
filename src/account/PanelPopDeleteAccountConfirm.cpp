/*
 * Runs a confirmed account deletion from the tap to the clean-up after the server's answer.
 * Confirming locks input through SetWaiting and sends the request with SyncDataManager. The answer
 * comes back to the static OnDeleteAnswer, which looks the dialog up again and unlocks input. It
 * then either opens the failure dialog, or restarts the level and signs the account out. The
 * `_deleting` flag ties the parts together: the confirm, cancel, close and back handlers each
 * return early while it is set.
 */
#include "account/PanelPopDeleteAccountConfirm.h"

#include "account/AccountDialogParts.h"
#include "account/AppleLoginManager.h"
#include "account/FaceBookLoginManager.h"
#include "account/PanelPopDeleteAccountFail.h"
#include "account/PanelPopMigrationDetail.h"
#include "account/SyncDataManager.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "control/GameManager.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PanelManager.h"
#include "profile/GLanguageKey.h"
#include "profile/StatusManager.h"

namespace flasko {

void PanelPopDeleteAccountConfirm::OnPopOpen() {
    // Left at true, this flag would make every way out of the dialog return early.
    _deleting = false;
    SetTitleKey(GLanguageKey::sync_delete_account);
    AccountDialogParts::SetKey(TextWarn, GLanguageKey::sync_delete_account_warn);
    AccountDialogParts::SetKey(TextDetail, GLanguageKey::sync_delete_account_detail);
    AccountDialogParts::SetButtonKey(BtnConfirm, GLanguageKey::sync_delete_account_confirm);
    AccountDialogParts::SetButtonKey(BtnCancel, GLanguageKey::sync_delete_account_cancel);
    if (BtnConfirm) BtnConfirm->AddClickListener([this] { OnBtnConfirmClick(); });
    if (BtnCancel) BtnCancel->AddClickListener([this] { OnBtnCancelClick(); });
}

// Switches the flag, the pointer input, the three buttons and the back key together. Pointer input
// belongs to the whole game, so each call with true needs a later release, here or in
// OnDeleteAnswer.
void PanelPopDeleteAccountConfirm::SetWaiting(bool waiting) {
    _deleting = waiting;
    Input::Instance().SetPointerInputEnabled(!waiting);
    // The switch still lets the top dialog through: its own buttons stop too.
    for (BtnCommon* button : {BtnConfirm.Get(), BtnCancel.Get(), BtnClose.Get()})
        if (button) button->Interactable(!waiting);
    SetIgnoreBackKey(waiting);
}

void PanelPopDeleteAccountConfirm::OnBtnConfirmClick() {
    // A second tap, or one during the closing, must not send another request.
    if (*_deleting || IsClosing()) return;
    SyncDataManager* sync = SyncDataManager::Instance();
    // Checked before the lock: without a manager no answer would come to release the input.
    if (!sync) return;
    // Locks before sending, so that an answer arriving inside DeleteUser would still unlock last.
    SetWaiting(true);
    // The lambda captures nothing, so the answer may outlive this dialog.
    sync->DeleteUser([](bool deleted) { OnDeleteAnswer(deleted); });
}

void PanelPopDeleteAccountConfirm::OnDeleteAnswer(bool deleted) {
    PanelManager& panels = PanelManager::Instance();
    PanelPopDeleteAccountConfirm* self = panels.Find<PanelPopDeleteAccountConfirm>();
    if (self) {
        self->SetWaiting(false);
    } else {
        // SetWaiting needs a dialog, but the lock is global: without this line the game would stay
        // deaf to touches once the dialog is gone.
        Input::Instance().SetPointerInputEnabled(true);
    }
    // The dialogs answer only while the dialog that asked is there; the account is cleaned up
    // whatever the screen shows.
    if (!deleted) {
        if (!self) return;
        panels.Open<PanelPopDeleteAccountFail>(PanelLayer::PopUp);
        self->Close();
        return;
    }
    if (self) {
        // The level type is set before StartGame, so the type and level of the profile's last game
        // are in place together.
        if (GameManager* game = GameManager::Instance()) {
            game->SetLevelType(StatusManager::LastLevelType());
            game->StartGame(StatusManager::LastLevel(), false, false, false);
        }
        panels.Close<PanelPopMigrationDetail>();
        self->Close();
    }
    // Signs out of the provider that the account came from, read before the token is replaced
    // below. Other account types need no provider sign-out here.
    switch (SyncDataManager::GetCurLoginedAccountType()) {
        case SyncDataManager::AccountType::Apple:
            AppleLoginManager::LogOut();
            break;
        case SyncDataManager::AccountType::Facebook:
            FaceBookLoginManager::Instance().LogOut();
            break;
        default:
            break;
    }
    StatusManager::SetAccountToken(Secret());
    AnalyticManager::Instance().LogEvent(GAnalyticKey::account_logout_success);
}

void PanelPopDeleteAccountConfirm::OnBtnCancelClick() {
    if (*_deleting) return;
    Close();
}

void PanelPopDeleteAccountConfirm::OnCloseButton() {
    if (*_deleting) return;
    Close();
}

// The back key arrives by its own route, so it repeats the check that the cancel and close buttons
// make.
void PanelPopDeleteAccountConfirm::OnBack() {
    if (!*_deleting) Close();
}

// BuildFrame has to come first, because Content is dereferenced right after it. The two button
// positions are 170 apart, more than either height (140 and 120), so they do not overlap.
void PanelPopDeleteAccountConfirm::BuildTemplate(Node& root, PanelPopDeleteAccountConfirm& panel) {
    BuildFrame(root, panel, {.size = {900, 1040}});
    Node& content = *panel.Content;
    panel.TextWarn =
        AccountDialogParts::AddText(content, "TextWarn", {760, 80}, {0, 320}, 52, TextBase::TextColor::Red);
    panel.TextWarn->SetBold(true);
    panel.TextDetail = AccountDialogParts::AddText(content, "TextDetail", {760, 260}, {0, 135}, 44);
    // One above the other across the card: the titles are long in some languages, and keeping the
    // account is the big green one.
    panel.BtnCancel =
        AccountDialogParts::AddButton(content, "BtnCancel", BtnCommon::Color::Green, {640, 140}, {0, -120});
    panel.BtnConfirm =
        AccountDialogParts::AddButton(content, "BtnConfirm", BtnCommon::Color::White, {640, 120}, {0, -290});
    // Red lettering sets the deleting button apart from the one that keeps the account.
    if (TextBase* t = panel.BtnConfirm->TextTitle()) t->SetColorType(TextBase::TextColor::Red);
}

}  // namespace flasko
