/*
 * Drives the dialogs of a sync after a third-party login and of an upload. A download opens the
 * syncing dialog, whose callback runs FetchStep; that leads through token and binding to
 * OnBindingResult, which fetches the cloud copy and shows its details or an error. An upload opens
 * the same dialog with another callback and ends in OnUploadResult. IsCancel is shared by both: a
 * cancel click sets it, a new run clears it, and replies test it before they touch a panel.
 */
#include "account/SyncProcessManager.h"

#include "account/PanelPopMigration.h"
#include "account/PanelPopMigrationConfirm.h"
#include "account/PanelPopMigrationDetail.h"
#include "account/PanelPopSyncState.h"
#include "account/SyncDataManager.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "engine/BrioLog.h"
#include "engine/EventBus.h"
#include "engine/PanelManager.h"
#include "profile/GLanguageKey.h"
#include "profile/StatusManager.h"
#include "view/PanelPopSetting.h"

namespace flasko {

namespace {

// Both callbacks that do the actual work are passed in through showCallback, with the Syicing
// state; the states that end a run leave it empty, as nothing follows them.
void OpenState(SyncType type, SyncState state, std::function<void()> showCallback = {},
               std::string_view desKey = {}) {
    PanelPopSyncStateData data;
    data.type = type;
    data.state = state;
    data.showCallback = std::move(showCallback);
    data.desKey = std::string(desKey);
    PanelManager::Instance().Open<PanelPopSyncState>(PanelLayer::PopUp, std::move(data));
}

// The state dialog goes at once, so the one that follows it is the only one.
void CloseState() {
    PanelManager::Instance().Close<PanelPopSyncState>(true);
}

}  // namespace

SyncProcessManager::SyncProcessManager() {
    DataSyncThirdPartLoginedShowedCallback = [this] { FetchStep(); };
    DataSyncLocalToCloud = [] {
        SyncDataManager* sync = SyncDataManager::Instance();
        // Reported as a failed upload, so the syncing dialog is replaced by a result instead of
        // staying open.
        if (!sync) return Instance().OnUploadResult(false);
        sync->SendLocalDataToRemote([](bool ok) { Instance().OnUploadResult(ok); });
    };
    // Pairs with the UnRegister in the destructor; the bus must not be left with a handler on a
    // destroyed object.
    EventBus::Register(this, &SyncProcessManager::OnCancelDataSyncMsg);
}

SyncProcessManager::~SyncProcessManager() {
    EventBus::UnRegister(this, &SyncProcessManager::OnCancelDataSyncMsg);
}

void SyncProcessManager::OnCancelDataSyncMsg(const GEvent_Login_Data_Sync_Cancel_Click&) {
    BrioLog::Log(*this, "SyncDataSystem", " user cancel sync ");
    // Only a mark: a request already sent goes on, and its reply is dropped when it finds the mark
    // set.
    IsCancel = true;
}

void SyncProcessManager::LoginThirdPartCallback(bool success) {
    if (success) ShowDataSyncDialog();
}

void SyncProcessManager::ShowDataSyncDialog() {
    // Without this reset, one cancel would make every later run ignore its replies.
    IsCancel = false;
    OpenState(SyncType::GetData, SyncState::Syicing, DataSyncThirdPartLoginedShowedCallback);
}

// One second after the syncing dialog opened: token, binding, then the cloud copy.
void SyncProcessManager::FetchStep() {
    SyncDataManager* sync = SyncDataManager::Instance();
    if (!sync) return OnBindingResult(false);
    // Taken once at the start and captured by the token reply, so the binding uses the kind that
    // was signed in when this step began.
    const auto kind = SyncDataManager::GetCurLoginedAccountType();
    if (SyncDataManager::HaveLocalToken()) {
        // An account bound earlier skips the binding request and goes straight to the fetch.
        if (StatusManager::IsBindThird()) return OnBindingResult(true);
        sync->BindingToken(kind, [](bool ok) { Instance().OnBindingResult(ok); });
        return;
    }
    sync->RequestToken([kind](bool ok) {
        SyncProcessManager& self = Instance();
        // Tested before the binding is sent, so a cancel during the token request also keeps the
        // account from being bound.
        if (self.IsCancel) return;
        // Without a token the dialog waits until the player cancels it.
        if (!ok || kind == SyncDataManager::AccountType::None) return;
        SyncDataManager* manager = SyncDataManager::Instance();
        if (!manager) return self.OnBindingResult(false);
        manager->BindingToken(kind, [](bool bound) { Instance().OnBindingResult(bound); });
    });
}

// Every binding path ends here, so this one cancel test covers them all. A failed binding and a
// missing manager look the same to the player: the no-network state.
void SyncProcessManager::OnBindingResult(bool success) {
    if (IsCancel) return;
    SyncDataManager* sync = SyncDataManager::Instance();
    if (!success || !sync) {
        CloseState();
        OpenState(SyncType::GetData, SyncState::NoNetwork);
        return;
    }
    sync->RequestRemoteData([](std::optional<MigratItemData> item) {
        SyncProcessManager& self = Instance();
        if (self.IsCancel) return;
        // Comes after the cancel test and before any new panel. The error states below use the
        // same dialog type, so closing later would remove them too.
        CloseState();
        if (item) {
            AnalyticManager::Instance().LogEvent(GAnalyticKey::data_download_success);
            PanelPopMigrationDetailData data;
            data.itemData = *item;
            PanelManager::Instance().Open<PanelPopMigrationDetail>(PanelLayer::PopUp, std::move(data));
            return;
        }
        // An empty item has two causes, and only the manager knows which. The flag belongs to the
        // latest fetch, so it is read here, within that fetch's own reply. A 403 is not told apart
        // and ends in the no-network state.
        SyncDataManager* manager = SyncDataManager::Instance();
        if (manager && manager->RemoteIsFromNewerVersion()) {
            OpenState(SyncType::GetData, SyncState::Failed, {}, GLanguageKey::sync_update_game_des);
            return;
        }
        OpenState(SyncType::GetData, SyncState::NoNetwork);
    });
}

void SyncProcessManager::Upload() {
    IsCancel = false;
    OpenState(SyncType::UploadData, SyncState::Syicing, DataSyncLocalToCloud);
}

// A cancelled upload shows no result and logs no event, although the server may still have stored
// the data. The settings panel closes only on success; after a failure it stays as it was, while
// the migration panels close either way.
void SyncProcessManager::OnUploadResult(bool success) {
    if (IsCancel) return;
    PanelManager& panels = PanelManager::Instance();
    if (success) {
        AnalyticManager::Instance().LogEvent(GAnalyticKey::data_upload_success);
        panels.Close<PanelPopSetting>();
    } else {
        AnalyticManager::Instance().LogEvent(GAnalyticKey::data_upload_fail);
    }
    // Has to run before SuccessOrFailed, which opens the result in the same dialog type; in the
    // other order the result would be closed at once.
    CloseState();
    panels.Close<PanelPopMigration>();
    panels.Close<PanelPopMigrationConfirm>();
    panels.Close<PanelPopMigrationDetail>();
    SuccessOrFailed(success);
}

void SyncProcessManager::SuccessOrFailed(bool success) {
    OpenState(SyncType::UploadData, success ? SyncState::Successed : SyncState::Failed);
}

}  // namespace flasko
