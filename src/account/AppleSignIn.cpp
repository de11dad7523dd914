/*
 * Passes login and credential requests to one process-wide SDK object and hands its replies to the
 * registered listeners. Listeners must be set before a request, since a report without one is
 * dropped.
 */
#include "account/AppleSignIn.h"

#include "engine/Node.h"

namespace flasko {

namespace {

// A function-local static, created on first use, so installing the SDK does not depend on static
// initialization order.
std::unique_ptr<AppleSignInSdk>& Backend() {
    static std::unique_ptr<AppleSignInSdk> sdk;
    return sdk;
}

}  // namespace

const char* AppleCredentialStateName(AppleCredentialState state) {
    switch (state) {
        case AppleCredentialState::Revoked:
            return "Revoked";
        case AppleCredentialState::Authorized:
            return "Authorized";
        case AppleCredentialState::NotFound:
            break;
    }
    // NotFound leaves the switch to end here, as does a value outside the enum.
    return "NotFound";
}

void AppleSignIn::SetSdk(std::unique_ptr<AppleSignInSdk> sdk) {
    Backend() = std::move(sdk);
}

AppleSignInSdk* AppleSignIn::Sdk() {
    return Backend().get();
}

void AppleSignIn::SetListeners(std::function<void(const AppleLoginArgs&)> onLogin,
                               std::function<void(AppleCredentialState)> onCredentialState) {
    _onLogin = std::move(onLogin);
    _onCredentialState = std::move(onCredentialState);
}

void AppleSignIn::Login() {
    const NodeHandle self = GetNode()->Handle();
    auto report = [this, self](const AppleLoginArgs& args) {
        // The SDK may reply after this object's node is gone, so the handle is tested before any
        // member is touched through `this`.
        if (self && *_onLogin) (*_onLogin)(args);
    };
    if (!Sdk()) {
        AppleLoginArgs failed;
        failed.error = "Sign in with Apple is not available";
        return report(failed);
    }
    Sdk()->Login(report);
}

void AppleSignIn::GetCredentialState(const std::string& userId) {
    const NodeHandle self = GetNode()->Handle();
    auto report = [this, self](AppleCredentialState state) {
        if (self && *_onCredentialState) (*_onCredentialState)(state);
    };
    // Without an SDK the listener hears NotFound before this call returns.
    if (!Sdk()) return report(AppleCredentialState::NotFound);
    Sdk()->GetCredentialState(userId, report);
}

}  // namespace flasko
