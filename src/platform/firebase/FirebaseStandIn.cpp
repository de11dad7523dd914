/*
 * Answers remote config, messaging and id requests from files in the profile folder, or takes
 * config and messages from a server when serverRoot is set. Answers run on one worker thread, and
 * HTTP replies are posted to it as well, so the messaging state needs no lock; the config maps are
 * also used on the caller's thread and share a mutex. Fetched config becomes visible only through
 * ActivateRemoteConfig. Messaging loads a saved cursor, then polls, delivers newer messages, saves
 * the cursor and schedules the next poll. Events are logged directly on the caller's thread.
 */
#include "platform/firebase/FirebaseStandIn.h"

#include <chrono>
#include <fstream>
#include <iterator>

#include "engine/HttpClient.h"
#include "engine/JsonInput.h"
#include "engine/Log.h"
#include "engine/ProfileFolder.h"
#include "platform/StandInWorker.h"

namespace flasko {

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using Values = std::map<std::string, std::string, std::less<>>;

constexpr int kServerMessagePage = 100;  // the server's page: a full one means more are waiting
constexpr double kRequestSeconds = 20;
// Names the profile's inbox in the saved cursor, where a server's cursor holds its root address.
constexpr const char* kLocalSource = "profile";

// Firebase keeps every value as text; texts stay as they are, anything else is its JSON.
std::optional<Values> ReadValues(const Json& object) {
    if (!object.is_object()) return std::nullopt;
    Values values;
    for (const auto& [key, value] : object.items()) {
        // A null is left out, so in remote config its key falls back to the default.
        if (value.is_null()) continue;
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return values;
}

// The file's text, or nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The inner block closes the temporary file before it is renamed over the old one; a rename error
// is kept in ec and not thrown.
void WriteJsonFile(const std::filesystem::path& file, const Json& json) {
    std::error_code ec;
    ProfileFolder::CreatePrivate(file.parent_path());
    const auto temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ProfileFolder::MakePrivate(temp);
        out << json.dump() << '\n';
        if (!out) return;
    }
    std::filesystem::rename(temp, file, ec);
}

// One message as the server sends it; nothing (and a warning) for one the game cannot read.
std::optional<FirebaseMessage> ReadMessage(const Json& item, int64_t id, const std::string& from) {
    if (!item.is_object()) return std::nullopt;
    FirebaseMessage message;
    message.From = from;
    message.MessageId = std::to_string(id);
    if (const auto data = item.find("data"); data != item.end()) {
        const auto values = ReadValues(*data);
        // Data that is present but not an object makes the whole message unreadable; missing data
        // is allowed.
        if (!values) return std::nullopt;
        // The server's order ("type", then "params") is the order Firebase delivers in.
        for (const char* first : {"type", "params"}) {
            if (const auto it = values->find(first); it != values->end()) message.Data.emplace_back(*it);
        }
        // The rest follows in key order, as Values is a sorted map: the keys b, params, a, type
        // arrive as type, params, a, b.
        for (const auto& entry : *values)
            if (entry.first != "type" && entry.first != "params") message.Data.emplace_back(entry);
    }
    // A notification object without a text body still counts as a notification, with an empty
    // body.
    if (const auto note = item.find("notification"); note != item.end() && note->is_object()) {
        const auto body = note->find("body");
        message.Notification = body != note->end() && body->is_string() ? body->get<std::string>() : "";
    }
    return message;
}

// A positive whole id, or 0.
int64_t ReadId(const Json& item) {
    if (!item.is_object()) return 0;
    const auto it = item.find("id");
    // Fractions and texts are refused too, so 1.5 and "7" both give 0.
    if (it == item.end() || !it->is_number_integer()) return 0;
    const int64_t id = it->get<int64_t>();
    return id > 0 ? id : 0;
}

}  // namespace

std::optional<FirebaseStandIn::RemoteValues> FirebaseStandIn::ParseRemoteConfig(std::string_view text) {
    return ReadValues(ParseJsonInput(text));
}

