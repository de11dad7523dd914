/*
 * Opens the sign-in panel for one provider and carries its input to IdentityService. A successful
 * answer is reported to the caller and closes the card, while a failed one shows an error and
 * leaves the card open for another try. Cancelling, or a panel that does not open, reports an
 * answer that is not SignedIn.
 */
#include "platform/signin/SignInCard.h"

#include <memory>

#include "account/PanelPopSignIn.h"
#include "engine/Node.h"
#include "engine/PanelManager.h"
#include "profile/GLanguageKey.h"

namespace flasko {

namespace {

// Unreachable takes the default and shows the network error.
std::string_view ErrorKey(IdentityAnswer::Outcome outcome) {
    switch (outcome) {
        case IdentityAnswer::Outcome::WrongCredentials:
            return GLanguageKey::signin_error_credentials;
        case IdentityAnswer::Outcome::EmailTaken:
            return GLanguageKey::signin_error_taken;
        case IdentityAnswer::Outcome::BadInput:
            return GLanguageKey::signin_error_input;
        default:
            return GLanguageKey::signin_error_network;
    }
}

}  // namespace

void SignInCard::Open(const std::string& provider, std::function<void(IdentityAnswer)> onDone) {
    // Shared by the card's callbacks; whichever ends the sign-in reports it, once.
    auto done = std::make_shared<std::function<void(IdentityAnswer)>>(std::move(onDone));
    auto report = [done](IdentityAnswer answer) {
        // Taken out and cleared before the call, so a second report, even from inside the
        // callback, finds nothing to run. A sign-in that succeeds after a cancel is dropped this
        // way.
        std::function<void(IdentityAnswer)> call = std::move(*done);
        *done = nullptr;
        if (call) call(std::move(answer));
    };
    PanelPopSignInData data;
    data.titleKey = std::string(provider == "apple" ? GLanguageKey::sync_btn_signin_apple
                                                    : GLanguageKey::sync_btn_signin_facebook);
    data.onCancel = [report] { report(IdentityAnswer{}); };
    data.onSubmit = [provider, report](const std::string& email, const std::string& password, bool create) {
        IdentityService::SignIn(provider, email, password, create, [report](IdentityAnswer answer) {
            // Looked up when the answer arrives, since the card may have closed while the request
            // was under way.
            PanelPopSignIn* card = PanelManager::Instance().Find<PanelPopSignIn>();
            if (answer.outcome != IdentityAnswer::Outcome::SignedIn) {
                if (card && !card->IsClosing()) card->ShowError(ErrorKey(answer.outcome));
                return;
            }
            // Reported before the card goes, so its closing does not count as a cancel.
            report(std::move(answer));
            if (card && !card->IsClosing()) card->Finish();
        });
    };
    // Without a panel neither callback can end the sign-in, so the caller is answered here.
    if (!PanelManager::Instance().Open<PanelPopSignIn>(PanelLayer::PopUp, std::move(data)))
        report(IdentityAnswer{});
}

}  // namespace flasko
