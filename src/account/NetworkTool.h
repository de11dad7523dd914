#pragma once
// The transport of the account server: GET, POST and DELETE with request headers, each reply
// parsed into a typed record that says whether the call succeeded and with which status. The
// callback runs on the HTTP worker thread: a caller that touches game state posts to the
// MainThreadQueue first. A transfer error or an unreadable body gives no record; a non-success
// status gives a record with `result` false; a 2xx body that is empty, "null" or contains "DONE"
// reads as "{}".
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/RequestParam.h"

namespace flasko {

class NetworkTool {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // Base of every reply record. A subclass reads its own fields from the body's top-level
    // keys in Read (keys it lacks are ignored; fields the body lacks keep their defaults) and
    // throws nlohmann::json::exception for a field of the wrong type.
    struct ResponseData {
        int code = 0;         // the HTTP status
        bool result = false;  // a success status with a parsed body
        virtual ~ResponseData() = default;
        virtual void Read(const nlohmann::json&) {}
    };

    template <class T>
    using Callback = std::function<void(std::optional<T>)>;

    template <class T>
    static void SendGetRequest(const std::string& url, Callback<T> callBack, const Headers& headers = {}) {
        Send("GET", url, nullptr, headers, Deliver<T>(std::move(callBack)));
    }
    template <class T = ResponseData>
    static void SendPostRequest(const std::string& url, const RequestParam& param, Callback<T> callBack,
                                const Headers& headers = {}) {
        Send("POST", url, &param, headers, Deliver<T>(std::move(callBack)));
    }
    template <class T>
    static void SendDeleteRequest(const std::string& url, Callback<T> callBack, const Headers& headers) {
        Send("DELETE", url, nullptr, headers, Deliver<T>(std::move(callBack)));
    }

    // Reads a field when the body has it (tests and records).
    template <class V>
    static void Field(const nlohmann::json& body, const char* key, V& into) {
        if (auto it = body.find(key); it != body.end() && !it->is_null()) into = it->template get<V>();
    }

private:
    // What the transport hands the parser: the status, the body as "{}"-normalised JSON, or
    // nothing after a transfer error.
    struct Reply {
        int status = 0;
        bool success = false;
        nlohmann::json body;
    };
    using ReplyHandler = std::function<void(std::optional<Reply>)>;

    static void Send(const char* method, const std::string& url, const RequestParam* param,
                     const Headers& headers, ReplyHandler onReply);
    static void LogParsed();
    static void LogUnreadable(const std::string& error);

    template <class T>
    static ReplyHandler Deliver(Callback<T> callBack) {
        return [callBack = std::move(callBack)](std::optional<Reply> reply) {
            if (!callBack) return;
            if (!reply) return callBack(std::nullopt);
            T record;
            record.code = reply->status;
            if (!reply->success) return callBack(std::move(record));
            try {
                record.Read(reply->body);
            } catch (const std::exception& e) {
                LogUnreadable(e.what());
                return callBack(std::nullopt);
            }
            record.result = true;
            LogParsed();
            callBack(std::move(record));
        };
    }
};

// The text name of an HTTP status ("NotFound"), for logs.
std::string HttpStatusName(int status);

}  // namespace flasko
