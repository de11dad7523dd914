// GET /health: the server answers and its database does.
#include "HttpReply.h"
#include "Routes.h"

namespace flasko::server {

void AddHealthRoutes(httplib::Server& server, RouteContext& context) {
    server.Get("/health", [&context](const httplib::Request&, httplib::Response& res) {
        context.store.LatestMessageId();
        Reply(res, 200, "ok", {{"database", context.settings.databaseUrl.empty() ? "sqlite" : "postgresql"}});
    });
}

}  // namespace flasko::server
