/*
 * Shows the cloud and local values side by side and starts the transfer once the player confirms.
 * The opener's `isUpload` picks the texts, the direction and the event logged on closing. An
 * upload is handed to SyncProcessManager, while a download is applied here and followed by the
 * success dialog.
 */
#include "account/PanelPopMigrationConfirm.h"

#include "account/AccountDialogParts.h"
#include "account/PanelPopMigrationDetail.h"
#include "account/PanelPopSyncState.h"
#include "account/SyncDataManager.h"
#include "account/SyncProcessManager.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "engine/Node.h"
#include "engine/PanelManager.h"
#include "profile/GLanguageKey.h"
#include "view/PanelPopSetting.h"

namespace flasko {

void PanelPopMigrationConfirm::OnPopOpen() {
    _confirmed = false;
    const bool upload = Data().isUpload;
    SetTitleKey(upload ? GLanguageKey::sync_upload : GLanguageKey::sync_download);
    AccountDialogParts::SetKey(TextDes,
                               upload ? GLanguageKey::sync_upload_des : GLanguageKey::sync_download_des);
    MigratItemData local;
    // Without a manager, `local` keeps its default values and the comparison still has something
    // to show.
    if (SyncDataManager* sync = SyncDataManager::Instance()) local = sync->GetLocalMigratItemData();
    if (Compare) {
        // The cloud side goes first and this device second, the same order as in
        // PanelPopMigrationDetail.
        Compare->Show(Data().itemData, local);
        Compare->SetUploading(upload);
    }
    AccountDialogParts::SetButtonKey(BtnConfirm, GLanguageKey::common_confirm);
    if (BtnConfirm) BtnConfirm->AddClickListener([this] { OnBtnConfirmClick(); });
}

void PanelPopMigrationConfirm::OnPopClose() {
    AnalyticManager::Instance().LogEvent(Data().isUpload ? GAnalyticKey::data_upload_cancel
                                                         : GAnalyticKey::data_download_cancel);
}

void PanelPopMigrationConfirm::OnBtnConfirmClick() {
    // One transfer per dialog, however often it is tapped.
    if (_confirmed || IsClosing()) return;
    _confirmed = true;
    if (Data().isUpload) {
        // The upload branch does not close this dialog itself. With `_confirmed` still set,
        // further taps start nothing.
        SyncProcessManager::Instance().Upload();
        return;
    }
    SyncDataManager* sync = SyncDataManager::Instance();
    // With no manager nothing is replaced, so the dialog closes without the success message.
    if (!sync) return Close();
    sync->SetRemoteDataToLocal(nullptr);
    PanelManager& panels = PanelManager::Instance();
    // That dialog read the local values when it opened, so left open it would compare the cloud
    // with a profile that has just been replaced.
    panels.Close<PanelPopMigrationDetail>();
    panels.Close<PanelPopSetting>();
    Close();
    // From here on just locals are used, so nothing depends on this dialog after its Close.
    PanelPopSyncStateData state;
    state.type = SyncType::SetData;
    state.state = SyncState::Successed;
    panels.Open<PanelPopSyncState>(PanelLayer::PopUp, std::move(state));
}

// From top to bottom: the text at 330, the comparison at -55 and the button at -420, all children
// of the Content that BuildFrame provides.
void PanelPopMigrationConfirm::BuildTemplate(Node& root, PanelPopMigrationConfirm& panel) {
    BuildFrame(root, panel, {.size = {900, 1180}});
    Node& content = *panel.Content;
    panel.TextDes = AccountDialogParts::AddText(content, "TextDes", {760, 200}, {0, 330}, 42);
    panel.Compare = MigrationCompare::Build(content, {0, -55});
    panel.BtnConfirm =
        AccountDialogParts::AddButton(content, "BtnConfirm", BtnCommon::Color::Green, {440, 140}, {0, -420});
}

}  // namespace flasko
