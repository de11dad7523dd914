#pragma once
// Sign in with Apple on the desktop: the sign-in card against the studio's identity service. A
// user id signed in this way is Authorized; any other is NotFound. "apple_sign_in.json" in the
// profile folder may name the state to answer instead ({"credential_state": "Revoked"}), as a
// player who withdrew the game's access would be answered.
#include <filesystem>
#include <set>
#include <string>

#include "account/AppleSignIn.h"

namespace flasko {

class AppleSignInStandIn : public AppleSignInSdk {
public:
    static constexpr const char* StateFile = "apple_sign_in.json";

    explicit AppleSignInStandIn(std::filesystem::path profileFolder) : _folder(std::move(profileFolder)) {}

    void Login(std::function<void(AppleLoginArgs)> onLogin) override;
    void GetCredentialState(const std::string& userId,
                            std::function<void(AppleCredentialState)> onState) override;

private:
    std::filesystem::path _folder;
    std::set<std::string> _signedIn;
};

}  // namespace flasko
