// Client tests need replies a real endpoint never gives (the body "null", plain "DONE", any
// status) and a look at what the client sent. Served only with --test-routes.
//   any method /test/reply?status=N&body=TEXT   -> that status and body, as text/plain
//   any method /test/echo                       -> the request's method, headers of interest, body
//   GET        /test/slow?ms=N                  -> answers after N ms (at most 30 s)
//   any method /test/fixed/STATUS/MS/BODY/...   -> that status and percent-decoded body after MS
//                                                  ms, whatever the rest of the path: a client
//                                                  that appends its own paths to a root gets it
//   any method /test/record/...                 -> 200 "{}", the request kept (method, path,
//                                                  headers of interest, body)
//   GET        /test/recorded                   -> {"requests": [...]} kept so far, then forgets them
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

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

Json HeadersOfInterest(const httplib::Request& req) {
    Json headers = Json::object();
    for (const char* name : {"Accept", "Content-Type", "X-CLIENT", "X-SNB-SESSION-TOKEN", "X-Test"})
        if (req.has_header(name)) headers[name] = req.get_header_value(name);
    return headers;
}

void Echo(const httplib::Request& req, httplib::Response& res) {
    Reply(res, 200, "ok", {{"method", req.method}, {"headers", HeadersOfInterest(req)}, {"body", req.body}});
}

struct Recorded {
    std::mutex mutex;
    std::vector<Json> requests;
};

Recorded& Recording() {
    static Recorded recorded;
    return recorded;
}

void Record(const httplib::Request& req, httplib::Response& res) {
    Json entry = {
        {"method", req.method}, {"path", req.path}, {"headers", HeadersOfInterest(req)}, {"body", req.body}};
    {
        std::lock_guard lock(Recording().mutex);
        if (Recording().requests.size() < 1000) Recording().requests.push_back(std::move(entry));
    }
    res.status = 200;
    res.set_content("{}", "application/json");
}

// /test/fixed/<status>/<delay ms>/<body>[/<anything>]
void FixedUnderRoot(const httplib::Request& req, httplib::Response& res) {
    const std::string status = req.matches[1], delay = req.matches[2];
    const int code = std::stoi(status);
    if (code < 200 || code > 599) return Reply(res, 400, "status must lie in 200..599");
    if (delay.size() > 5) return Reply(res, 400, "the delay is too long");
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(std::stoi(delay), 30000)));
    res.status = code;
    res.set_content(httplib::detail::decode_url(req.matches[3], false), "text/plain");
}

}  // namespace

void AddTestRoutes(httplib::Server& server, RouteContext&) {
    server.Get("/test/reply", FixedReply);
    server.Post("/test/reply", FixedReply);
    server.Delete("/test/reply", FixedReply);
    server.Get("/test/echo", Echo);
    server.Post("/test/echo", Echo);
    server.Delete("/test/echo", Echo);
    const char* fixed = R"(/test/fixed/(\d{3})/(\d{1,5})/([^/]*)(/.*)?)";
    server.Get(fixed, FixedUnderRoot);
    server.Post(fixed, FixedUnderRoot);
    server.Delete(fixed, FixedUnderRoot);
    const char* record = R"(/test/record/.*)";
    server.Get(record, Record);
    server.Post(record, Record);
    server.Delete(record, Record);
    server.Get("/test/recorded", [](const httplib::Request&, httplib::Response& res) {
        Json requests = Json::array();
        {
            std::lock_guard lock(Recording().mutex);
            for (auto& r : Recording().requests)
                requests.push_back(std::move(r));
            Recording().requests.clear();
        }
        Reply(res, 200, "ok", {{"requests", requests}});
    });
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
