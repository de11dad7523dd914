// Client tests need replies a real endpoint never gives (the body "null", plain "DONE", any
// status) and a look at what the client sent. Served only with --test-routes.
//   any method /test/reply?status=N&body=TEXT   -> that status and body, as text/plain
//   any method /test/echo                       -> the request's method, headers of interest, body
//   GET        /test/slow?ms=N                  -> answers after N ms (at most 30 s)
#include <chrono>
#include <thread>

#include "HttpReply.h"
#include "Routes.h"

namespace flasko::server {

namespace {

void FixedReply(const httplib::Request& req, httplib::Response& res) {
    int status = 200;
    const std::string text = req.get_param_value("status");
    if (!text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos)
        status = std::stoi(text);
    if (status < 200 || status > 599) return Reply(res, 400, "status must lie in 200..599");
    res.status = status;
    res.set_content(req.get_param_value("body"), "text/plain");
}

void Echo(const httplib::Request& req, httplib::Response& res) {
    Json headers = Json::object();
    for (const char* name : {"Accept", "Content-Type", "X-CLIENT", "X-SNB-SESSION-TOKEN", "X-Test"})
        if (req.has_header(name)) headers[name] = req.get_header_value(name);
    Reply(res, 200, "ok", {{"method", req.method}, {"headers", headers}, {"body", req.body}});
}

}  // namespace

void AddTestRoutes(httplib::Server& server, RouteContext&) {
    server.Get("/test/reply", FixedReply);
    server.Post("/test/reply", FixedReply);
    server.Delete("/test/reply", FixedReply);
    server.Get("/test/echo", Echo);
    server.Post("/test/echo", Echo);
    server.Delete("/test/echo", Echo);
    server.Get("/test/slow", [](const httplib::Request& req, httplib::Response& res) {
        const std::string text = req.get_param_value("ms");
        int ms = 1000;
        if (!text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos)
            ms = std::min(std::stoi(text), 30000);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        Reply(res, 200, "ok");
    });
}

}  // namespace flasko::server
