#pragma once
// The HTTPS server: TLS from the data folder's certificate, a thread pool, keep-alive, the
// cross-origin headers, JSON for every error, a log line per request (method, path and status:
// never a query, header or body), and every endpoint group.
#include <httplib.h>

#include <memory>
#include <mutex>

#include "Routes.h"
#include "Tls.h"

namespace flasko::server {

class Router {
public:
    Router(Store& store, const ServerSettings& settings, const TlsFiles& tls, std::string identityKey);

    // Binds the settings' address and port (0: a free one); returns the port, or -1.
    int Bind();
    // Serves until Stop(); false when the server could not run.
    bool Run();
    void Stop();

private:
    void AddCrossOriginHeaders(const httplib::Request& req, httplib::Response& res) const;

    const ServerSettings& _settings;
    RouteContext _context;
    httplib::SSLServer _server;
    int _listenSocket = -1;
    std::mutex _logMutex;
};

}  // namespace flasko::server
