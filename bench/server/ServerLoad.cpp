// Drives a running flasko-server with many concurrent keep-alive clients over loopback for a
// fixed time, with the game's mix of requests, and reports requests per second, p50/p99 latency
// and errors. Every request loop is bounded by the duration; only the given loopback address is
// contacted.
//   server_load --url https://127.0.0.1:PORT/ --ca CA.crt [--clients 200] [--seconds 30] [--label X]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "Crypto.h"

namespace {

using Clock = std::chrono::steady_clock;
// Measures a server under a fixed mix of requests. The main thread creates the identities, then
// starts one thread per client with a common start and deadline. Each thread registers, binds and
// sleeps until the start, then sends one request after another and keeps its results to itself. It
// adds them to the shared totals under the mutex once, at the end. After joining all threads the
// main thread sorts the latencies and prints the summary, and the exit code is 0 only when there
// were no errors.
constexpr const char* kSalt = "Fk7mQ2xR9vL4nT8w";
constexpr const char* kForm = "application/x-www-form-urlencoded";

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string ca;
    int clients = 200;
    int seconds = 30;
    std::string label = "server";
};

struct Totals {
    std::mutex mutex;
    std::vector<double> latencies;  // milliseconds
    long errors = 0;
    std::vector<std::string> samples;  // the first few errors
};

// Each caller gets a client of its own, so threads share no connection. The server certificate
// must verify against the given CA file. The timeouts keep a stalled server from holding a thread
// for good, though a request begun just before the deadline may finish after it.
std::unique_ptr<httplib::SSLClient> Connect(const Options& o) {
    auto c = std::make_unique<httplib::SSLClient>(o.host, o.port);
    c->set_ca_cert_path(o.ca.c_str());
    c->enable_server_certificate_verification(true);
    c->set_keep_alive(true);
    c->set_connection_timeout(10, 0);
    c->set_read_timeout(30, 0);
    c->set_write_timeout(30, 0);
    return c;
}

std::string Escape(const std::string& s) {
    std::string out;
    // The unsigned type matters: isalnum needs a non-negative value, and a byte above 127 must
    // print as two hex digits to fit the buffer of four (percent sign, two digits, terminator). A
    // space becomes %20.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string Feedback(long serial) {
    // The time is read once because the body carries it twice, as a plain field and inside the
    // signature, which is the MD5 of its decimal digits followed by the salt. Two readings could
    // fall in different seconds and disagree.
    const long long now = static_cast<long long>(std::time(nullptr));
    nlohmann::ordered_json body = {
        {"option", {{{"title", "1"}, {"answer", {"Levels"}}}}},
        {"content", {{{"title", "1"}, {"answer", {"load " + std::to_string(serial)}}}}},
        {"email", ""},
        {"time", now},
        {"signature", flasko::server::Md5Hex(std::to_string(now) + kSalt)}};
    return body.dump();
}

