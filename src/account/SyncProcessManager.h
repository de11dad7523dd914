#pragma once
// The flows between the account server and the account dialogs: after a sign-in (or from the
// settings when signed in already) the fetch flow gets a token, binds it and fetches the cloud
// copy into the comparison dialog; the upload flow sends the local profile. The player can cancel
// a flow while it waits: every later result of it is then ignored.
#include <functional>

#include "control/GameEvents.h"
#include "engine/BrioSingleton.h"

namespace flasko {

class SyncProcessManager : public BrioSingleton<SyncProcessManager> {
public:
    bool IsCancel = false;
    // The two flows' actions, run by the syncing dialog one second after it opened.
    std::function<void()> DataSyncThirdPartLoginedShowedCallback;
    std::function<void()> DataSyncLocalToCloud;

    // After a provider sign-in: on success, the fetch flow.
    void LoginThirdPartCallback(bool success);
    void ShowDataSyncDialog();
    void Upload();
    // The upload's result dialog.
    void SuccessOrFailed(bool success);
    void OnCancelDataSyncMsg(const GEvent_Login_Data_Sync_Cancel_Click&);

private:
    friend class BrioSingleton<SyncProcessManager>;
    SyncProcessManager();
    ~SyncProcessManager();

    void FetchStep();
    void OnBindingResult(bool success);
    void OnFetchResult(bool hasSummary);
    void OnUploadResult(bool success);
};

}  // namespace flasko
