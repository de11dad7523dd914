/*
 * Sets up the HTTPS server and the behaviour shared by all endpoints: limits, cross-origin
 * headers, error bodies and logging. A request passes the pre-routing hook, then its route, then
 * the error or exception hook if it failed, and the post-routing hook before the reply is sent.
 * The constructor registers everything, after which the caller must use Bind, then Run, and Stop
 * from another thread. Hooks run on pool threads and share the log mutex.
 */
#include "Router.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>

#include "HttpReply.h"

namespace flasko::server {

namespace {

// The library listens with a backlog of 5; hundreds of clients connecting at once need more.
constexpr int kListenBacklog = 1024;
constexpr const char* kAllowedHeaders = "Content-Type, X-CLIENT, X-SNB-SESSION-TOKEN";

}  // namespace

// The router keeps references to store and settings, and the hooks capture this, so both objects
// must outlive it and it must stay in place.
Router::Router(Store& store, const ServerSettings& settings, const TlsFiles& tls, std::string identityKey)
    : _settings(settings),
      _context{store, settings, std::move(identityKey)},
      _server(tls.serverCertificate.c_str(), tls.serverKey.c_str()) {
    const int threads = settings.threads;
    _server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    _server.set_keep_alive_timeout(settings.keepAliveSeconds);
    _server.set_keep_alive_max_count(static_cast<size_t>(settings.keepAliveMaxRequests));
    _server.set_read_timeout(10, 0);
    _server.set_write_timeout(10, 0);
    _server.set_tcp_nodelay(true);
    // The library has one body limit for all routes, so it is set to the largest that a route
    // needs. Cloud data gets 4096 bytes on top of its own limit.
    _server.set_payload_max_length(std::max(settings.cloudDataMaxBytes + 4096, settings.feedbackMaxBytes));
    _server.set_socket_options([this](int fd) {
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The library does not hand out its listening socket, so it is noted here for Bind to use.
        _listenSocket = fd;
    });

    _server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Browser preflights are answered here for any path, with 204 and no body, and never reach
        // a route.
        if (req.method != "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
        AddCrossOriginHeaders(req, res);
        res.status = 204;
        return httplib::Server::HandlerResponse::Handled;
    });
    _server.set_post_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { AddCrossOriginHeaders(req, res); });
    _server.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        AddCrossOriginHeaders(req, res);
        // The library calls this for every status of 400 or more, including those a route chose
        // itself. A body already set is kept; only empty ones get a JSON reason, for example 413
        // gives "the body is too long".
        if (!res.body.empty()) return;
        const char* reason = res.status == 404   ? "no such endpoint"
                             : res.status == 413 ? "the body is too long"
                             : res.status < 500  ? "the request cannot be read"
                                                 : "the server could not complete the request";
        Reply(res, res.status, reason);
    });
    _server.set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown exception";
            // Rethrowing is the way to get at the exception's text. It goes to the log only, while
            // the client gets a general message.
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            {
                std::lock_guard lock(_logMutex);
                std::fprintf(stderr, "flasko-server: %s %s failed: %s\n", req.method.c_str(),
                             req.path.c_str(), what.c_str());
            }
            Reply(res, 500, "the server could not complete the request");
            AddCrossOriginHeaders(req, res);
        });
    if (settings.logRequests) {
        _server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            std::lock_guard lock(_logMutex);
            std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
        });
    }

    AddHealthRoutes(_server, _context);
    AddFeedbackRoutes(_server, _context);
    AddAttributionRoutes(_server, _context);
    AddFirebaseRoutes(_server, _context);
    AddAccountRoutes(_server, _context);
    AddIdentityRoutes(_server, _context);
    if (settings.testRoutes) AddTestRoutes(_server, _context);
}

void Router::AddCrossOriginHeaders(const httplib::Request& req, httplib::Response& res) const {
    // Several hooks can call this for one reply, and set_header adds rather than replaces, so a
    // second pass must stop here or the headers would appear twice.
    if (res.has_header("Access-Control-Allow-Origin")) return;
    const auto& origins = _settings.allowedOrigins;
    if (std::find(origins.begin(), origins.end(), "*") != origins.end()) {
        res.set_header("Access-Control-Allow-Origin", "*");
    } else {
        const std::string origin = req.get_header_value("Origin");
        // Without the header the browser keeps the reply from the calling page. Requests with no
        // Origin header, such as those from non-browser clients, need none.
        if (origin.empty() || std::find(origins.begin(), origins.end(), origin) == origins.end()) return;
        res.set_header("Access-Control-Allow-Origin", origin);
        // The reply now depends on the Origin header, so a cache must not serve it to another
        // origin.
        res.set_header("Vary", "Origin");
    }
    if (req.method == "OPTIONS") {
        res.set_header("Access-Control-Allow-Methods", "GET, POST, DELETE, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", kAllowedHeaders);
        res.set_header("Access-Control-Max-Age", "600");
    }
}

int Router::Bind() {
    // False when the certificate or key could not be loaded.
    if (!_server.is_valid()) return -1;
    int port = _settings.port == 0
                   ? _server.bind_to_any_port(_settings.bindAddress)
                   : (_server.bind_to_port(_settings.bindAddress, _settings.port) ? _settings.port : -1);
    // Calling listen again on a listening socket updates its backlog. This comes before Run, so
    // the larger queue is in place when accepting starts.
    if (port > 0 && _listenSocket >= 0) ::listen(_listenSocket, kListenBacklog);
    return port;
}

bool Router::Run() {
    // Needs a successful Bind first; blocks the calling thread until the server stops.
    return _server.listen_after_bind();
}

void Router::Stop() {
    _server.stop();
}

}  // namespace flasko::server
