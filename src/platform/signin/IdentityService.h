#pragma once
// The desktop sign-in's identity service on the studio server: an e-mail and a password, signed
// in or registered for one provider ("facebook" or "apple"), answer the provider's user id and an
// identity token that proves it. The answer reaches the caller on the main thread.
#include <functional>
#include <string>

#include "engine/Secret.h"

namespace flasko {

struct IdentityAnswer {
    enum class Outcome { SignedIn, WrongCredentials, EmailTaken, BadInput, Unreachable };
    Outcome outcome = Outcome::Unreachable;
    std::string providerUserId;
    Secret identityToken;
};

class IdentityService {
public:
    // The server's root: the account server's.
    static std::string Root();
    static void SignIn(const std::string& provider, const std::string& email, const std::string& password,
                       bool create, std::function<void(IdentityAnswer)> onAnswer);
};

}  // namespace flasko
