// What the game's Firebase stand-in reads: the remote-config values and the data messages the
// studio set with `flasko-server config set` and `flasko-server push`.
//   GET /api/v1/remoteconfig          -> {"values": {key: text, ...}}
//   GET /api/v1/messages?after=ID     -> {"latest": ID, "messages": [{"id", "sent_at", "data",
//   "notification"?}]}
#include "HttpReply.h"
#include "Routes.h"

namespace flasko::server {

namespace {

constexpr int kMessagePage = 100;

}  // namespace

void AddFirebaseRoutes(httplib::Server& server, RouteContext& context) {
    server.Get("/api/v1/remoteconfig", [&context](const httplib::Request&, httplib::Response& res) {
        Json values = Json::object();
        for (const auto& [key, value] : context.store.ConfigValues())
            values[key] = value;
        Reply(res, 200, "ok", {{"values", values}});
    });

    server.Get("/api/v1/messages", [&context](const httplib::Request& req, httplib::Response& res) {
        int64_t after = 0;
        if (req.has_param("after")) {
            const std::string text = req.get_param_value("after");
            if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
                return Reply(res, 400, "\"after\" must be a message id");
            after = std::stoll(text);
        }
        Json messages = Json::array();
        for (const DataMessage& m : context.store.MessagesAfter(after, kMessagePage)) {
            Json item = {
                {"id", m.id}, {"sent_at", m.createdAt}, {"data", {{"type", m.type}, {"params", m.params}}}};
            if (!m.notification.empty()) item["notification"] = {{"body", m.notification}};
            messages.push_back(std::move(item));
        }
        Reply(res, 200, "ok", {{"latest", context.store.LatestMessageId()}, {"messages", messages}});
    });
}

}  // namespace flasko::server
