#pragma once
// HTTPS requests on a worker thread (libcurl): the server certificate and host name are always
// checked against the system's CA bundle plus an optional extra CA file (a studio's own server).
// Only https addresses are sent. A request returns at once; its reply is delivered on the worker
// thread, so a caller that touches game state posts it to the MainThreadQueue first. The page's
// build sends through the browser's fetch instead (src/engine/web/WebHttpClient.cpp): the browser
// checks the certificate against its own trust, and the reply arrives on the main thread.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace flasko {

struct HttpRequest {
    std::string method = "GET";  // GET, POST or DELETE
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;                                          // POST only
    double timeoutSeconds = 0;     // the whole exchange; 0: only the connect and stall limits
    double startAfterSeconds = 0;  // wait before sending (retries), without holding any thread
};

struct HttpResponse {
    bool completed = false;  // a reply arrived (of any status)
    std::string error;       // why not, when it did not
    int status = 0;
    std::string body;
};

class HttpClient {
public:
    using Callback = std::function<void(HttpResponse)>;

    // No connection may take longer to open, and no reply may stall longer, than these.
    static constexpr double kConnectTimeoutSeconds = 10;
    static constexpr double kStallSeconds = 30;
    static constexpr size_t kMaxReplyBytes = 8 * 1024 * 1024;

    static void Send(HttpRequest request, Callback onDone);

    // Trusts the CA certificates in this PEM file beside the system's; an empty path trusts the
    // system's alone. False (and nothing changed) when the file holds no readable certificate.
    static bool SetExtraCaFile(const std::filesystem::path& pemFile);
    static const std::filesystem::path& ExtraCaFile();

    // Stops the worker at quit: requests in flight are dropped without their callbacks, and so is
    // every later Send until Reopen. Waits at most `maxSeconds` (a transfer stuck in a name lookup
    // is left behind).
    static void Shutdown(double maxSeconds = 1.0);
    static void Reopen();
    // Requests sent or waiting (tests).
    static size_t InFlight();
};

}  // namespace flasko
