#pragma once
// The account bookkeeping of the start scene: the account token, the account ids per sign-in
// kind, the last cloud copy fetched, and the two directions of a transfer: the local profile
// packed and uploaded, or the cloud copy applied to the local profile in its fixed order.
//
// At start: without a token one is requested after 2 s of game time; with one that is bound the
// cloud copy is fetched then (which also clears the account when the server no longer knows it).
//
// Applying a cloud copy touches several stores. The copy is journalled first, so a process that
// dies half-way finishes it at the next start (FinishInterruptedDownload): the profile is then
// either as it was or fully replaced. (SyncDataManagerLocal.cpp holds the packing and applying.)
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/SyncDataInfo.h"
#include "engine/BrioMonoSingleton.h"
#include "engine/Scheduler.h"
#include "engine/Secret.h"

namespace flasko {

class SyncDataManager : public Clonable<SyncDataManager, BrioMonoSingleton<SyncDataManager>> {
public:
    enum class AccountType { None = -1, Apple = 0, firebase = 1, Facebook = 2 };
    using SyncDataInfo = ::flasko::SyncDataInfo;

    static constexpr float StartRequestDelay = 2;
    // The preference key of a download that has been journalled and not yet fully applied.
    static constexpr std::string_view PendingDownloadKey = "SyncDataPendingDownload";

    // The member name of a kind ("Apple", "firebase", "Facebook"; "None").
    static std::string_view AccountTypeName(AccountType type);

    // The last cloud copy fetched (the default until one is), the last local profile packed.
    Fresh<SyncDataInfo> SyncDataInfoRemote{[] { return GetSyncDataInfoDefault(); }};
    Fresh<SyncDataInfo> SyncDataInfoLocal;

    // --- the token ---
    static bool HaveLocalToken();
    static Secret GetLocalToken();
    // Stores a non-empty token and reports true; "token is null" and false otherwise.
    void RequestToken(std::function<void(bool)> onComplete);
    // Binds the token to the stored id of that kind; success sets IsBindThird.
    void BindingToken(AccountType accountType, std::function<void(bool)> onComplete);
    void UnbindAccount(std::function<void(bool)> callback);
    void DeleteUser(std::function<void(bool)> onComplete);

    // --- the cloud copy ---
    // Fetches it into SyncDataInfoRemote and reports its summary; nothing on failure. A 403
    // means the server no longer knows the account: CleanSyncUserData. A copy written by a later
    // version of the game is refused (RemoteIsFromNewerVersion), nothing is reported and the
    // remote copy stays the default.
    void RequestRemoteData(std::function<void(std::optional<MigratItemData>)> onComplete);
    bool RemoteIsFromNewerVersion() const { return _remoteNewer; }
    MigratItemData GetLocalMigratItemData();
    void SendLocalDataToRemote(std::function<void(bool)> onComplete);
    // Applies SyncDataInfoRemote to the local profile, then onComplete.
    void SetRemoteDataToLocal(std::function<void()> onComplete);

    // The local profile as a cloud copy.
    static SyncDataInfo GetLocalSyncData();
    // Replaces the local profile by `remote`, journalled.
    static void SetLoaclData(const SyncDataInfo& remote);
    // Boot step once the level-info database is open: a journalled download that did not finish
    // is applied again, whole. True when there was one.
    static bool FinishInterruptedDownload();

    // --- account ids per kind ("AccountUserId" + the kind's name) ---
    static std::string GetAccountUserId(AccountType kind);
    static void SetAccountUserId(const std::string& id, AccountType kind);
    static void CleanAccountUserId(AccountType kind);
    static bool IsNullAccountUserId(AccountType kind);
    // Facebook when a Facebook id is stored, else Apple when an Apple id is, else None.
    static AccountType GetCurLoginedAccountType();
    // Signs out of the current kind and clears the token.
    static void CleanSyncUserData();

    static SyncDataInfo GetSyncDataInfoDefault();
    static MigratItemData SyncDataInfoToMigratItemData(const SyncDataInfo& info);
    static int GetThemeCount(const std::vector<bool>& list);

protected:
    void AwakeSingleton() override;
    void DestroySingleton() override;

private:
    static void ApplyLocalData(const SyncDataInfo& remote, int highestRows);

    Fresh<bool> _remoteNewer{false};
    Fresh<TimerScope> _timers;
};

}  // namespace flasko