// Accepts a bare array of messages, or an object with "messages" and an optional "latest". A
// malformed "latest" rejects the whole page, while an unreadable message becomes an entry without
// content, so the caller can move its cursor past it.
std::optional<FirebaseStandIn::MessagePage> FirebaseStandIn::ParseMessages(std::string_view text,
                                                                           const std::string& from) {
    const Json json = ParseJsonInput(text);
    MessagePage page;
    const Json* list = &json;
    if (json.is_object()) {
        const auto latest = json.find("latest");
        if (latest != json.end()) {
            if (!latest->is_number_integer() || latest->get<int64_t>() < 0) return std::nullopt;
            page.latest = latest->get<int64_t>();
        }
        const auto messages = json.find("messages");
        if (messages == json.end()) return std::nullopt;
        list = &*messages;
    }
    if (!list->is_array()) return std::nullopt;
    int64_t position = 0;
    for (const Json& item : *list) {
        ++position;
        PushEntry entry;
        // An inbox's message may leave its id out; the server always gives one.
        const bool hasId = item.is_object() && item.contains("id");
        // In a list without "latest", a message with no id takes its position, so the third
        // becomes 3. With "latest" it gets 0, as does an id that is present but invalid.
        entry.id = hasId ? ReadId(item) : (page.latest ? 0 : position);
        if (entry.id > 0) entry.message = ReadMessage(item, entry.id, from);
        page.messages.push_back(std::move(entry));
    }
    return page;
}

struct FirebaseStandIn::Shared : std::enable_shared_from_this<FirebaseStandIn::Shared> {
    std::filesystem::path folder;
    FirebaseStandInOptions options;

    std::mutex mutex;
    // Guarded by the mutex. Readers see active first and then defaults; fetched waits here until
    // it is activated.
    Values defaults, fetched, active;
    bool fetchPending = false;  // fetched, not yet activated
    // Set by a successful fetch; a failed one leaves it unchanged.
    std::optional<Clock::time_point> lastFetch;

    // Messaging: the worker's alone.
    std::function<void(const FirebaseMessage&)> onMessage;
    bool messaging = false;
    bool registered = false;  // knows where its server's messages start
    int64_t after = 0;        // the last message heard
    // The inbox's modification time at the last read, valid once inboxRead is set; an unchanged
    // file is not parsed again.
    std::filesystem::file_time_type inboxTime{};
    bool inboxRead = false;

    StandInWorker worker;  // last member: stopped (and joined) before the rest goes

    bool FromServer() const { return !options.serverRoot.empty(); }
    std::string Source() const { return FromServer() ? options.serverRoot : std::string(kLocalSource); }

    void FinishFetch(const std::function<void(RemoteConfigFetchResult)>& onDone, std::optional<Values> values,
                     const std::string& error);
    void LoadCursor();
    void SaveCursor();
    void Poll();
    void ScheduleNextPoll(double seconds);
    void OnServerMessages(const HttpResponse& reply);
    void ReadInbox();
    void Deliver(const FirebaseMessage& message);
};

FirebaseStandIn::FirebaseStandIn(std::filesystem::path profileFolder, FirebaseStandInOptions options)
    : _shared(std::make_shared<Shared>()), _events(profileFolder / EventsFile) {
    // Moved only now, after the initializer list has built the events path from it.
    _shared->folder = std::move(profileFolder);
    _shared->options = std::move(options);
    // Request paths are appended directly to the root. The cursor file stores this form too, so a
    // root given with or without the slash counts as the same source.
    if (_shared->FromServer() && _shared->options.serverRoot.back() != '/')
        _shared->options.serverRoot += '/';
}

FirebaseStandIn::~FirebaseStandIn() {
    // No answer after this: a running one finishes, the rest (and late HTTP replies) are dropped.
    _shared->worker.Stop();
}

void FirebaseStandIn::CheckAndFixDependencies(std::function<void(FirebaseDependencyStatus)> onStatus) {
    if (!onStatus) return;
    // Posted even though the answer is known, so the callback does not run inside the caller's own
    // call.
    _shared->worker.Post([onStatus = std::move(onStatus)] { onStatus(FirebaseDependencyStatus::Available); });
}

