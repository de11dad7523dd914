/*
 * Moves the account token, the sign-in ids and the cloud copy between the status store and the
 * account server. Server calls go through SyncDataNetWorkTool, and their replies update the status
 * store or the cached SyncDataInfoRemote. A download takes two calls: RequestRemoteData fills
 * SyncDataInfoRemote and reports a summary, then SetRemoteDataToLocal applies whatever is held
 * there. An upload packs the profile afresh each time. A reply may arrive after the singleton is
 * gone, so reply handlers look it up again or use static stores only.
 */
#include "account/SyncDataManager.h"

#include <algorithm>

#include "account/AppleLoginManager.h"
#include "account/FaceBookLoginManager.h"
#include "account/SyncDataNetWorkTool.h"
#include "engine/BrioLog.h"
#include "profile/GameConfig.h"
#include "profile/StatusManager.h"

namespace flasko {

namespace {

// Builds an unlock list with the first entries set: count 5 and unlocked 2 give true, true, false,
// false, false. The second loop test caps the result, so count 1 with unlocked 2 gives a single
// true. The count must not be negative, because the cast to size_t would turn it into a huge size.
std::vector<bool> FirstUnlocked(int count, size_t unlocked) {
    std::vector<bool> list(static_cast<size_t>(count), false);
    for (size_t i = 0; i < unlocked && i < list.size(); ++i)
        list[i] = true;
    return list;
}

}  // namespace

// The names are more than labels: the per-kind id calls below pass them to StatusManager as the
// key, and SyncDataNetWorkTool::BindingToken compares them to pick its endpoint. Ids already
// stored are found again only while the names stay the same.
std::string_view SyncDataManager::AccountTypeName(AccountType type) {
    switch (type) {
        case AccountType::Apple:
            return StatusManager::AccountTypeApple;
        case AccountType::firebase:
            return StatusManager::AccountTypeFirebase;
        case AccountType::Facebook:
            return StatusManager::AccountTypeFacebook;
        case AccountType::None:
            break;
    }
    return "None";
}

void SyncDataManager::AwakeSingleton() {
    // Which request waits for the 2 s is decided now, at creation.
    if (!HaveLocalToken()) {
        _timers->Delay(StartRequestDelay, [this] { RequestToken(nullptr); });
    } else if (StatusManager::IsBindThird()) {
        // A token that is not bound starts neither request. The null callback is fine here: the
        // fetch is made for its effects, filling SyncDataInfoRemote or cleaning up after a 403.
        _timers->Delay(StartRequestDelay, [this] { RequestRemoteData(nullptr); });
    }
}

void SyncDataManager::DestroySingleton() {
    // The delayed lambdas capture this, so none may fire once the singleton is being destroyed.
    _timers->StopAll();
}

// --- the token ---

bool SyncDataManager::HaveLocalToken() {
    return !StatusManager::AccountToken().Empty();
}

Secret SyncDataManager::GetLocalToken() {
    return StatusManager::AccountToken();
}

void SyncDataManager::RequestToken(std::function<void(bool)> onComplete) {
    SyncDataNetWorkTool::RequestToken([onComplete = std::move(onComplete)](std::optional<std::string> token) {
        // The network layer can deliver an empty token with a successful reply; storing it would
        // look like no token to HaveLocalToken, so it counts as a failure.
        if (token && !token->empty()) {
            StatusManager::SetAccountToken(Secret(std::move(*token)));
            if (onComplete) onComplete(true);
            return;
        }
        BrioLog::StaticLog("RequestToken", "token is null");
        if (onComplete) onComplete(false);
    });
}

void SyncDataManager::BindingToken(AccountType accountType, std::function<void(bool)> onComplete) {
    SyncDataNetWorkTool::BindingToken(GetAccountUserId(accountType), AccountTypeName(accountType),
                                      [onComplete = std::move(onComplete)](bool ok) {
                                          // The flag is set before the caller hears of it, so code
                                          // run from onComplete already sees the account as bound.
                                          if (ok) StatusManager::SetIsBindThird(true);
                                          if (onComplete) onComplete(ok);
                                      });
}

void SyncDataManager::UnbindAccount(std::function<void(bool)> callback) {
    SyncDataNetWorkTool::UnbindAccount(std::move(callback));
}

void SyncDataManager::DeleteUser(std::function<void(bool)> onComplete) {
    SyncDataNetWorkTool::DeleteUser(std::move(onComplete));
}

// --- the cloud copy ---

void SyncDataManager::RequestRemoteData(std::function<void(std::optional<MigratItemData>)> onComplete) {
    SyncDataNetWorkTool::RequestRemoteData([onComplete = std::move(onComplete)](
                                               bool success, const std::string& data, int status) {
        // Looked up when the reply arrives instead of capturing this, since the manager may be
        // gone by then; the summary is still reported without it.
        SyncDataManager* self = Instance();
        if (success) {
            // Starts from the default and is replaced only by a usable copy. An account with no
            // data yet (empty text or "{}") therefore counts as a success and reports the default
            // summary.
            SyncDataInfo remote = GetSyncDataInfoDefault();
            bool newer = false;
            if (!data.empty() && data != "{}") {
                std::string problem;
                SyncDataInfo parsed;
                switch (SyncDataInfo::FromJson(data, parsed, &problem)) {
                    case SyncDataInfo::ReadResult::Ok:
                        // A copy with a VersionCode below SyncDataVersion is dropped without a log
                        // line, and the default stands in for it.
                        if (parsed.VersionCode >= GameConfig::SyncDataVersion) remote = std::move(parsed);
                        break;
                    case SyncDataInfo::ReadResult::NewerVersion:
                        newer = true;
                        BrioLog::StaticLog("SyncDataManager", "{0}", problem);
                        break;
                    case SyncDataInfo::ReadResult::Unusable:
                        BrioLog::StaticLog("SyncDataManager", "the cloud copy cannot be used: {0}", problem);
                        break;
                }
            }
            if (self) {
                // Both fields change together, so RemoteIsFromNewerVersion describes the same
                // fetch that filled SyncDataInfoRemote.
                self->SyncDataInfoRemote = remote;
                self->_remoteNewer = newer;
            }
            // A copy of a later game is not shown as if it were the default one.
            if (!onComplete) return;
            if (newer) return onComplete(std::nullopt);
            return onComplete(SyncDataInfoToMigratItemData(remote));
        }
        // Clears the mark of an earlier fetch, so that this failure is not taken for a copy from a
        // later game. SyncDataInfoRemote is left alone and still holds what the last successful
        // fetch put there.
        if (self) self->_remoteNewer = false;
        if (status == 403) {
            BrioLog::StaticLog("SyncDataManager", "用户数据被删除，清空本地数据");
            CleanSyncUserData();
        }
        if (onComplete) onComplete(std::nullopt);
    });
}

// Refreshes SyncDataInfoLocal as a side effect, so the summary and the cached copy describe the
// same moment.
MigratItemData SyncDataManager::GetLocalMigratItemData() {
    SyncDataInfoLocal = GetLocalSyncData();
    return SyncDataInfoToMigratItemData(*SyncDataInfoLocal);
}

void SyncDataManager::SendLocalDataToRemote(std::function<void(bool)> onComplete) {
    SyncDataInfoLocal = GetLocalSyncData();
    SyncDataNetWorkTool::SendLocalDataToRemote(GetAccountUserId(GetCurLoginedAccountType()),
                                               SyncDataInfoLocal->ToJson(), std::move(onComplete));
}

void SyncDataManager::SetRemoteDataToLocal(std::function<void()> onComplete) {
    // Before the first successful fetch this is the default, and applying it would replace the
    // player's progress. Call it only after RequestRemoteData has reported a summary.
    SetLoaclData(*SyncDataInfoRemote);
    if (onComplete) onComplete();
}

// --- account ids ---

std::string SyncDataManager::GetAccountUserId(AccountType kind) {
    return StatusManager::AccountUserId(AccountTypeName(kind));
}

void SyncDataManager::SetAccountUserId(const std::string& id, AccountType kind) {
    StatusManager::SetAccountUserId(AccountTypeName(kind), id);
}

void SyncDataManager::CleanAccountUserId(AccountType kind) {
    StatusManager::CleanAccountUserId(AccountTypeName(kind));
}

bool SyncDataManager::IsNullAccountUserId(AccountType kind) {
    return StatusManager::IsNullAccountUserId(AccountTypeName(kind));
}

SyncDataManager::AccountType SyncDataManager::GetCurLoginedAccountType() {
    if (!IsNullAccountUserId(AccountType::Facebook)) return AccountType::Facebook;
    if (!IsNullAccountUserId(AccountType::Apple)) return AccountType::Apple;
    return AccountType::None;
}

// Clears the token whichever kind is signed in, even none. The empty Secret makes HaveLocalToken
// false, so the next start or sync asks for a new token.
void SyncDataManager::CleanSyncUserData() {
    switch (GetCurLoginedAccountType()) {
        case AccountType::Apple:
            AppleLoginManager::LogOut();
            break;
        case AccountType::Facebook:
            FaceBookLoginManager::Instance().LogOut();
            break;
        default:
            break;
    }
    StatusManager::SetAccountToken(Secret());
}

// --- summaries and the default ---

SyncDataInfo SyncDataManager::GetSyncDataInfoDefault() {
    SyncDataInfo info;
    info.VersionCode = GameConfig::SyncDataVersion;
    info.SyncDataLevelData = {};
    // -1 stands for no special level reached; ApplyLocalData raises it to 0 when it counts rows,
    // so no special rows are built.
    info.SyncSpecialDataLevel.SpecialHighestLevel = -1;
    info.SyncSpecialDataLevel.SpecialNowLevel = -1;
    info.SyncDataItemData.CoinCnt = 0;
    auto& theme = info.SyncDataTheme;
    theme.SyncDataTube.CurUseTube = 1;
    theme.SyncDataTube.GotTubeHistory = FirstUnlocked(GameConfig::TubeThemeCount, 1);
    theme.SyncDataBgTheme.CurUseBgTheme = StatusConfig::CurrentBgIndex;
    theme.SyncDataBgTheme.GotBgTheme = FirstUnlocked(GameConfig::BgThemeCount, 2);
    theme.SyncDataPlug.CurUsePlug = StatusConfig::CurrentPlugIndex;
    theme.SyncDataPlug.GotPlugHistory = FirstUnlocked(GameConfig::PlugThemeCount, 2);
    info.SyncLastLevelData = {};
    return info;
}

// The short form shown to the player. Themes are counted, not listed: a tube history of true,
// false, true gives a TubeCnt of 2. Plugs and special levels are not part of it.
MigratItemData SyncDataManager::SyncDataInfoToMigratItemData(const SyncDataInfo& info) {
    MigratItemData item;
    item.CoinCnt = info.SyncDataItemData.CoinCnt;
    item.HighestLevel = info.SyncDataLevelData.HighestLevel;
    item.TubeCnt = GetThemeCount(info.SyncDataTheme.SyncDataTube.GotTubeHistory);
    item.BGCnt = GetThemeCount(info.SyncDataTheme.SyncDataBgTheme.GotBgTheme);
    return item;
}

int SyncDataManager::GetThemeCount(const std::vector<bool>& list) {
    return static_cast<int>(std::count(list.begin(), list.end(), true));
}

}  // namespace flasko
