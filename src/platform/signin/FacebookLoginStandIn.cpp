/*
 * Runs the login through the shared sign-in card and records each call and its result as a JSON
 * line. The started state is not kept here but asked of AnalyticHelper.
 */
#include "platform/signin/FacebookLoginStandIn.h"

#include "analytics/AnalyticHelper.h"
#include "platform/signin/SignInCard.h"

namespace flasko {

bool FacebookLoginStandIn::IsInitialized() const {
    return AnalyticHelper::Instance().IsFacebookInitialized();
}

void FacebookLoginStandIn::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                    std::function<void(FacebookLoginResult)> onResult) {
    nlohmann::ordered_json line;
    line["call"] = "logInWithReadPermissions";
    line["permissions"] = permissions;
    // Written before the card opens, so the attempt is on record even if no result follows.
    _events.Append(line);
    SignInCard::Open("facebook", [this, onResult = std::move(onResult)](IdentityAnswer answer) {
        FacebookLoginResult result;
        nlohmann::ordered_json outcome;
        outcome["call"] = "loginResult";
        if (answer.outcome == IdentityAnswer::Outcome::SignedIn) {
            result.loggedIn = true;
            result.userId = answer.providerUserId;
            result.identityToken = std::move(answer.identityToken);
            // The user id goes into the record but the token does not, since this object becomes
            // both the log line and rawResult.
            outcome["user_id"] = result.userId;
        } else {
            // Any outcome other than SignedIn is reported as cancelled.
            result.cancelled = true;
            outcome["cancelled"] = true;
        }
        result.rawResult = outcome.dump();
        _events.Append(outcome);
        if (onResult) onResult(std::move(result));
    });
}

// Only records the call; no login state is held here to clear.
void FacebookLoginStandIn::LogOut() {
    nlohmann::ordered_json line;
    line["call"] = "logOut";
    _events.Append(line);
}

}  // namespace flasko
