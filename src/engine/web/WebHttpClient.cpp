// The page's HTTPS requests: the browser's fetch sends them, so its own certificate checks, its
// trust store and the server's cross-origin headers decide what goes through. A reply (or the
// failure) arrives on the main thread between frames; callers post it to the MainThreadQueue all
// the same, as they do with the desktop's worker.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/HttpClient.h"
#include "engine/Log.h"

namespace flasko {

namespace {

struct ClientState {
    std::map<int, HttpClient::Callback> pending;  // by the number the page's side knows it by
    int next = 1;
    bool closed = false;  // after Shutdown, until Reopen
    std::filesystem::path extraCaFile;
};

ClientState& WebHttpState() {
    static ClientState state;
    return state;
}

}  // namespace

}  // namespace flasko

// Starts request `id` on the page: after `delayMs`, fetch without cookies or cache; the browser
// opens the connection itself, so one limit covers the wait for the reply's start and every pause
// within it (`stallMs`), beside the whole exchange's (`timeoutMs`, 0 for none). Redirects are not
// followed, as on the desktop. The end goes to flasko_web_http_done.
// clang-format off
EM_JS(void, flasko_web_http_start, (int id, const char* methodText, const char* urlText, const char* headersJson,
                                    const char* body, int bodyLength, double timeoutMs, double delayMs,
                                    double stallMs, double maxBytes), {
    var http = Module.flaskoHttp || (Module.flaskoHttp = { running: {} });
    var method = UTF8ToString(methodText), url = UTF8ToString(urlText);
    var headers = JSON.parse(UTF8ToString(headersJson));
    var payload = method === "GET" ? undefined : HEAPU8.slice(body, body + bodyLength);
    var entry = { controller: new AbortController(), why: "", timers: [] };
    http.running[id] = entry;
    function done(completed, status, bytes, error) {
        if (http.running[id] !== entry) return;
        delete http.running[id];
        entry.timers.forEach(clearTimeout);
        var data = 0, length = bytes ? bytes.length : 0;
        if (length > 0) { data = _malloc(length); HEAPU8.set(bytes, data); }
        var errorBytes = lengthBytesUTF8(error) + 1, errorText = _malloc(errorBytes);
        stringToUTF8(error, errorText, errorBytes);
        try {
            Module["_flasko_web_http_done"](id, completed ? 1 : 0, status, data, length, errorText);
        } finally {
            if (data) _free(data);
            _free(errorText);
        }
    }
    function abort(why) { entry.why = why; entry.controller.abort(); }
    var stall = 0;
    function watch() {
        clearTimeout(stall);
        stall = setTimeout(function () { abort("no data for " + stallMs / 1000 + " s"); }, stallMs);
        entry.timers.push(stall);
    }
    function send() {
        if (http.running[id] !== entry) return;
        if (url.slice(0, 8).toLowerCase() !== "https://") { done(false, 0, null, "only https addresses are sent"); return; }
        if (timeoutMs > 0) entry.timers.push(setTimeout(function () { abort("the request timed out"); }, timeoutMs));
        watch();
        var init = { method: method, headers: headers, body: payload, signal: entry.controller.signal,
                     cache: "no-store", credentials: "omit", redirect: "manual", mode: "cors" };
        fetch(url, init).then(function (response) {
            if (response.type === "opaqueredirect") { done(false, 0, null, "the reply is a redirect (not followed)"); return; }
            if (!response.body) { done(true, response.status, null, ""); return; }
            var reader = response.body.getReader(), parts = [], total = 0;
            function next() {
                return reader.read().then(function (r) {
                    if (r.done) {
                        var all = new Uint8Array(total), at = 0;
                        parts.forEach(function (p) { all.set(p, at); at += p.length; });
                        done(true, response.status, all, "");
                        return;
                    }
                    total += r.value.length;
                    if (total > maxBytes) { abort("the reply is too long"); return reader.cancel(); }
                    parts.push(r.value);
                    watch();
                    return next();
                });
            }
            watch();
            return next();
        }).catch(function (e) {
            // The browser says no more about a refused certificate, a cross-origin refusal or a
            // closed port than that the fetch failed.
            done(false, 0, null, entry.why || ("the request failed: " + ((e && e.message) || e)));
        });
    }
    if (delayMs > 0) entry.timers.push(setTimeout(send, delayMs)); else setTimeout(send, 0);
});

// Forgets every request on the page; none of them reports back.
EM_JS(void, flasko_web_http_abort_all, (), {
    var http = Module.flaskoHttp;
    if (!http) return;
    var running = http.running;
    http.running = {};
    Object.keys(running).forEach(function (id) {
        running[id].timers.forEach(clearTimeout);
        running[id].controller.abort();
    });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void flasko_web_http_done(int id, int completed, int status, const char* body,
                                                          int length, const char* error) {
    flasko::ClientState& s = flasko::WebHttpState();
    auto it = s.pending.find(id);
    if (it == s.pending.end()) return;
    flasko::HttpClient::Callback onDone = std::move(it->second);
    s.pending.erase(it);
    flasko::HttpResponse response;
    response.completed = completed != 0;
    response.status = status;
    if (response.completed && length > 0) response.body.assign(body, static_cast<size_t>(length));
    if (!response.completed) response.error = error ? error : "the request failed";
    if (!onDone) return;
    try {
        onDone(std::move(response));
    } catch (const std::exception& e) {
        flasko::Log::Error(std::string("a reply's handler failed: ") + e.what());
    }
}

namespace flasko {

void HttpClient::Send(HttpRequest request, Callback onDone) {
    ClientState& s = WebHttpState();
    if (s.closed) return;
    const int id = s.next++;
    s.pending.emplace(id, std::move(onDone));
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : request.headers)
        headers.push_back({name, value});
    const std::string headersText = headers.dump();
    flasko_web_http_start(id, request.method.c_str(), request.url.c_str(), headersText.c_str(),
                          request.body.data(), static_cast<int>(request.body.size()),
                          std::max(0.0, request.timeoutSeconds) * 1000,
                          std::max(0.0, request.startAfterSeconds) * 1000, kStallSeconds * 1000,
                          static_cast<double>(kMaxReplyBytes));
}

// The browser trusts what it trusts: a page cannot add a CA. The file is still checked, so a
// profile's network.json reads the same in both builds.
bool HttpClient::SetExtraCaFile(const std::filesystem::path& pemFile) {
    if (!pemFile.empty()) {
        std::ifstream in(pemFile, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (text.find("-----BEGIN CERTIFICATE-----") == std::string::npos) return false;
        Log::Write("the page leaves the server's certificate to the browser's trust: " + pemFile.string());
    }
    WebHttpState().extraCaFile = pemFile;
    return true;
}

const std::filesystem::path& HttpClient::ExtraCaFile() {
    return WebHttpState().extraCaFile;
}

void HttpClient::Shutdown(double) {
    ClientState& s = WebHttpState();
    s.closed = true;
    s.pending.clear();
    flasko_web_http_abort_all();
}

void HttpClient::Reopen() {
    WebHttpState().closed = false;
}

size_t HttpClient::InFlight() {
    return WebHttpState().pending.size();
}

}  // namespace flasko
