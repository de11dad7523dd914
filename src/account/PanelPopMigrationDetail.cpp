/*
 * Shows a signed-in player the cloud copy against this device and leads to the four account
 * actions. The cloud values come with the opener's data, and the local ones are read on opening.
 * Upload and download both go through PanelPopMigrationConfirm, while signing out and deleting
 * each have a dialog of their own. This dialog stays open beneath them, and a confirmed download,
 * sign-out or deletion closes it by type through PanelManager.
 */
#include "account/PanelPopMigrationDetail.h"

#include "account/AccountDialogParts.h"
#include "account/PanelPopDeleteAccountConfirm.h"
#include "account/PanelPopLogOut.h"
#include "account/PanelPopMigration.h"
#include "account/PanelPopMigrationConfirm.h"
#include "account/SyncDataManager.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "engine/BrioLog.h"
#include "engine/Node.h"
#include "engine/PanelManager.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"

namespace flasko {

// Takes the local values once, so the comparison does not follow later changes to the profile
// while the dialog is open.
void PanelPopMigrationDetail::OnPopOpen() {
    SetTitleKey(GLanguageKey::sync_data_migration);
    if (TextDes)
        TextDes->SetText(
            LanguageManager::Instance().FormatText(GLanguageKey::sync_migration_des, "Facebook"));
    const MigratItemData& cloud = Data().itemData;
    MigratItemData local;
    if (SyncDataManager* sync = SyncDataManager::Instance()) {
        local = sync->GetLocalMigratItemData();
    } else {
        // Without a manager instance, the static helpers build the same record from the local sync
        // data, so the comparison shows real values rather than defaults.
        local = SyncDataManager::SyncDataInfoToMigratItemData(SyncDataManager::GetLocalSyncData());
    }
    if (Compare) Compare->Show(cloud, local);
    // Levels are logged one higher than they are stored: a HighestLevel of 41 appears as level 42.
    BrioLog::Log(*this, "Migration",
                 "cloud: coins {0}, level {1}, backgrounds {2}, tubes {3}; "
                 "local: coins {4}, level {5}, backgrounds {6}, tubes {7}",
                 cloud.CoinCnt, cloud.HighestLevel + 1, cloud.BGCnt, cloud.TubeCnt, local.CoinCnt,
                 local.HighestLevel + 1, local.BGCnt, local.TubeCnt);

    AccountDialogParts::SetButtonKey(BtnUpload, GLanguageKey::sync_upload);
    AccountDialogParts::SetButtonKey(BtnDownload, GLanguageKey::sync_download);
    AccountDialogParts::SetButtonKey(BtnLogOut, GLanguageKey::sync_migration_log_out);
    AccountDialogParts::SetButtonKey(BtnDeleteData, GLanguageKey::sync_delete_account);
    if (BtnUpload) BtnUpload->AddClickListener([this] { OnBtnUploadClick(); });
    if (BtnDownload) BtnDownload->AddClickListener([this] { OnBtnDownloadClick(); });
    if (BtnLogOut) BtnLogOut->AddClickListener([this] { OnBtnLogOutClick(); });
    if (BtnDeleteData) BtnDeleteData->AddClickListener([this] { OnBtnDeleteDataClick(); });
}

// Passes on a copy of the cloud values, so the confirmation compares against the same figures that
// are shown here. Nothing is transferred until the player confirms there.
void PanelPopMigrationDetail::OnBtnUploadClick() {
    AnalyticManager::Instance().LogEvent(GAnalyticKey::data_upload_click);
    PanelPopMigrationConfirmData data;
    data.isUpload = true;
    data.itemData = Data().itemData;
    PanelManager::Instance().Open<PanelPopMigrationConfirm>(PanelLayer::PopUp, std::move(data));
}

// Differs from the upload in its event and in `isUpload`, which makes the confirmation replace the
// local profile instead of the cloud copy.
void PanelPopMigrationDetail::OnBtnDownloadClick() {
    AnalyticManager::Instance().LogEvent(GAnalyticKey::data_download_click);
    PanelPopMigrationConfirmData data;
    data.isUpload = false;
    data.itemData = Data().itemData;
    PanelManager::Instance().Open<PanelPopMigrationConfirm>(PanelLayer::PopUp, std::move(data));
}

void PanelPopMigrationDetail::OnBtnLogOutClick() {
    AnalyticManager::Instance().LogEvent(GAnalyticKey::account_logout);
    PanelPopLogOutData data;
    // Captures nothing and finds the panels by type, so it does not rely on this dialog still
    // existing when yes is tapped. The account data is cleaned first, then the dialogs that showed
    // it are closed. PanelPopLogOut closes itself once this returns. OnNoComplete is left empty,
    // so a no changes nothing here.
    data.OnYesComplete = [] {
        SyncDataManager::CleanSyncUserData();
        AnalyticManager::Instance().LogEvent(GAnalyticKey::account_logout_success);
        PanelManager& panels = PanelManager::Instance();
        panels.Close<PanelPopMigrationDetail>();
        panels.Close<PanelPopMigration>();
    };
    PanelManager::Instance().Open<PanelPopLogOut>(PanelLayer::PopUp, std::move(data));
}

// Needs no data or callback: after a successful deletion, PanelPopDeleteAccountConfirm closes this
// dialog itself.
void PanelPopMigrationDetail::OnBtnDeleteDataClick() {
    PanelManager::Instance().Open<PanelPopDeleteAccountConfirm>(PanelLayer::PopUp);
}

// Places the buttons in two rows of two. Each is 370 wide with positions 390 apart, leaving a gap
// of 20. The rows are 170 apart, more than the upper row's height of 140.
void PanelPopMigrationDetail::BuildTemplate(Node& root, PanelPopMigrationDetail& panel) {
    BuildFrame(root, panel, {.size = {900, 1320}});
    Node& content = *panel.Content;
    panel.TextDes = AccountDialogParts::AddText(content, "TextDes", {760, 180}, {0, 410}, 42);
    panel.Compare = MigrationCompare::Build(content, {0, 50});
    panel.BtnUpload =
        AccountDialogParts::AddButton(content, "BtnUpload", BtnCommon::Color::Blue, {370, 140}, {-195, -300});
    panel.BtnDownload = AccountDialogParts::AddButton(content, "BtnDownload", BtnCommon::Color::Green,
                                                      {370, 140}, {195, -300});
    panel.BtnLogOut = AccountDialogParts::AddButton(content, "BtnLogOut", BtnCommon::Color::White, {370, 110},
                                                    {-195, -470});
    panel.BtnDeleteData = AccountDialogParts::AddButton(content, "BtnDeleteData", BtnCommon::Color::White,
                                                        {370, 110}, {195, -470});
    // The quiet pair shares a row: a long title takes two lines rather than shrinking away.
    for (BtnCommon* quiet : {panel.BtnLogOut.Get(), panel.BtnDeleteData.Get()}) {
        // A button may have no title, so each one is checked before it is styled.
        if (TextBase* t = quiet->TextTitle()) {
            t->SetFontSize(36);
            t->SetWrap(true);
        }
    }
    // Both lower buttons are white; the red title tells deleting apart from signing out.
    if (TextBase* t = panel.BtnDeleteData->TextTitle()) t->SetColorType(TextBase::TextColor::Red);
}

}  // namespace flasko
