/*
 * Sends one request through HttpClient and sorts its answer into three outcomes for Deliver in the
 * header: no reply after a transfer error or an unreadable body, a bare status outside 2xx, or a
 * parsed object. Nothing is tried again here. Bodies pass through RedactedForLog before they reach
 * the log, and Deliver uses the two small log methods to report how reading the record went.
 */
#include "account/NetworkTool.h"

#include "account/LogRedaction.h"
#include "engine/BrioLog.h"
#include "engine/HttpClient.h"
#include "engine/JsonInput.h"

namespace flasko {

namespace {

constexpr std::string_view kToolTag = "NetworkTool";

}  // namespace

// Names 302 "Redirect" and gives a code that is not listed as its digits, so 418 reads "418".
std::string HttpStatusName(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "NoContent";
        case 301:
            return "MovedPermanently";
        case 302:
            return "Redirect";
        case 304:
            return "NotModified";
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "NotFound";
        case 405:
            return "MethodNotAllowed";
        case 408:
            return "RequestTimeout";
        case 409:
            return "Conflict";
        case 413:
            return "RequestEntityTooLarge";
        case 415:
            return "UnsupportedMediaType";
        case 429:
            return "TooManyRequests";
        case 500:
            return "InternalServerError";
        case 502:
            return "BadGateway";
        case 503:
            return "ServiceUnavailable";
        case 504:
            return "GatewayTimeout";
        default:
            return std::to_string(status);
    }
}

// Called by Deliver once Read has succeeded, so this line follows the one for the raw reply.
void NetworkTool::LogParsed() {
    BrioLog::StaticLog(kToolTag, "Network Debug———— data：result:{0}", true);
}

void NetworkTool::LogUnreadable(const std::string& error) {
    BrioLog::StaticLog(kToolTag, "Network Debug————Request Failed：{0}", error);
}

void NetworkTool::Send(const char* method, const std::string& url, const RequestParam* param,
                       const Headers& headers, ReplyHandler onReply) {
    HttpRequest request;
    request.method = method;
    request.url = url;
    // GET and DELETE pass null here and so send neither a body nor a Content-Type.
    if (param) {
        switch (param->GetKind()) {
            case RequestParam::Kind::Text:
                BrioLog::StaticLog(kToolTag, "Network Debug————Json String：{0}",
                                   RedactedForLog(param->BodyText()));
                // Text is sent like the other two kinds; it differs only in being logged.
                [[fallthrough]];
            case RequestParam::Kind::Form:
            case RequestParam::Kind::Map:
                request.body = param->BodyText();
                request.headers.emplace_back("Content-Type", param->ContentType());
                break;
            default:
                BrioLog::StaticLog(kToolTag, "Network Debug————invalid Param,type：{0}", param->TypeName());
                return;
        }
    }
    // Caller headers come after Content-Type and are added, not merged, so one of the same name
    // appears twice in the list.
    for (const auto& header : headers)
        request.headers.push_back(header);
    const std::string_view verb = request.method == "GET" ? "Network Debug————Send Get Request：{0}"
                                  : request.method == "POST" ? "Network Debug————Send Post Request：{0}"
                                                             : "Network Debug————Send Delete Request：{0}";
    BrioLog::StaticLog(kToolTag, verb, url);

    // The handler holds only onReply, so url, param and headers need not outlive the call.
    HttpClient::Send(std::move(request), [onReply = std::move(onReply)](HttpResponse response) {
        if (!response.completed) {
            BrioLog::StaticLog(kToolTag, "Network Debug————Request Failed：{0}", response.error);
            return onReply(std::nullopt);
        }
        Reply reply;
        reply.status = response.status;
        if (response.status < 200 || response.status > 299) {
            BrioLog::StaticLog(kToolTag, "Network Debug————Request Failed {0}",
                               HttpStatusName(response.status));
            // The body is not parsed; a 404 reaches the caller as code 404 with result false.
            return onReply(std::move(reply));
        }
        BrioLog::StaticLog(kToolTag, "Network Debug————Request Success：{0}", RedactedForLog(response.body));
        // Moved only after the log line above has read it.
        std::string text = std::move(response.body);
        if (text.empty() || text == "null" || text.find("DONE") != std::string::npos) text = "{}";
        reply.body = ParseJsonInput(text);
        // An array such as [1] is valid JSON but is refused, since records look their fields up by
        // key. The status is not passed on either.
        if (reply.body.is_discarded() || !reply.body.is_object()) {
            BrioLog::StaticLog(kToolTag, "Network Debug————Request Failed：{0}",
                               std::string("the reply is not a JSON object"));
            return onReply(std::nullopt);
        }
        reply.success = true;
        onReply(std::move(reply));
    });
}

}  // namespace flasko