void FirebaseStandIn::GetAnalyticsInstanceId(std::function<void(std::optional<std::string>)> onId) {
    if (!onId) return;
    Shared* s = _shared.get();
    s->worker.Post([s, onId = std::move(onId)] {
        onId(StandInFiles::ReadOrCreateId(s->folder / InstanceIdFile,
                                          [] { return StandInFiles::RandomHex(32); }));
    });
}

void FirebaseStandIn::LogEvent(std::string_view name) {
    nlohmann::ordered_json line;
    line["call"] = "logEvent";
    line["event"] = name;
    _events.Append(line);
}

void FirebaseStandIn::LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The visit keeps each value's own type, so a number is logged as a number and not as text.
    for (const auto& parameter : parameters)
        std::visit([&](const auto& v) { params[parameter.name] = v; }, parameter.value);
    nlohmann::ordered_json line;
    line["call"] = "logEvent";
    line["event"] = name;
    line["params"] = std::move(params);
    _events.Append(line);
}

// --- Remote Config ---

void FirebaseStandIn::SetRemoteConfigDefaults(const TextPairs& defaults) {
    std::lock_guard lock(_shared->mutex);
    // The new defaults replace the old set as a whole; a key missing from them is forgotten, and
    // for a repeated key the last value wins.
    _shared->defaults.clear();
    for (const auto& [key, value] : defaults)
        _shared->defaults[key] = value;
}

void FirebaseStandIn::FetchRemoteConfig(double cacheExpirationSeconds,
                                        std::function<void(RemoteConfigFetchResult)> onDone) {
    Shared* s = _shared.get();
    {
        std::lock_guard lock(s->mutex);
        // With a limit of 3600, a fetch made 600 seconds ago is reused and one made 3600 seconds
        // ago is not. A limit of zero or less forces a new fetch.
        const bool fresh =
            s->lastFetch && cacheExpirationSeconds > 0 &&
            std::chrono::duration<double>(Clock::now() - *s->lastFetch).count() < cacheExpirationSeconds;
        if (fresh) {
            // A default-built result is also what FinishFetch reports for a success, so the caller
            // cannot tell a reused fetch from a new one.
            s->worker.Post([onDone = std::move(onDone)] {
                if (onDone) onDone(RemoteConfigFetchResult{});
            });
            return;
        }
    }
    if (s->FromServer()) {
        HttpRequest request;
        request.url = s->options.serverRoot + "api/v1/remoteconfig";
        request.timeoutSeconds = kRequestSeconds;
        std::weak_ptr<Shared> weak = _shared;
        HttpClient::Send(std::move(request), [weak, onDone = std::move(onDone)](HttpResponse reply) {
            const auto shared = weak.lock();
            if (!shared) return;
            Shared* state = shared.get();
            // Posting the reply keeps the callback on the worker, and once the worker has stopped
            // the reply is dropped.
            state->worker.Post([state, onDone, reply = std::move(reply)] {
                if (!reply.completed) return state->FinishFetch(onDone, std::nullopt, reply.error);
                if (reply.status != 200)
                    return state->FinishFetch(onDone, std::nullopt,
                                              "the server answered " + std::to_string(reply.status));
                const Json body = ParseJsonInput(reply.body);
                // The settings sit one level down: {"values":{"a":1}} sets a to "1", while a bare
                // {"a":1} is a failure.
                const auto values = body.is_object() && body.contains("values") ? ReadValues(body["values"])
                                                                                : std::optional<Values>();
                state->FinishFetch(onDone, values, values ? "" : "the server's values are not a JSON object");
            });
        });
        return;
    }
    s->worker.Post([s, onDone = std::move(onDone)] {
        const auto file = s->folder / RemoteConfigFile;
        const auto text = ReadTextFile(file);
        if (!text) return s->FinishFetch(onDone, Values{}, "");  // nothing set: every key reads its default
        const auto values = ParseRemoteConfig(*text);
        if (!values) Log::Warning(file.string() + " is not a JSON object; remote config keeps its defaults");
        s->FinishFetch(onDone, values, values ? "" : file.string() + " is not a JSON object");
    });
}

