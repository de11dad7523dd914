/*
 * Signs a player in through the shared card and answers later questions about that user's
 * credential state. A successful login passes on the provider's id and token with a random code,
 * and remembers the id in memory. A state query starts from that set and then lets the profile's
 * file, read afresh each time, override it.
 */
#include "platform/signin/AppleSignInStandIn.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>

#include "engine/JsonInput.h"
#include "engine/Log.h"
#include "platform/StandInFiles.h"
#include "platform/signin/SignInCard.h"

namespace flasko {

namespace {

// The state the profile's file asks for, if it names one.
std::optional<AppleCredentialState> StateFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing file is the normal case and gives no warning; the warnings below are for a file
    // that is there but unusable.
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json j = ParseJsonInput(text);
    auto it = j.is_object() ? j.find("credential_state") : j.end();
    // The tests run in this order so that the iterator is followed only when it points at a
    // member.
    if (!j.is_object() || it == j.end() || !it->is_string()) {
        Log::Warning(file.string() + " is not {\"credential_state\": ...}; ignored");
        return std::nullopt;
    }
    for (AppleCredentialState state :
         {AppleCredentialState::Revoked, AppleCredentialState::Authorized, AppleCredentialState::NotFound})
        if (it->get<std::string>() == AppleCredentialStateName(state)) return state;
    Log::Warning(file.string() + ": the credential state must be Revoked, Authorized or NotFound; ignored");
    return std::nullopt;
}

}  // namespace

void AppleSignInStandIn::Login(std::function<void(AppleLoginArgs)> onLogin) {
    SignInCard::Open("apple", [this, onLogin = std::move(onLogin)](IdentityAnswer answer) {
        AppleLoginArgs args;
        // Every outcome but SignedIn ends here, so the caller sees a cancellation whatever the
        // cause.
        if (answer.outcome != IdentityAnswer::Outcome::SignedIn) {
            args.error = "the sign-in was cancelled";
        } else {
            args.userId = answer.providerUserId;
            args.identityToken = std::move(answer.identityToken);
            // One-time code of this sign-in; the studio's server does not redeem it.
            args.authorizationCode = Secret(StandInFiles::RandomHex(32));
            // Remembered before the callback runs, so a state query made from inside it already
            // gets Authorized.
            _signedIn.insert(args.userId);
        }
        if (onLogin) onLogin(std::move(args));
    });
}

void AppleSignInStandIn::GetCredentialState(const std::string& userId,
                                            std::function<void(AppleCredentialState)> onState) {
    AppleCredentialState state =
        _signedIn.count(userId) ? AppleCredentialState::Authorized : AppleCredentialState::NotFound;
    // The file wins over the set: a user who has just signed in is still answered Revoked if the
    // file says so.
    if (auto asked = StateFromFile(_folder / StateFile)) state = *asked;
    if (onState) onState(state);
}

}  // namespace flasko
