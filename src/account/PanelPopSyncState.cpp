/*
 * Shows one state of a transfer on a card and turns its dismissal into events. OnPopOpen takes the
 * texts and icon from LookOf, works out from state and type which buttons are visible, and while
 * syncing starts the icon's pulse and the delayed showCallback. The close button, the action
 * button and OnBack end in the same two handlers, where _done lets only the first press act.
 * OnPopClose stops the timers and the pulse however the card was closed.
 */
#include "account/PanelPopSyncState.h"

#include <string>

#include "account/AccountDialogParts.h"
#include "account/AccountSprites.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Tweens.h"
#include "profile/GLanguageKey.h"
#include "view/NodeTweens.h"

namespace flasko {

namespace {

// Holds views, not copies, so the strings behind them must outlive the value.
struct StateLook {
    std::string_view title, icon, description, button;
};

StateLook LookOf(SyncState state) {
    switch (state) {
        case SyncState::Syicing:
            return {GLanguageKey::sync_state_syncing, AccountSprites::Syncing,
                    GLanguageKey::sync_state_syncing, GLanguageKey::sync_state_cancel};
        case SyncState::Failed:
            return {GLanguageKey::sync_state_failed, AccountSprites::Failed,
                    GLanguageKey::sync_state_failed_des, GLanguageKey::common_ok};
        case SyncState::Successed:
            return {GLanguageKey::sync_state_successed, AccountSprites::Succeeded,
                    GLanguageKey::sync_state_successed_des, GLanguageKey::common_ok};
        case SyncState::NoNetwork:
            // Leaves the switch for the return below, which also covers a value outside the enum.
            break;
    }
    return {GLanguageKey::sync_state_synchronize_failed, AccountSprites::NoNetwork,
            GLanguageKey::sync_state_synchronize_failed_des, GLanguageKey::common_ok};
}

}  // namespace

void PanelPopSyncState::OnPopOpen() {
    _done = false;
    const PanelPopSyncStateData& data = Data();
    const StateLook look = LookOf(data.state);
    SetTitleKey(look.title);
    if (ImgIcon) ImgIcon->SetSprite(std::string(look.icon));
    AccountDialogParts::SetKey(TextDes,
                               data.desKey.empty() ? look.description : std::string_view(data.desKey));
    AccountDialogParts::SetButtonKey(BtnAction, look.button);

    // Three layouts come out of this: syncing with GetData shows both buttons, syncing with
    // UploadData or SetData shows neither, and every other state shows the action button alone,
    // whatever the type.
    bool closeShown = true, actionShown = true;
    if (data.state != SyncState::Syicing) {
        closeShown = false;
    } else if (data.type != SyncType::GetData) {
        closeShown = actionShown = false;  // the player waits for the result
    }
    if (BtnClose) BtnClose->GetNode()->SetActive(closeShown);
    if (BtnAction) {
        BtnAction->GetNode()->SetActive(actionShown);
        BtnAction->AddClickListener([this] { OnBtnActionClick(); });
    }

    // Without a button (an upload being waited for) the card is shorter.
    const Vec2 size{900, actionShown ? 900.0f : 720.0f};
    if (PopRoot) PopRoot->SetSizeDelta(size);
    if (ImgPopBg) ImgPopBg->SetSprite(std::string(CardSprite(size)));
    if (ImgIcon) ImgIcon->GetNode()->SetAnchoredPosition({0, actionShown ? 150.0f : 80.0f});
    if (TextDes) TextDes->GetNode()->SetAnchoredPosition({0, actionShown ? -90.0f : -170.0f});
    if (ImgIcon) {
        Node& icon = *ImgIcon->GetNode();
        // The pulse then runs between 1 and 1.08, whatever scale an earlier opening left behind.
        // One swing takes 0.6 s, so out and back is 1.2 s; it repeats until OnPopClose kills it.
        icon.SetLocalScale(1);
        // The cloud breathes while the flow works.
        if (data.state == SyncState::Syicing)
            _iconTween = NodeTweens::LocalScale(icon, Vec3(1.08f, 1.08f, 1), 0.6f)
                             .SetEase(Ease::InOutQuad)
                             .SetLoops(-1, LoopType::Yoyo);
    }

    if (data.state == SyncState::Syicing && data.showCallback) {
        // The timer gets its own copy, so it does not depend on the panel's data when it fires.
        std::function<void()> callback = data.showCallback;
        // The handle is kept for the cancel paths: a cancel after 0.4 s stops the timer and the
        // callback never runs.
        _pending = _timers->Delay(ShowCallbackDelay, [callback] { callback(); });
    }
}

void PanelPopSyncState::OnPopClose() {
    // Covers closings that did not go through a button handler, so the callback cannot fire for a
    // card that is gone.
    _timers->StopAll();
    _iconTween->Kill();
}

// A missing button counts as hidden, which OnBack relies on.
bool PanelPopSyncState::CloseShown() const {
    return BtnClose && BtnClose->GetNode()->ActiveSelf();
}

bool PanelPopSyncState::ActionShown() const {
    return BtnAction && BtnAction->GetNode()->ActiveSelf();
}

// The analytics differ from OnBtnActionClick: here a SetData transfer that ended without success
// is logged, there a cancelled one is. A finished GetData or UploadData closes without any event.
void PanelPopSyncState::OnCloseButton() {
    if (_done) return;
    _done = true;
    const PanelPopSyncStateData& data = Data();
    if (data.state == SyncState::Syicing) {
        EventBus::Send(GEvent_Login_Data_Sync_Cancel_Click{});
        _pending->Stop();
    } else if (data.type == SyncType::SetData) {
        if (data.state == SyncState::Successed) {
            EventBus::Send(GEvent_Login_Data_Migration_Success{});
        } else {
            AnalyticManager::Instance().LogEvent(GAnalyticKey::data_download_fail);
        }
    }
    Close();
}

// While syncing this is the cancel button, otherwise the OK button. A failed or offline result
// only closes the card.
void PanelPopSyncState::OnBtnActionClick() {
    if (_done) return;
    _done = true;
    const PanelPopSyncStateData& data = Data();
    if (data.state == SyncState::Syicing) {
        EventBus::Send(GEvent_Login_Data_Sync_Cancel_Click{});
        AnalyticManager::Instance().LogEvent(GAnalyticKey::data_transfer_signin_cancel);
        _pending->Stop();
    } else if (data.state == SyncState::Successed && data.type == SyncType::SetData) {
        EventBus::Send(GEvent_Login_Data_Migration_Success{});
    }
    Close();
}

// Uses the button handlers themselves, so back sends the same events and is held to one press by
// _done.
void PanelPopSyncState::OnBack() {
    if (CloseShown()) {
        OnCloseButton();
    } else if (ActionShown()) {
        OnBtnActionClick();
    }
}

// The size and positions are those of the layout with an action button; OnPopOpen sets them again
// on each opening to suit the state.
void PanelPopSyncState::BuildTemplate(Node& root, PanelPopSyncState& panel) {
    BuildFrame(root, panel, {.size = {900, 900}});
    Node& content = *panel.Content;
    Node* icon = content.AddChild("ImgIcon");
    icon->SetSizeDelta({240, 240});
    icon->SetAnchoredPosition({0, 150});
    panel.ImgIcon = icon->AddComponent<Image>(std::string(AccountSprites::Syncing));
    panel.TextDes = AccountDialogParts::AddText(content, "TextDes", {760, 200}, {0, -90}, 46);
    panel.BtnAction =
        AccountDialogParts::AddButton(content, "BtnAction", BtnCommon::Color::Green, {440, 140}, {0, -310});
}

}  // namespace flasko