// One client: a session bound to one of the shared identities, then the mix until the deadline.
void RunClient(const Options& o, int index,
               const std::vector<std::pair<std::string, std::string>>& identities, Clock::time_point start,
               Clock::time_point deadline, Totals& totals, std::atomic<long>& serial) {
    auto client = Connect(o);
    std::vector<double> latencies;
    // Room for 100000 results up front, so the vector does not regrow in the middle of the
    // measurement below that number.
    latencies.reserve(100000);
    long errors = 0;
    std::vector<std::string> samples;
    // The request is an argument of the call, so it has already finished when the clock is read
    // here. Failed requests count in the latencies too. A result without a response is a transport
    // error, and its text comes from the client library instead of a status and body.
    auto record = [&](const httplib::Result& r, Clock::time_point t0, const char* what) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        latencies.push_back(ms);
        if (!r || r->status < 200 || r->status > 299) {
            ++errors;
            if (samples.size() < 3)
                samples.push_back(
                    std::string(what) + ": " +
                    (r ? std::to_string(r->status) + " " + r->body : httplib::to_string(r.error())));
        }
    };

    const httplib::Headers clientHeader{{"X-CLIENT", "android/1.0.0"}};
    auto registered =
        client->Post("/api/user/register", clientHeader, "package_name=com.briovelmo.flasko", kForm);
    std::string token;
    // If registration fails the token stays empty, and the client goes on to the bind, whose
    // result decides whether it takes part.
    if (registered && registered->status == 200) token = nlohmann::json::parse(registered->body)["token"];
    // Clients take identities in turn: with 200 clients and 20 identities, clients 0, 20, 40 and
    // so on up to 180 share the first, ten clients to each.
    const auto& [uid, identityToken] = identities[static_cast<size_t>(index) % identities.size()];
    const httplib::Headers both{{"X-CLIENT", "android/1.0.0"}, {"X-SNB-SESSION-TOKEN", token}};
    auto bound = client->Post("/api/user/bindFacebook", both,
                              "uid=" + Escape(uid) + "&name=test&avatar=test&accessToken=" + token +
                                  "&identityToken=" + Escape(identityToken),
                              kForm);
    // A client that cannot bind leaves before the measured phase. It adds one error and no
    // latency, which is enough to make the exit code 1.
    if (!bound || bound->status != 200) {
        std::lock_guard lock(totals.mutex);
        ++totals.errors;
        totals.samples.push_back("setup failed for client " + std::to_string(index));
        return;
    }
    // Returns at once if the start has passed, so a client with a slow setup joins late and still
    // stops at the common deadline.
    std::this_thread::sleep_until(start);

    // A JSON object that differs between clients only in HighestLevel. It is built and escaped
    // once, outside the loop, so that work is not part of any latency.
    const std::string copy = R"({"VersionCode":0,"SyncDataLevelData":{"HighestLevel":)" +
                             std::to_string(index) +
                             R"(,"NowLevel":3,"AddTubeHistory":[1,0,1]},"SyncDataItemData":{"CoinCnt":450}})";
    const std::string upload = "data=" + Escape(copy);
    // Starting at the client's index puts the clients at different points of the mix: client 0
    // begins with accountData, client 13 with force. The deadline is checked only between
    // requests.
    for (unsigned step = static_cast<unsigned>(index); Clock::now() < deadline; ++step) {
        const auto t0 = Clock::now();
        // Twenty steps make one round: 6 accountData, 4 remoteconfig, 3 messages, 3 force, 2
        // feedback, 1 register and 1 health, that is 30, 20, 15, 15, 10, 5 and 5 percent.
        switch (step % 20) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                record(client->Get("/api/accountData", both), t0, "accountData");
                break;
            case 6:
            case 7:
            case 8:
            case 9:
                record(client->Get("/api/v1/remoteconfig"), t0, "remoteconfig");
                break;
            case 10:
            case 11:
            case 12:
                record(client->Get("/api/v1/messages?after=0"), t0, "messages");
                break;
            case 13:
            case 14:
            case 15:
                record(client->Post("/api/accountData/force", both, upload, kForm), t0, "force");
                break;
            case 16:
            case 17:
                // The counter is shared by all threads and atomic, so no two feedback texts in a
                // run are the same.
                record(client->Post("/api/v2/feedbackinsert", Feedback(serial++), "application/json"), t0,
                       "feedback");
                break;
            case 18:
                // The new token is ignored; the client keeps using the session it bound during
                // setup.
                record(client->Post("/api/user/register", clientHeader, "package_name=com.briovelmo.flasko",
                                    kForm),
                       t0, "register");
                break;
            default:
                record(client->Get("/health"), t0, "health");
                break;
        }
    }
    std::lock_guard lock(totals.mutex);
    totals.latencies.insert(totals.latencies.end(), latencies.begin(), latencies.end());
    totals.errors += errors;
    for (auto& s : samples)
        if (totals.samples.size() < 10) totals.samples.push_back(std::move(s));
}

