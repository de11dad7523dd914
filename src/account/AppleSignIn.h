#pragma once
// The Sign in with Apple component of the start scene: starts a login and asks for the credential
// state of a user id, and reports both back to whoever listens on it (the Apple login manager on
// the same object). The platform provides what does the work (AppleSignInSdk).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Secret.h"

namespace flasko {

enum class AppleCredentialState { Revoked = 0, Authorized = 1, NotFound = 2 };
// "Revoked", "Authorized", "NotFound".
const char* AppleCredentialStateName(AppleCredentialState state);

struct AppleLoginArgs {
    std::string userId;
    std::optional<Secret> identityToken;
    std::optional<Secret> authorizationCode;
    std::string error;  // the login did not happen (cancelled, failed); the rest is empty
};

class AppleSignInSdk {
public:
    virtual ~AppleSignInSdk() = default;
    // Each reply runs once, on the main thread.
    virtual void Login(std::function<void(AppleLoginArgs)> onLogin) = 0;
    virtual void GetCredentialState(const std::string& userId,
                                    std::function<void(AppleCredentialState)> onState) = 0;
};

class AppleSignIn : public Clonable<AppleSignIn> {
public:
    // The process's Sign in with Apple (the platform installs it; none: logins fail at once).
    static void SetSdk(std::unique_ptr<AppleSignInSdk> sdk);
    static AppleSignInSdk* Sdk();

    void Login();
    void GetCredentialState(const std::string& userId);

    // Where the reports go.
    void SetListeners(std::function<void(const AppleLoginArgs&)> onLogin,
                      std::function<void(AppleCredentialState)> onCredentialState);

private:
    Fresh<std::function<void(const AppleLoginArgs&)>> _onLogin;
    Fresh<std::function<void(AppleCredentialState)>> _onCredentialState;
};

}  // namespace flasko