void FirebaseStandIn::Shared::FinishFetch(const std::function<void(RemoteConfigFetchResult)>& onDone,
                                          std::optional<Values> values, const std::string& error) {
    RemoteConfigFetchResult result;
    // An empty map is a success and, once activated, clears the earlier values. No map at all is a
    // failure and leaves the last fetched values alone.
    if (values) {
        std::lock_guard lock(mutex);
        fetched = std::move(*values);
        fetchPending = true;
        lastFetch = Clock::now();
    } else {
        result.outcome = FirebaseTaskOutcome::Faulted;
        result.lastFetchStatus = RemoteConfigFetchStatus::Failure;
        result.error = error;
    }
    // Called without the lock, since the callback may read config values and the mutex is not
    // recursive.
    if (onDone) onDone(result);
}

void FirebaseStandIn::ActivateRemoteConfig(std::function<void(bool activated)> onDone) {
    Shared* s = _shared.get();
    s->worker.Post([s, onDone = std::move(onDone)] {
        bool activated = false;
        {
            std::lock_guard lock(s->mutex);
            // Reports true once per new fetch; a second activation with nothing fetched in between
            // gives false. The set is taken over whole, so keys that the latest fetch lacks return
            // to their defaults.
            if (s->fetchPending) {
                s->active = s->fetched;
                s->fetchPending = false;
                activated = true;
            }
        }
        if (onDone) onDone(activated);
    });
}

std::optional<std::string> FirebaseStandIn::RemoteConfigValue(std::string_view key) {
    std::lock_guard lock(_shared->mutex);
    // Values compares with std::less<>, so find takes the string_view without building a string.
    if (const auto it = _shared->active.find(key); it != _shared->active.end()) return it->second;
    if (const auto it = _shared->defaults.find(key); it != _shared->defaults.end()) return it->second;
    return std::nullopt;
}

FirebaseSdk::TextPairs FirebaseStandIn::RemoteConfigValues() {
    std::lock_guard lock(_shared->mutex);
    // Defaults come first and active values overwrite them: {a:1, b:2} with an active {b:3} gives
    // {a:1, b:3}.
    Values all = _shared->defaults;
    for (const auto& [key, value] : _shared->active)
        all[key] = value;
    return TextPairs(all.begin(), all.end());
}

// --- Cloud Messaging ---

void FirebaseStandIn::StartMessaging(std::function<void(const std::string& token)> onToken,
                                     std::function<void(const FirebaseMessage&)> onMessage) {
    Shared* s = _shared.get();
    s->worker.Post([s, onToken = std::move(onToken), onMessage = std::move(onMessage)] {
        // Messaging starts once; a later call is ignored together with both of its callbacks.
        if (s->messaging) return;
        s->messaging = true;
        s->onMessage = onMessage;
        const std::string token =
            StandInFiles::ReadOrCreateId(s->folder / TokenFile, [] { return StandInFiles::RandomHex(64); });
        // The token is handed over before the first poll, so it comes ahead of any message.
        if (onToken) onToken(token);
        s->LoadCursor();
        s->Poll();
    });
}

// Restores the point up to which messages were heard. A saved position counts only when its source
// matches, as each source numbers its own messages. Without a usable one, the inbox is read from
// 0, while a server leaves registered false, which makes OnServerMessages skip to the newest
// message.
void FirebaseStandIn::Shared::LoadCursor() {
    const auto text = ReadTextFile(folder / MessagesSeenFile);
    const Json parsed = text ? ParseJsonInput(*text) : Json();
    const std::optional<Json> json = parsed.is_object() ? std::optional<Json>(parsed) : std::nullopt;
    registered = false;
    after = 0;
    if (!json || !json->is_object()) {
        if (!FromServer()) registered = true;  // a profile's inbox is read from its start
        return;
    }
    const auto source = json->find("source");
    const auto last = json->find("after");
    if (source != json->end() && *source == Source() && last != json->end() && last->is_number_integer() &&
        last->get<int64_t>() >= 0) {
        registered = true;
        after = last->get<int64_t>();
    } else if (!FromServer()) {
        registered = true;
    }
}

void FirebaseStandIn::Shared::SaveCursor() {
    WriteJsonFile(folder / MessagesSeenFile, Json{{"source", Source()}, {"after", after}});
}

void FirebaseStandIn::Shared::ScheduleNextPoll(double seconds) {
    worker.Post([this] { Poll(); }, seconds);
}

