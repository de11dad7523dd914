#pragma once
// Signing in with Apple, on the start scene's object beside the Sign in with Apple component: a
// login stores the identity token and the authorisation code, then asks for the user's credential
// state; only an Authorized user id becomes the Apple account id.
#include <functional>
#include <string>

#include "account/AppleSignIn.h"
#include "engine/BrioMonoSingleton.h"

namespace flasko {

class AppleLoginManager : public Clonable<AppleLoginManager, BrioMonoSingleton<AppleLoginManager>> {
public:
    Part<AppleSignIn> SignInWithApple{this};

    // An Apple account id is stored.
    static bool IsLoggedIn();
    void Login(std::function<void(bool)> onComplete);
    // The component's reports.
    void OnLogin(const AppleLoginArgs& args);
    void OnCredentialState(AppleCredentialState state);
    // Clears the Apple account id and the stored Apple credentials.
    static void LogOut();

    bool IsLoginingApple() const { return *_isLoginingApple; }
    const std::string& UserId() const { return *_userId; }

protected:
    void AwakeSingleton() override;

private:
    void Finish(bool success);

    Fresh<bool> _isLoginingApple{false};
    Fresh<std::string> _userId;
    Fresh<std::function<void(bool)>> _onLoginResult;
};

}  // namespace flasko
