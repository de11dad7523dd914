#pragma once
// Opens the sign-in card for one provider and asks the identity service until the player signs
// in or closes the card: `onDone` hears the answer once (an answer other than SignedIn means the
// card was closed).
#include <functional>
#include <string>

#include "platform/signin/IdentityService.h"

namespace flasko {

class SignInCard {
public:
    static void Open(const std::string& provider, std::function<void(IdentityAnswer)> onDone);
};

}  // namespace flasko
