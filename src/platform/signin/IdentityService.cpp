/*
 * Posts an e-mail, password and provider to the identity server and turns the reply into an
 * IdentityAnswer. The typed reply is mapped to an outcome first, then handed to the main thread's
 * queue, where the caller's callback runs.
 */
#include "platform/signin/IdentityService.h"

#include <memory>
#include <optional>

#include "account/NetworkTool.h"
#include "account/NetworkUtil.h"
#include "engine/MainThreadQueue.h"

namespace flasko {

namespace {

struct IdentityReply : NetworkTool::ResponseData {
    std::string provider_user_id;
    std::string identity_token;
    void Read(const nlohmann::json& body) override {
        NetworkTool::Field(body, "provider_user_id", provider_user_id);
        NetworkTool::Field(body, "identity_token", identity_token);
    }
};

// The answer starts as Unreachable and stays so unless the reply proves otherwise: no reply, an
// incomplete success and an unlisted code such as 500 all end that way.
IdentityAnswer AnswerOf(const std::optional<IdentityReply>& reply) {
    IdentityAnswer answer;
    if (!reply) return answer;
    if (reply->result) {
        // A success lacking the id or the token is not accepted, so SignedIn always carries both.
        if (reply->provider_user_id.empty() || reply->identity_token.empty()) return answer;
        answer.outcome = IdentityAnswer::Outcome::SignedIn;
        answer.providerUserId = reply->provider_user_id;
        answer.identityToken = Secret(reply->identity_token);
        return answer;
    }
    switch (reply->code) {
        case 400:
            answer.outcome = IdentityAnswer::Outcome::BadInput;
            break;
        case 401:
            answer.outcome = IdentityAnswer::Outcome::WrongCredentials;
            break;
        case 409:
            answer.outcome = IdentityAnswer::Outcome::EmailTaken;
            break;
        default:
            break;
    }
    return answer;
}

}  // namespace

std::string IdentityService::Root() {
    return NetworkUtil::requestHead();
}

void IdentityService::SignIn(const std::string& provider, const std::string& email,
                             const std::string& password, bool create,
                             std::function<void(IdentityAnswer)> onAnswer) {
    FormBody form;
    form.fields = {{"email", email}, {"password", password}, {"provider", provider}};
    // The create flag changes only the path; the form is the same for registering and signing in.
    NetworkTool::SendPostRequest<IdentityReply>(
        Root() + (create ? "api/identity/create" : "api/identity/signin"), RequestParam(std::move(form)),
        [onAnswer = std::move(onAnswer)](std::optional<IdentityReply> reply) {
            // Held by pointer so that copying the posted closure does not copy the token, and so
            // the answer can still be moved out of a const capture.
            auto answer = std::make_shared<IdentityAnswer>(AnswerOf(reply));
            MainThreadQueue::Instance().Post([onAnswer, answer] {
                if (onAnswer) onAnswer(std::move(*answer));
            });
        });
}

}  // namespace flasko
