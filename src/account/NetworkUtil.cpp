/*
 * Sends requests with retries and keeps the server root and the signing salt for its callers.
 * PrepareAttempt fills in the method and body of an attempt; Run sends it and calls itself again
 * after a failure, until deliver accepts a reply or the retries are used up. A transfer error, a
 * status outside 2xx, a text that is not JSON and a refused record all count as the same kind of
 * failure. The root and the salt are read once from the configuration and kept until
 * ResetSettings.
 */
#include "account/NetworkUtil.h"

#include <mutex>

#include "account/LogRedaction.h"
#include "engine/BrioLog.h"
#include "engine/BuildSettings.h"
#include "engine/DeviceInfo.h"
#include "engine/HttpClient.h"
#include "engine/JsonInput.h"
#include "engine/Numbers.h"
#include "profile/GameConfig.h"

namespace flasko {

namespace {

// The mutex guards both optionals; an empty one means not read yet.
struct Settings {
    std::mutex mutex;
    std::optional<std::string> requestHead;
    std::optional<std::string> md5Key;
};

Settings& UtilSettings() {
    static Settings s;
    return s;
}

// An unlisted status gives an empty phrase, so a 429 is logged as "HTTP/1.1 429 " with nothing
// after it.
std::string ReasonPhrase(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "";
    }
}

}  // namespace

// Missing or null fields keep their defaults, so "{}" is a valid reply; a field of the wrong type
// throws.
void NetworkUtil::ResponseData::Read(const nlohmann::json& body) {
    if (!body.is_object()) throw std::invalid_argument("the reply is not a JSON object");
    if (auto it = body.find("ret"); it != body.end() && !it->is_null()) {
        const std::optional<int> code = JsonInt(*it);
        if (!code) throw std::invalid_argument("the reply's ret is not an integer");
        ret = *code;
    }
    if (auto it = body.find("msg"); it != body.end() && !it->is_null()) msg = it->get<std::string>();
}

bool NetworkUtil::InternetConnected() {
    const bool connected = DeviceInfo::Reachability() != NetworkReachability::NotReachable;
    BrioLog::StaticLog("", "[NetworkUtil] Connect: {0}", connected);
    return connected;
}

const std::string& NetworkUtil::requestHead() {
    Settings& s = UtilSettings();
    std::lock_guard lock(s.mutex);
    // The build kind picks the root at the first call; the choice then stays until ResetSettings,
    // even if the configuration changes.
    if (!s.requestHead)
        s.requestHead =
            BuildSettings::Product() ? GameConfig::URL_PRODUCT_ROOT() : GameConfig::URL_TEST_ROOT();
    return *s.requestHead;
}

const std::string& NetworkUtil::MD5Key() {
    Settings& s = UtilSettings();
    std::lock_guard lock(s.mutex);
    if (!s.md5Key) s.md5Key = GameConfig::MD5_Key();
    return *s.md5Key;
}

void NetworkUtil::ResetSettings() {
    Settings& s = UtilSettings();
    std::lock_guard lock(s.mutex);
    s.requestHead.reset();
    s.md5Key.reset();
}

// Returns false for a param that is not text, form or map; a GET ignores param altogether.
bool NetworkUtil::PrepareAttempt(Attempt& attempt, const RequestParam& param, bool post) {
    if (!post) {
        attempt.method = "GET";
        BrioLog::StaticLog("", "[NetworkUtil] Send Get Request:{0}", attempt.url);
        return true;
    }
    attempt.method = "POST";
    BrioLog::StaticLog("", "[NetworkUtil] Send Post Request:{0}", attempt.url);
    switch (param.GetKind()) {
        case RequestParam::Kind::Text:
            BrioLog::StaticLog("", "[NetworkUtil] Json: {0}", RedactedForLog(param.BodyText()));
            [[fallthrough]];
        case RequestParam::Kind::Form:
        case RequestParam::Kind::Map:
            attempt.body = param.BodyText();
            attempt.contentType = param.ContentType();
            return true;
        default:
            BrioLog::StaticLog("", "[NetworkUtil] Invalid Param Type: {0}", param.TypeName());
            return false;
    }
}

// Reads the body into a base record just for the log, and throws wherever Read does.
void NetworkUtil::LogResult(const nlohmann::json& body) {
    ResponseData record;
    record.Read(body);
    BrioLog::StaticLog("", "[NetworkUtil] Result:{0}", record.ret);
    BrioLog::StaticLog("", "[NetworkUtil] Message:{0}", record.msg);
}

void NetworkUtil::Run(Attempt attempt, double delaySeconds,
                      std::function<bool(const nlohmann::json&)> deliver, std::function<void()> fail) {
    HttpRequest request;
    // Copied rather than moved, because a retry needs the attempt whole.
    request.method = attempt.method;
    request.url = attempt.url;
    request.body = attempt.body;
    if (!attempt.contentType.empty()) request.headers.emplace_back("Content-Type", attempt.contentType);
    for (const auto& header : attempt.headers)
        request.headers.push_back(header);
    request.timeoutSeconds = attempt.timeOut > 0 ? attempt.timeOut : 0;
    request.startAfterSeconds = delaySeconds;
    // mutable lets the handler count down retriesLeft and move its captures into the next Run.
    HttpClient::Send(std::move(request), [attempt = std::move(attempt), deliver = std::move(deliver),
                                          fail = std::move(fail)](HttpResponse response) mutable {
        bool delivered = false;
        if (!response.completed) {
            BrioLog::StaticLog("", "[NetworkUtil] Request Connect Failed:{0}", response.error);
        } else if (response.status < 200 || response.status > 299) {
            BrioLog::StaticLog(
                "", "[NetworkUtil] Request Failed:{0}",
                "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonPhrase(response.status));
        } else {
            const nlohmann::json body = ParseJsonInput(response.body);
            if (body.is_discarded()) {
                BrioLog::StaticLog("", "[NetworkUtil] Request Connect Failed:{0}",
                                   std::string("the reply is not JSON"));
            } else {
                BrioLog::StaticLog("", "[NetworkUtil] Request Success:{0}", RedactedForLog(response.body));
                // deliver judges the record itself; false leads to the retry path even after a 2xx
                // status.
                delivered = deliver(body);
                if (!delivered)
                    BrioLog::StaticLog("", "[NetworkUtil] Request Connect Failed:{0}",
                                       std::string("the reply does not fit the record"));
            }
        }
        if (delivered) return;
        // With retriesLeft 2 there are at most three sends: the first two failures leave 1, then
        // 0, and the third calls fail.
        if (attempt.retriesLeft > 0) {
            --attempt.retriesLeft;
            // Read before the call, since attempt may be moved from before the other arguments are
            // evaluated.
            const double wait = attempt.retryInterval;
            Run(std::move(attempt), wait, std::move(deliver), std::move(fail));
            return;
        }
        // Reached once, after the last failure, and never after a delivery.
        fail();
    });
}

}  // namespace flasko