// The input must be in ascending order. The index is p times the size, rounded down: for 1000
// values p50 reads index 500, and for 10 values p99 reads 9. The minimum keeps p = 1 inside the
// vector, and an empty vector gives 0.
double Percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
    return sorted[i];
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string url;
    // Arguments are read as key and value pairs. A last key without a value is skipped, and so is
    // an unknown key with its value. Clients are clamped to 1..2000 and seconds to 1..600.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--url")
            url = value;
        else if (key == "--ca")
            o.ca = value;
        else if (key == "--clients")
            o.clients = std::max(1, std::min(2000, std::stoi(value)));
        else if (key == "--seconds")
            o.seconds = std::max(1, std::min(600, std::stoi(value)));
        else if (key == "--label")
            o.label = value;
    }
    // Loopback only: this tool sends load, so it refuses any other address.
    const std::string prefix = "https://127.0.0.1:";
    // With position 0, rfind can match only at the start, so this is a prefix test and the address
    // cannot merely appear later in the URL.
    if (url.rfind(prefix, 0) != 0 || o.ca.empty()) {
        std::fprintf(
            stderr,
            "usage: server_load --url https://127.0.0.1:PORT/ --ca CA.crt [--clients N] [--seconds S]\n");
        return 2;
    }
    // stoi stops at the first character that is not a digit, so "8443/" gives 8443.
    o.port = std::stoi(url.substr(prefix.size()));

    // Twenty identities, each shared by a tenth of the clients (several devices on one account).
    std::vector<std::pair<std::string, std::string>> identities;
    {
        auto setup = Connect(o);
        // The time in each address gives a new run new accounts, and the index tells the twenty
        // apart.
        const long long stamp = static_cast<long long>(std::time(nullptr));
        for (int i = 0; i < 20; ++i) {
            const std::string form = "email=load" + std::to_string(stamp) + "-" + std::to_string(i) +
                                     "%40example.com&password=load-password&provider=facebook";
            auto r = setup->Post("/api/identity/create", form, kForm);
            if (!r || r->status != 200) {
                std::fprintf(stderr, "server_load: cannot make identities (%s)\n",
                             r ? r->body.c_str() : httplib::to_string(r.error()).c_str());
                return 1;
            }
            auto j = nlohmann::json::parse(r->body);
            // The order matters: RunClient unpacks the pair as user id, then identity token.
            identities.emplace_back(j["provider_user_id"], j["identity_token"]);
        }
    }

    Totals totals;
    std::atomic<long> serial{0};
    const auto start = Clock::now() + std::chrono::seconds(5);  // every client connected and bound first
    const auto deadline = start + std::chrono::seconds(o.seconds);
    std::vector<std::thread> threads;
    // std::thread copies its arguments, so the shared objects go in through reference wrappers.
    // They live in main and outlast the threads because of the join below.
    for (int i = 0; i < o.clients; ++i)
        threads.emplace_back(RunClient, std::cref(o), i, std::cref(identities), start, deadline,
                             std::ref(totals), std::ref(serial));
    for (auto& t : threads)
        t.join();
    // Counted from the common start, so the setup time is left out, while requests still running
    // at the deadline are included in both the time and the request count.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::sort(totals.latencies.begin(), totals.latencies.end());
    std::printf(
        "%s: %d clients, %.1f s, %zu requests, %.0f requests/s, p50 %.2f ms, p99 %.2f ms, errors %ld\n",
        o.label.c_str(), o.clients, elapsed, totals.latencies.size(),
        static_cast<double>(totals.latencies.size()) / elapsed, Percentile(totals.latencies, 0.50),
        Percentile(totals.latencies, 0.99), totals.errors);
    for (const auto& s : totals.samples)
        std::printf("  error: %s\n", s.c_str());
    return totals.errors == 0 ? 0 : 1;
}
