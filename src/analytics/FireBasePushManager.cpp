/*
 * Takes a push message from the thread it arrives on to the main thread and opens its web address
 * in the browser if it passes the checks. DealMessage only logs and queues; HandleMessage does the
 * filtering, and each rejected case returns early, so OpenUrl is reached only by an "Upgrade"
 * message with a matching address.
 */
#include "analytics/FireBasePushManager.h"

#include <regex>
#include <stdexcept>

#include "engine/AppShell.h"
#include "engine/BrioLog.h"
#include "engine/MainThreadQueue.h"

namespace flasko {

namespace {

constexpr std::string_view kPushTag = "FirebaseMessage";

// The hyphen after \w is escaped: a class may not range from \w.
const std::regex& UrlPattern() {
    // Compiled once, on first use, and shared by later calls.
    static const std::regex pattern(R"(^http(s)?://([\w-]+\.)+[\w-]+(/[\w\- ./?%&=]*)?$)");
    return pattern;
}

}  // namespace

// The whole text must match: a host without a dot, a port's colon or a '#' makes it fail.
bool FireBasePushManager::IsValidUrl(const std::string& url) {
    return std::regex_match(url, UrlPattern());
}

void FireBasePushManager::DealMessage(const std::string& /*sender*/, const FirebaseMessage& message) {
    BrioLog::Log(*this, kPushTag, "Revice the Message:{0}", message.Data.size());
    // The message is captured by value because the queued work can outlive the caller's reference.
    MainThreadQueue::Instance().Post([message] { FireBasePushManager::Instance().HandleMessage(message); });
}

void FireBasePushManager::HandleMessage(const FirebaseMessage& message) {
    if (message.Notification) return;  // the system shows notification messages
    // Keeps an exception, such as std::regex_error thrown while matching, from reaching the main
    // thread queue.
    try {
        const std::string type = message.DataValue("type");
        if (type.empty()) {
            BrioLog::Log(*this, kPushTag, "There is an empty type value");
            return;
        }
        if (type == "Daily") return;
        if (type != "Upgrade") {
            BrioLog::Log(*this, kPushTag, "No Valid Type Value");
            return;
        }
        const std::string params = message.DataValue("params");
        if (params.empty()) {
            BrioLog::Log(*this, kPushTag, "Empty URL Params");
            return;
        }
        if (!IsValidUrl(params)) {
            BrioLog::Log(*this, kPushTag, "Not Valid URL Params");
            return;
        }
        AppShell::OpenUrl(params);
    } catch (const std::exception& e) {
        BrioLog::Log(*this, kPushTag, "other err: {0}", e.what());
    }
}

}  // namespace flasko