// For the inbox the next poll is scheduled here. For a server OnServerMessages does it after the
// reply, so polls do not overlap.
void FirebaseStandIn::Shared::Poll() {
    if (!FromServer()) {
        ReadInbox();
        ScheduleNextPoll(options.messagePollSeconds);
        return;
    }
    HttpRequest request;
    request.url = options.serverRoot + "api/v1/messages?after=" + std::to_string(after);
    request.timeoutSeconds = kRequestSeconds;
    HttpClient::Send(std::move(request), [weak = weak_from_this()](HttpResponse reply) {
        const auto shared = weak.lock();
        if (!shared) return;
        Shared* s = shared.get();
        s->worker.Post([s, reply = std::move(reply)] { s->OnServerMessages(reply); });
    });
}

void FirebaseStandIn::Shared::OnServerMessages(const HttpResponse& reply) {
    const auto page =
        reply.completed && reply.status == 200 ? ParseMessages(reply.body, options.serverRoot) : std::nullopt;
    // A reply without "latest" is treated like a failed one, because the cursor cannot be checked
    // against it.
    if (!page || !page->latest) {
        ScheduleNextPoll(options.messagePollSeconds);  // unreachable or unreadable: ask again later
        return;
    }
    const int64_t newest = *page->latest;
    // With after at 50 and a newest id of 10, the cursor drops to 10 and nothing on this page is
    // delivered.
    if (!registered || newest < after) {
        // First start on this server (or its messages began anew): hear what comes from now on.
        registered = true;
        after = newest;
        SaveCursor();
        ScheduleNextPoll(options.messagePollSeconds);
        return;
    }
    const int64_t before = after;
    for (const PushEntry& entry : page->messages) {
        // Needs ascending ids: in the order 5, 7, 6 the last is skipped. An entry with id 0 is
        // passed over here as well.
        if (entry.id <= after) continue;
        // Moved on for unreadable messages too, so that one of them is not requested again at each
        // poll.
        after = entry.id;
        if (entry.message) {
            Deliver(*entry.message);
        } else {
            Log::Warning("push message " + std::to_string(entry.id) +
                         " from the server is not readable; skipped");
        }
    }
    // Saved once per page, after delivery; if the process ends halfway, the page's messages are
    // heard again at the next start.
    if (after != before) SaveCursor();
    // A full page that moved the cursor asks again without delay. If the cursor stood still, the
    // same request would repeat without a pause, so the usual interval applies.
    const bool more = static_cast<int>(page->messages.size()) >= kServerMessagePage && after != before;
    ScheduleNextPoll(more ? 0 : options.messagePollSeconds);
}

void FirebaseStandIn::Shared::ReadInbox() {
    const auto file = folder / PushMessagesFile;
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return;  // no inbox
    if (inboxRead && time == inboxTime) return;
    // Noted before parsing, so an unreadable inbox is warned about once and not tried again until
    // its file time changes.
    inboxRead = true;
    inboxTime = time;
    const auto text = ReadTextFile(file);
    const auto page = text ? ParseMessages(*text, PushMessagesFile) : std::nullopt;
    if (!page) {
        Log::Warning(file.string() + " is not a list of messages; nothing delivered");
        return;
    }
    const int64_t before = after;
    int64_t position = 0;
    for (const PushEntry& entry : page->messages) {
        ++position;
        if (entry.id == 0) {
            Log::Warning(file.string() + ": message " + std::to_string(position) +
                         " has no positive id; skipped");
            continue;
        }
        // After an edit, just the ids above the cursor are delivered: with after at 3, a fourth
        // message added without an id gets 4 and is the only one heard.
        if (entry.id <= after) continue;
        after = entry.id;
        if (entry.message) {
            Deliver(*entry.message);
        } else {
            Log::Warning(file.string() + ": message " + std::to_string(entry.id) +
                         " is not readable; skipped");
        }
    }
    if (after != before) SaveCursor();
}

void FirebaseStandIn::Shared::Deliver(const FirebaseMessage& message) {
    // Runs on the worker with no lock held; a slow handler delays the answers queued behind it.
    if (onMessage) onMessage(message);
}

}  // namespace flasko
