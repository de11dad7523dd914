#pragma once
// What the game asks of the Facebook SDK for signing in (the analytics side has its own calls):
// a login with read permissions, its result, and a log-out. The platform provides it.
#include <functional>
#include <string>
#include <vector>

#include "engine/Secret.h"

namespace flasko {

struct FacebookLoginResult {
    bool loggedIn = false;  // Facebook reports a logged-in user
    std::string userId;
    Secret identityToken;  // proves userId to the account server
    std::string error;     // empty without one
    bool cancelled = false;
    std::string rawResult;  // the SDK's own account of the result, without credentials
};

class FacebookLoginSdk {
public:
    virtual ~FacebookLoginSdk() = default;
    // The SDK has started.
    virtual bool IsInitialized() const = 0;
    // `onResult` runs once, on the main thread.
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(FacebookLoginResult)> onResult) = 0;
    virtual void LogOut() = 0;
};

}  // namespace flasko
