/*
 * Runs HTTPS transfers on one detached worker thread that drives a curl multi handle. Send queues
 * a Transfer and wakes the worker, which starts it when due, collects the reply and calls the
 * callback on its own thread. The process-wide state holds the current worker and the extra
 * certificates; the worker's own mutex guards its queues and flags. Where both mutexes are held,
 * the state's is taken first. Shutdown detaches the worker from the state and asks it to stop;
 * after Reopen, the next Send starts a new one.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_map>

namespace flasko {

namespace {

using Clock = std::chrono::steady_clock;

// Owns one reference to each certificate. The list is shared between the client state and the
// transfers, so replacing the extra CA file does not free certificates a running transfer still
// uses.
struct CertificateList {
    std::vector<X509*> certificates;
    ~CertificateList() {
        for (X509* c : certificates)
            X509_free(c);
    }
};

// One request from Send to its callback. Curl keeps raw pointers into this object (the write
// target, the error buffer, the POST body), so it stays on the heap at one address until Release
// has cleaned up the easy handle.
struct Transfer {
    HttpRequest request;
    HttpClient::Callback onDone;
    Clock::time_point due;
    std::shared_ptr<CertificateList> extraCa;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = "";
    bool tooLong = false;
};

// The mutex guards the queues, the flags and inFlight. The multi handle is driven by the worker
// thread alone; other threads only call curl_multi_wakeup on it, which curl allows from any
// thread.
struct Worker {
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<std::unique_ptr<Transfer>> waiting;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
    CURLM* multi = nullptr;
    bool stop = false;
    bool done = false;
    size_t inFlight = 0;
};

struct ClientState {
    std::mutex mutex;
    std::shared_ptr<Worker> worker;
    std::filesystem::path extraCaFile;
    std::shared_ptr<CertificateList> extraCa;
    bool closed = false;  // after Shutdown, until Reopen
};

ClientState& State() {
    static ClientState* state = new ClientState;  // outlives a worker left behind at exit
    return *state;
}

// Returning less than curl handed over makes the transfer fail with a write error; tooLong lets
// Finish give the real reason. A body of exactly kMaxReplyBytes still passes.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->response.body.size() + n > HttpClient::kMaxReplyBytes) {
        t->tooLong = true;
        return 0;  // aborts the transfer
    }
    t->response.body.append(data, n);
    return n;
}

// Curl calls this once its own CA setup is in the context, so these certificates add to the
// system's. The store takes its own reference to each, and the list keeps its own.
CURLcode AddExtraCa(CURL*, void* sslContext, void* user) {
    auto* list = static_cast<CertificateList*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    for (X509* c : list->certificates)
        X509_STORE_add_cert(store, c);
    return CURLE_OK;
}

void Prepare(Transfer& t) {
    CURL* e = curl_easy_init();
    t.easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    // Keeps curl from using signals for timeouts, which would be unsafe in a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);  // the extra CA may change between requests
    if (t.extraCa) {
        curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, AddExtraCa);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, t.extraCa.get());
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(HttpClient::kConnectTimeoutSeconds * 1000));
    // Below 1 byte per second for kStallSeconds, curl gives up, so a slow but moving reply may
    // take as long as it needs unless the request sets its own timeout.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(HttpClient::kStallSeconds));
    if (t.request.timeoutSeconds > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.request.timeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    // No Accept header unless the caller gives one.
    bool hasAccept = false;
    for (const auto& [name, value] : t.request.headers) {
        // Curl takes "Name:" without a value as an order to remove the header; "Name;" is its form
        // for sending one with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headers = curl_slist_append(t.headers, line.c_str());
        if (curl_strequal(name.c_str(), "Accept")) hasAccept = true;
    }
    if (!hasAccept) t.headers = curl_slist_append(t.headers, "Accept:");
    // Removes curl's own Expect header, so a larger POST does not wait for a 100 Continue before
    // sending its body.
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    if (t.request.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // Curl does not copy these bytes; they stay valid because the Transfer owns the body. The
        // explicit size lets the body contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
    } else if (t.request.method != "GET") {
        // Changes only the verb, so DELETE goes out without the request's body.
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.request.method.c_str());
    }
}

// An HTTP error such as 404 is still a completed reply with its status. A failed transfer drops
// any partial body and reports the most specific reason known: the size limit, curl's detailed
// text, or the general text for the code.
void Finish(Transfer& t, CURLcode code) {
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.response.completed = true;
        t.response.status = static_cast<int>(status);
    } else {
        t.response.body.clear();
        t.response.error = t.tooLong        ? "the reply is too long"
                           : t.errorText[0] ? std::string(t.errorText)
                                            : std::string(curl_easy_strerror(code));
    }
}

// The easy handle goes first because it still refers to the header list. It must already be out of
// the multi handle.
void Release(Transfer& t) {
    if (t.easy) curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headers);
    t.easy = nullptr;
    t.headers = nullptr;
}

// Each round starts due requests, lets curl work, hands out finished replies and then sleeps until
// something can happen. Taking the shared pointer by value keeps the Worker alive even after
// Shutdown has stopped waiting for it.
void RunTransfers(std::shared_ptr<Worker> w) {
    std::vector<std::unique_ptr<Transfer>> completed;
    for (;;) {
        {
            std::lock_guard lock(w->mutex);
            if (w->stop) break;
            const Clock::time_point now = Clock::now();
            for (auto it = w->waiting.begin(); it != w->waiting.end();) {
                if ((*it)->due > now) {
                    ++it;
                    continue;
                }
                std::unique_ptr<Transfer> t = std::move(*it);
                it = w->waiting.erase(it);
                Prepare(*t);
                curl_multi_add_handle(w->multi, t->easy);
                w->running.emplace(t->easy, std::move(t));
            }
        }
        int active = 0;
        curl_multi_perform(w->multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(w->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Both values are copied out first, since removing the handle invalidates msg.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            curl_multi_remove_handle(w->multi, easy);
            std::lock_guard lock(w->mutex);
            auto found = w->running.find(easy);
            if (found == w->running.end()) continue;
            Finish(*found->second, code);
            completed.push_back(std::move(found->second));
            w->running.erase(found);
        }
        // Callbacks run without the lock, so they may call Send or InFlight. The count drops only
        // afterwards, so a retry sent from a callback is counted before its predecessor leaves.
        for (auto& t : completed) {
            Release(*t);
            if (t->onDone) t->onDone(std::move(t->response));
            std::lock_guard lock(w->mutex);
            --w->inFlight;
        }
        completed.clear();
        // Sleeps at most a second, less if a request falls due sooner: 250 ms ahead gives 250, an
        // overdue one gives 0. Socket activity or a wakeup ends the sleep early.
        int waitMs = 1000;
        {
            std::lock_guard lock(w->mutex);
            if (w->stop) break;
            const Clock::time_point now = Clock::now();
            for (const auto& t : w->waiting) {
                const auto until =
                    std::chrono::duration_cast<std::chrono::milliseconds>(t->due - now).count();
                waitMs = std::min<int>(waitMs, static_cast<int>(std::max<long long>(0, until)));
            }
        }
        curl_multi_poll(w->multi, nullptr, 0, waitMs, nullptr);
    }
    // The lock is held to the end, so Shutdown sees done only after the cleanup. Easy handles must
    // leave the multi handle before it is destroyed; their callbacks are not called.
    std::lock_guard lock(w->mutex);
    for (auto& [easy, t] : w->running) {
        curl_multi_remove_handle(w->multi, easy);
        Release(*t);
    }
    w->running.clear();
    w->waiting.clear();
    w->inFlight = 0;
    curl_multi_cleanup(w->multi);
    w->multi = nullptr;
    w->done = true;
    w->finished.notify_all();
}

// Call with the state's mutex held, or two threads could each start a worker. Curl's global setup
// runs once, however many workers follow one another.
std::shared_ptr<Worker> StartedWorker(ClientState& s) {
    if (s.worker) return s.worker;
    static std::once_flag global;
    std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto w = std::make_shared<Worker>();
    w->multi = curl_multi_init();
    std::thread(RunTransfers, w).detach();
    s.worker = w;
    return w;
}

std::shared_ptr<CertificateList> ReadCertificates(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string pem = text.str();
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return nullptr;
    auto list = std::make_shared<CertificateList>();
    // The first failed read ends the loop, which is also how the end of the file shows;
    // certificates read before it are kept.
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr))
        list->certificates.push_back(cert);
    BIO_free(bio);
    if (list->certificates.empty()) return nullptr;
    return list;
}

}  // namespace

void HttpClient::Send(HttpRequest request, Callback onDone) {
    ClientState& s = State();
    // Held through the wakeup below: Shutdown needs this mutex to take the worker away, so the
    // multi handle cannot be destroyed in between.
    std::lock_guard stateLock(s.mutex);
    if (s.closed) return;  // the game is quitting: a retry scheduled now is dropped
    std::shared_ptr<Worker> w = StartedWorker(s);
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->onDone = std::move(onDone);
    // The transfer keeps the certificates current at this moment; a later SetExtraCaFile affects
    // only later requests.
    t->extraCa = s.extraCa;
    t->due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(std::max(0.0, t->request.startAfterSeconds)));
    {
        std::lock_guard lock(w->mutex);
        w->waiting.push_back(std::move(t));
        ++w->inFlight;
    }
    curl_multi_wakeup(w->multi);
}

bool HttpClient::SetExtraCaFile(const std::filesystem::path& pemFile) {
    std::shared_ptr<CertificateList> list;
    if (!pemFile.empty()) {
        // The file is read before the mutex is taken, so slow disk access does not block Send, and
        // a failure leaves the old settings in place.
        list = ReadCertificates(pemFile);
        if (!list) return false;
    }
    ClientState& s = State();
    std::lock_guard lock(s.mutex);
    s.extraCaFile = pemFile;
    s.extraCa = std::move(list);
    return true;
}

const std::filesystem::path& HttpClient::ExtraCaFile() {
    return State().extraCaFile;
}

void HttpClient::Shutdown(double maxSeconds) {
    ClientState& s = State();
    std::shared_ptr<Worker> w;
    {
        std::lock_guard lock(s.mutex);
        s.closed = true;
        // Taking the worker out of the state means a Send after Reopen starts a fresh one, even if
        // this one is still winding down.
        w = std::move(s.worker);
    }
    if (!w) return;
    std::unique_lock lock(w->mutex);
    w->stop = true;
    // The worker needs this lock to destroy the multi handle, so the handle still exists here.
    // wait_for then releases the lock so the worker can finish.
    curl_multi_wakeup(w->multi);
    w->finished.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&w] { return w->done; });
}

void HttpClient::Reopen() {
    ClientState& s = State();
    std::lock_guard lock(s.mutex);
    s.closed = false;
}

size_t HttpClient::InFlight() {
    ClientState& s = State();
    std::lock_guard stateLock(s.mutex);
    if (!s.worker) return 0;
    std::lock_guard lock(s.worker->mutex);
    return s.worker->inFlight;
}

}  // namespace flasko
