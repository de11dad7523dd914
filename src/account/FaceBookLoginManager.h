#pragma once
// Signing in with Facebook: a login with "public_profile" whose result stores the Facebook user
// id (and the identity token that proves it) as the Facebook account id. A login asked for before
// the SDK has started is dropped without a word.
#include <functional>
#include <memory>

#include "account/FacebookLoginSdk.h"
#include "engine/BrioSingleton.h"

namespace flasko {

class FaceBookLoginManager : public BrioSingleton<FaceBookLoginManager> {
public:
    static constexpr const char* ReadPermission = "public_profile";

    void SetSdk(std::unique_ptr<FacebookLoginSdk> sdk) { _sdk = std::move(sdk); }
    FacebookLoginSdk* Sdk() const { return _sdk.get(); }

    // A Facebook account id is stored.
    static bool IsLoggedIn();
    void Login(std::function<void(bool)> onComplete);
    // The SDK's login result.
    void OnLoginResult(const FacebookLoginResult& result);
    // Clears the Facebook account id (and its identity token) and logs out of Facebook.
    void LogOut();

    std::function<void(bool)> OnFBLoginComplete;
    bool IsLoginingFacebook = false;

private:
    friend class BrioSingleton<FaceBookLoginManager>;
    FaceBookLoginManager() = default;

    std::unique_ptr<FacebookLoginSdk> _sdk;
};

}  // namespace flasko
