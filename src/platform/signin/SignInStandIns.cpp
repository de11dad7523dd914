#include "platform/signin/SignInStandIns.h"

#include <memory>

#include "account/AppleSignIn.h"
#include "account/FaceBookLoginManager.h"
#include "platform/signin/AppleSignInStandIn.h"
#include "platform/signin/FacebookLoginStandIn.h"

namespace flasko {

void SignInStandIns::Install(const std::filesystem::path& profileFolder) {
    FaceBookLoginManager::Instance().SetSdk(std::make_unique<FacebookLoginStandIn>(profileFolder));
    AppleSignIn::SetSdk(std::make_unique<AppleSignInStandIn>(profileFolder));
}

}  // namespace flasko
