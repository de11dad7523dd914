/*
 * Runs an Apple login as a chain of reports: Login keeps the caller's callback, OnLogin stores the
 * tokens and asks for the credential state, and OnCredentialState decides the outcome. Failures
 * and successes meet in Finish, which answers the caller.
 */
#include "account/AppleLoginManager.h"

#include "account/SyncDataManager.h"
#include "engine/Node.h"
#include "profile/StatusManager.h"

namespace flasko {

bool AppleLoginManager::IsLoggedIn() {
    return !SyncDataManager::IsNullAccountUserId(SyncDataManager::AccountType::Apple);
}

void AppleLoginManager::AwakeSingleton() {
    // The component is optional: without it no listeners are set and Login reports failure at
    // once.
    SignInWithApple = GetNode()->GetComponent<AppleSignIn>();
    if (SignInWithApple)
        SignInWithApple->SetListeners([this](const AppleLoginArgs& args) { OnLogin(args); },
                                      [this](AppleCredentialState state) { OnCredentialState(state); });
}

void AppleLoginManager::Login(std::function<void(bool)> onComplete) {
    _onLoginResult = std::move(onComplete);
    _isLoginingApple = true;
    if (!SignInWithApple) return Finish(false);
    SignInWithApple->Login();
}

void AppleLoginManager::OnLogin(const AppleLoginArgs& args) {
    // A login that did not happen ends here.
    if (!args.error.empty()) return Finish(false);
    _userId = args.userId;
    // A token missing from the reply is stored as an empty Secret, so a value from an earlier
    // login does not linger.
    StatusManager::SetAppleIdToken(args.identityToken.value_or(Secret()));
    StatusManager::SetAppleAuthorizationCode(args.authorizationCode.value_or(Secret()));
    if (SignInWithApple) SignInWithApple->GetCredentialState(*_userId);
}

void AppleLoginManager::OnCredentialState(AppleCredentialState state) {
    StatusManager::SetAppleCredentialState(AppleCredentialStateName(state));
    const bool authorized = state == AppleCredentialState::Authorized;
    // Uses the id that OnLogin saved, so this report is only meaningful after a login reply.
    if (authorized) SyncDataManager::SetAccountUserId(*_userId, SyncDataManager::AccountType::Apple);
    Finish(authorized);
}

void AppleLoginManager::Finish(bool success) {
    // Moved out and reset before the call, so each callback runs once and a later Finish finds
    // none.
    std::function<void(bool)> done = std::move(*_onLoginResult);
    _onLoginResult = std::function<void(bool)>();
    if (done) done(success);
    _isLoginingApple = false;
}

void AppleLoginManager::LogOut() {
    SyncDataManager::CleanAccountUserId(SyncDataManager::AccountType::Apple);
    StatusManager::SetAppleIdToken(Secret());
    StatusManager::SetAppleCredentialState("");
    StatusManager::SetAppleAuthorizationCode(Secret());
}

}  // namespace flasko
