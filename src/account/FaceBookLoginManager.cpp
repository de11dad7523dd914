/*
 * Connects the Facebook SDK to the stored account state. Login keeps the caller's callback and
 * starts the SDK dialog; OnLoginResult records or logs the outcome, then answers the caller.
 */
#include "account/FaceBookLoginManager.h"

#include "account/SyncDataManager.h"
#include "engine/BrioLog.h"
#include "profile/StatusManager.h"

namespace flasko {

namespace {

constexpr std::string_view kTag = "FBLoginMgr";

}  // namespace

// Judged by the stored account id, not by asking the SDK.
bool FaceBookLoginManager::IsLoggedIn() {
    return !SyncDataManager::IsNullAccountUserId(SyncDataManager::AccountType::Facebook);
}

void FaceBookLoginManager::Login(std::function<void(bool)> onComplete) {
    if (!_sdk || !_sdk->IsInitialized()) return;
    OnFBLoginComplete = std::move(onComplete);
    IsLoginingFacebook = true;
    // The lambda captures nothing and looks up the singleton when the reply arrives, so it holds
    // no pointer to this object.
    _sdk->LogInWithReadPermissions({ReadPermission},
                                   [](FacebookLoginResult result) { Instance().OnLoginResult(result); });
}

void FaceBookLoginManager::OnLoginResult(const FacebookLoginResult& result) {
    IsLoginingFacebook = false;
    if (result.loggedIn) {
        BrioLog::Log(*this, kTag, "facebook 登陆成功：{0}", result.userId);
        // The id and token are stored before the callback runs, so the callback already sees the
        // new account.
        SyncDataManager::SetAccountUserId(result.userId, SyncDataManager::AccountType::Facebook);
        StatusManager::SetFacebookIdentityToken(result.identityToken);
    } else if (!result.error.empty()) {
        // The error is tested first: a result that is both failed and cancelled is logged as an
        // error.
        BrioLog::Log(*this, kTag, "Error Response:\n{0}", result.error);
    } else if (result.cancelled) {
        BrioLog::Log(*this, kTag, "Cancelled Response:\n{0}", result.rawResult);
    } else if (result.rawResult.empty()) {
        BrioLog::Log(*this, kTag, "Empty Response\n");
    } else {
        BrioLog::Log(*this, kTag, "Success Response:\n{0}", result.rawResult);
    }
    // Whoever asked may be gone by the time it is called (the callback can open dialogs).
    std::function<void(bool)> done = std::move(OnFBLoginComplete);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. Doing it
    // before the call keeps a login started by the callback from losing its own.
    OnFBLoginComplete = nullptr;
    if (done) done(result.loggedIn);
}

// The stored id and token are cleared even when there is no SDK to log out of.
void FaceBookLoginManager::LogOut() {
    SyncDataManager::CleanAccountUserId(SyncDataManager::AccountType::Facebook);
    StatusManager::SetFacebookIdentityToken(Secret());
    if (_sdk) _sdk->LogOut();
}

}  // namespace flasko
