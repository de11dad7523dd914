/*
 * Parses the command line and runs one command, giving its exit code: 0 for success, 2 for any
 * failure. Parse sorts the words into options and positionals, RunServerCli picks the command from
 * the first positional, and the command checks its own values. The administrative commands open
 * the store briefly through Open and work on it directly, without a running server. Serve merges
 * settings, then builds TLS files, store and router in that order and blocks until a signal
 * arrives.
 */
#include "ServerCli.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "Crypto.h"
#include "OpenStore.h"
#include "Router.h"
#include "ServerSettings.h"
#include "engine/JsonInput.h"

namespace flasko::server {

namespace {

constexpr const char* kUsage =
    "usage: flasko-server COMMAND [options]\n"
    "  serve --data DIR [--port N] [--db postgresql://...] [--bind ADDR] [--host-name NAME]\n"
    "        [--threads N] [--db-connections N] [--origins A,B] [--test-routes] [--quiet]\n"
    "                          serve HTTPS until SIGTERM or SIGINT (port 0: a free one)\n"
    "  config set KEY VALUE    set a remote-config value\n"
    "  config unset KEY        remove a remote-config value\n"
    "  config list             print the remote-config values as JSON\n"
    "  push --type Daily|Upgrade [--params TEXT] [--notification TEXT]\n"
    "                          queue a data message for every game\n"
    "  feedback list [--limit N]     print received feedback, newest first, one JSON per line\n"
    "  attribution list [--limit N]  print received attribution reports likewise\n"
    "Every command takes --data DIR (SQLite in DIR) or --db postgresql://... .\n"
    "Settings beside the options: DIR/server.json and FLASKO_FEEDBACK_SALT (see README).\n";

// An absent option differs from an empty one: --origins with an empty value clears the allowed
// origins, while leaving it out keeps those from the settings.
struct Arguments {
    std::vector<std::string> positional;
    std::optional<std::string> data, db, port, bind, hostName, threads, dbConnections, origins, type, params,
        notification, limit;
    bool testRoutes = false, quiet = false, help = false;
    std::string error;
};

// Options and positionals may be mixed in any order, and a repeated option keeps its last value.
// Parsing stops at the first error. Options a command does not use are accepted and ignored.
Arguments Parse(const std::vector<std::string>& args) {
    Arguments a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word whatever it looks like, so "--params --x" stores "--x". Advancing i
        // keeps the loop from reading that word again as an option.
        auto value = [&](std::optional<std::string>& into) {
            if (i + 1 >= args.size()) {
                a.error = arg + " needs a value";
                return;
            }
            into = args[++i];
        };
        if (arg == "--data")
            value(a.data);
        else if (arg == "--db")
            value(a.db);
        else if (arg == "--port")
            value(a.port);
        else if (arg == "--bind")
            value(a.bind);
        else if (arg == "--host-name")
            value(a.hostName);
        else if (arg == "--threads")
            value(a.threads);
        else if (arg == "--db-connections")
            value(a.dbConnections);
        else if (arg == "--origins")
            value(a.origins);
        else if (arg == "--type")
            value(a.type);
        else if (arg == "--params")
            value(a.params);
        else if (arg == "--notification")
            value(a.notification);
        else if (arg == "--limit")
            value(a.limit);
        else if (arg == "--test-routes")
            a.testRoutes = true;
        else if (arg == "--quiet")
            a.quiet = true;
        else if (arg == "--help" || arg == "-h")
            a.help = true;
        else if (arg.rfind("--", 0) == 0)
            a.error = "unknown option '" + arg + "'";
        else
            a.positional.push_back(arg);
        if (!a.error.empty()) break;
    }
    return a;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "flasko-server: %s\n", message.c_str());
    return 2;
}

