#pragma once
// The server's endpoint groups; each adds its routes to the server.
#include <httplib.h>

#include <string>

#include "ServerSettings.h"
#include "Store.h"

namespace flasko::server {

struct RouteContext {
    Store& store;
    const ServerSettings& settings;
    std::string identityKey;  // signs identity tokens; shared by every process through the store
};

void AddHealthRoutes(httplib::Server& server, RouteContext& context);
void AddFeedbackRoutes(httplib::Server& server, RouteContext& context);
void AddAttributionRoutes(httplib::Server& server, RouteContext& context);
void AddFirebaseRoutes(httplib::Server& server, RouteContext& context);
void AddAccountRoutes(httplib::Server& server, RouteContext& context);
void AddIdentityRoutes(httplib::Server& server, RouteContext& context);
// Only with --test-routes: replies of a chosen status and body, and an echo of the request.
void AddTestRoutes(httplib::Server& server, RouteContext& context);

}  // namespace flasko::server
