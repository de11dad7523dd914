// POST /api/v2/feedbackinsert: the game's signed feedback body, stored once.
#include <ctime>

#include "Crypto.h"
#include "FeedbackCheck.h"
#include "HttpReply.h"
#include "Routes.h"

namespace flasko::server {

// Size and media type are checked before CheckFeedback parses the body, so a request refused there
// costs no parsing or hashing.
void AddFeedbackRoutes(httplib::Server& server, RouteContext& context) {
    server.Post("/api/v2/feedbackinsert", [&context](const httplib::Request& req, httplib::Response& res) {
        if (req.body.size() > context.settings.feedbackMaxBytes)
            return Reply(res, 413, "the feedback is too long");
        if (!HasMediaType(req, "application/json"))
            return Reply(res, 415, "the body must be application/json");
        const FeedbackVerdict verdict =
            CheckFeedback(req.body, context.settings.feedbackSalt, static_cast<int64_t>(std::time(nullptr)),
                          context.settings.feedbackWindowSeconds);
        if (!verdict.Accepted()) return Reply(res, verdict.status, verdict.reason);
        FeedbackRecord record;
        record.time = verdict.time;
        // The digest covers the exact bytes received, so the same JSON with other spacing gives a
        // different digest.
        record.bodyDigest = Sha256Hex(req.body);
        record.body = req.body;
        // A false result is answered as a repeat with 409. The id is read only after AddFeedback
        // has succeeded, as nothing in this handler sets it.
        if (!context.store.AddFeedback(record)) return Reply(res, 409, "this feedback was received before");
        Reply(res, 200, "ok", {{"id", record.id}});
    });
}

}  // namespace flasko::server