// Accepts plain digits only, so "-1" and "+5" are refused. The nine-digit cap keeps stoi from
// overflowing, as 999999999 fits in an int. An absent option and a bad one both give nothing, so
// callers check for presence first.
std::optional<int> Number(const std::optional<std::string>& text, int low, int high) {
    if (!text || text->empty() || text->size() > 9 ||
        text->find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int n = std::stoi(*text);
    if (n < low || n > high) return std::nullopt;
    return n;
}

// Empty pieces are dropped and spaces are kept: "a,,b," gives "a" and "b", and an empty text gives
// no parts.
std::vector<std::string> SplitComma(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// With both options given, the database address wins because OpenStore looks at it first. The
// small default pool suits commands that do one thing and exit; Serve opens its store with its own
// count instead.
std::unique_ptr<Store> Open(const Arguments& a, size_t connections = 2) {
    if (!a.data && !a.db) throw std::runtime_error("give --data DIR or --db postgresql://...");
    StoreLocation where;
    where.dataFolder = a.data ? std::filesystem::path(*a.data) : std::filesystem::path();
    where.databaseUrl = a.db.value_or("");
    where.connections = connections;
    return OpenStore(where);
}

bool ValidConfigKey(const std::string& key) {
    return !key.empty() && key.size() <= 128 &&
           key.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-") ==
               std::string::npos;
}

// Options override what LoadSettings returned. The settings object must stay alive while the
// router does, since the router refers to it.
int Serve(const Arguments& a) {
    if (!a.data) return Fail("serve needs --data DIR (certificates and settings live there)");
    ServerSettings settings = LoadSettings(*a.data);
    if (a.db) settings.databaseUrl = *a.db;
    if (a.port) {
        const auto port = Number(a.port, 0, 65535);
        if (!port) return Fail("--port takes 0..65535");
        settings.port = *port;
    }
    if (a.bind) settings.bindAddress = *a.bind;
    if (a.hostName) settings.hostName = *a.hostName;
    if (a.threads) {
        const auto n = Number(a.threads, 1, 4096);
        if (!n) return Fail("--threads takes 1..4096");
        settings.threads = *n;
    }
    if (a.dbConnections) {
        const auto n = Number(a.dbConnections, 1, 1024);
        if (!n) return Fail("--db-connections takes 1..1024");
        settings.databaseConnections = static_cast<size_t>(*n);
    }
    if (a.origins) settings.allowedOrigins = SplitComma(*a.origins);
    // These two are set from the command line on every start, whatever LoadSettings returned for
    // them.
    settings.testRoutes = a.testRoutes;
    settings.logRequests = !a.quiet;
    // Checked after the overrides, so that the values really used are the ones tested.
    CheckSettings(settings);

    // Signals are taken by one thread with sigwait, so they never interrupt a request.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit this mask, so it has to be set before the store, router and waiter can
    // start any. A thread without it could receive SIGTERM and end the whole process by the
    // default action.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed then returns an error instead of killing the
    // process.
    signal(SIGPIPE, SIG_IGN);

    const TlsFiles tls = EnsureTlsFiles(settings.dataFolder, settings.hostName);
    StoreLocation where{settings.dataFolder, settings.databaseUrl, settings.databaseConnections};
    std::unique_ptr<Store> store = OpenStore(where);
    // The random value is only an offer for the store to keep. The key used is the one the call
    // returns, which lets processes on the same database accept each other's tokens.
    const std::string identityKey = store->SettingOrInsert("identity_key", RandomHex(32));
    Router router(*store, settings, tls, identityKey);
    // Binding comes before the printout so that port 0 can be shown as the real port.
    const int port = router.Bind();
    if (port <= 0)
        return Fail("cannot listen on " + settings.bindAddress + ":" + std::to_string(settings.port));

    const std::string shownHost = settings.bindAddress == "0.0.0.0" || settings.bindAddress.empty()
                                      ? "127.0.0.1"
                                      : settings.bindAddress;
    std::printf("listening on https://%s:%d/\n", shownHost.c_str(), port);
    std::printf("ca: %s\n", std::filesystem::absolute(tls.caCertificate).c_str());
    std::printf("database: %s\n",
                settings.databaseUrl.empty()
                    ? (std::filesystem::absolute(settings.dataFolder) / "flasko-server.db").c_str()
                    : RedactedUrl(settings.databaseUrl).c_str());
    // Output to a pipe or file is buffered in full, so without the flush a program waiting for the
    // "listening" line would not see it while the server runs.
    std::fflush(stdout);

    // Blocks in sigwait until one of the two signals arrives, then makes Run return on the main
    // thread.
    std::thread waiter([&router, signals] {
        int received = 0;
        sigwait(&signals, &received);
        router.Stop();
    });
    const bool served = router.Run();
    pthread_kill(waiter.native_handle(), SIGTERM);  // wakes the waiter when the server stopped by itself
    // The waiter refers to router, so it must finish before router is destroyed. Destroying an
    // unjoined std::thread would also terminate the process.
    waiter.join();
    return served ? 0 : Fail("the server stopped unexpectedly");
}

// positional[0] is the word "config" itself, so "config set KEY VALUE" counts as 4 and "config
// unset KEY" as 3.
int Config(const Arguments& a) {
    const auto& p = a.positional;
    if (p.size() < 2) return Fail("config needs set, unset or list");
    if (p[1] == "set") {
        if (p.size() != 4) return Fail("config set takes KEY VALUE");
        if (!ValidConfigKey(p[2]))
            return Fail("the key '" + p[2] + "' must be 1-128 letters, digits, '_', '.' or '-'");
        if (p[3].size() > 65536) return Fail("the value is longer than 64 KiB");
        // The temporary store closes at the end of this statement, before success is reported.
        Open(a)->SetConfigValue(p[2], p[3]);
        std::printf("%s set\n", p[2].c_str());
        return 0;
    }
    if (p[1] == "unset") {
        if (p.size() != 3) return Fail("config unset takes KEY");
        if (!Open(a)->RemoveConfigValue(p[2])) return Fail("no value is set for '" + p[2] + "'");
        std::printf("%s removed\n", p[2].c_str());
        return 0;
    }
    if (p[1] == "list") {
        // Started as an object so that an empty configuration prints {} and not null.
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        for (const auto& [key, value] : Open(a)->ConfigValues())
            values[key] = value;
        std::printf("%s\n", values.dump(2).c_str());
        return 0;
    }
    return Fail("config needs set, unset or list, not '" + p[1] + "'");
}

// The type must match exactly, including case. Missing texts become empty strings, and both limits
// count bytes, not characters.
int Push(const Arguments& a) {
    if (a.positional.size() != 1) return Fail("push takes only options");
    if (!a.type || (*a.type != "Daily" && *a.type != "Upgrade"))
        return Fail("push needs --type Daily or --type Upgrade");
    DataMessage message;
    message.type = *a.type;
    message.params = a.params.value_or("");
    message.notification = a.notification.value_or("");
    if (message.params.size() > 4096 || message.notification.size() > 4096)
        return Fail("--params and --notification take at most 4096 bytes");
    Open(a)->AddMessage(message);
    std::printf("message %lld queued\n", static_cast<long long>(message.id));
    return 0;
}

// Serves both listing commands; RunServerCli calls it only when p[0] is "feedback" or
// "attribution".
int List(const Arguments& a) {
    const auto& p = a.positional;
    if (p.size() != 2 || p[1] != "list") return Fail(p[0] + " takes list");
    // No --limit means 100. A limit that is given but bad, such as 0, is an error and does not
    // fall back to the default.
    const auto limit = a.limit ? Number(a.limit, 1, 100000) : std::optional<int>(100);
    if (!limit) return Fail("--limit takes 1..100000");
    std::unique_ptr<Store> store = Open(a);
    if (p[0] == "feedback") {
        for (const FeedbackRecord& f : store->Feedback(*limit)) {
            nlohmann::ordered_json line = {{"id", f.id}, {"received_at", f.receivedAt}, {"time", f.time}};
            // The stored body is parsed again so that it appears as nested JSON and not as a
            // quoted string; the ordered type keeps its keys in their original order.
            line["body"] = ParseJsonInput<nlohmann::ordered_json>(f.body);
            // An indent of -1 keeps each record on one line. The replace handler turns invalid
            // UTF-8 into the replacement character, where the default would throw and end the
            // listing.
            std::printf("%s\n",
                        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
        }
    } else {
        for (const AttributionRecord& r : store->Attributions(*limit)) {
            nlohmann::ordered_json line = {{"id", r.id},
                                           {"received_at", r.receivedAt},
                                           {"packagename", r.packageName},
                                           {"referrer", r.referrer}};
            // The same one-line form as for feedback.
            std::printf("%s\n",
                        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
        }
    }
    return 0;
}

}  // namespace

// Help is checked before errors, so "--help --bogus" prints the usage and gives 0, whereas
// "--bogus --help" fails because Parse stops at the first word. No arguments at all prints the
// usage to stderr and gives 2.
int RunServerCli(const std::vector<std::string>& args) {
    const Arguments a = Parse(args);
    if (a.help || args.empty()) {
        std::fputs(kUsage, a.help ? stdout : stderr);
        return a.help ? 0 : 2;
    }
    if (!a.error.empty()) return Fail(a.error + " (see --help)");
    if (a.positional.empty()) return Fail("no command given (see --help)");
    // Commands let exceptions from settings, certificates or the store rise to here, where they
    // become one message and exit code 2.
    try {
        const std::string& command = a.positional[0];
        if (command == "serve") return a.positional.size() == 1 ? Serve(a) : Fail("serve takes only options");
        if (command == "config") return Config(a);
        if (command == "push") return Push(a);
        if (command == "feedback" || command == "attribution") return List(a);
        return Fail("unknown command '" + command + "' (see --help)");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

}  // namespace flasko::server
