#pragma once
// The transport of the game's other endpoints (attribution report, feedback upload): GET and POST
// with a timeout and a retry count, replies parsed into a code-and-message record (or another
// JSON-readable record). Every failure, after the allowed retries, calls the callback with no
// record. Retries wait `RetryInterval` on the HTTP worker, never on the main thread; the callback
// runs on the worker thread too.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/RequestParam.h"

namespace flasko {

class NetworkUtil {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct ResponseData {
        int ret = 0;
        std::string msg;
        void Read(const nlohmann::json& body);
    };

    template <class T>
    struct NetworkConfig {
        std::string Url;
        RequestParam Param;
        Headers HeaderDic;
        int TimeOut = 20;
        int Retry = 0;
        float RetryInterval = 0;
        std::function<void(std::optional<T>)> CallBack;
    };

    template <class T = ResponseData>
    static void SendGetRequest(NetworkConfig<T> config) {
        config.Param = RequestParam();
        Request(std::move(config), false);
    }
    template <class T = ResponseData>
    static void SendGetRequest(const std::string& url, std::function<void(std::optional<T>)> callBack) {
        NetworkConfig<T> config;
        config.Url = url;
        config.CallBack = std::move(callBack);
        Request(std::move(config), false);
    }
    template <class T = ResponseData>
    static void SendPostRequest(NetworkConfig<T> config) {
        Request(std::move(config), true);
    }
    template <class T = ResponseData>
    static void SendPostRequest(const std::string& url, RequestParam param,
                                std::function<void(std::optional<T>)> callBack) {
        SendPostRequest<T>(url, std::move(param), {}, std::move(callBack));
    }
    template <class T = ResponseData>
    static void SendPostRequest(const std::string& url, RequestParam param, Headers headers,
                                std::function<void(std::optional<T>)> callBack) {
        NetworkConfig<T> config;
        config.Url = url;
        config.Param = std::move(param);
        config.HeaderDic = std::move(headers);
        config.CallBack = std::move(callBack);
        Request(std::move(config), true);
    }

    // True unless the platform reports the network as not reachable (debug log "Connect: ...").
    static bool InternetConnected();

    // The game's web root (URL_PRODUCT_ROOT in production builds, URL_TEST_ROOT otherwise) and the
    // feedback signing salt, both fixed the first time they are read.
    static const std::string& requestHead();
    static const std::string& MD5Key();
    // Forgets both, so the next read takes the configuration again (tests, a new --server).
    static void ResetSettings();

private:
    // One attempt's outcome: the parsed JSON body, or nothing when the attempt failed.
    using AttemptHandler = std::function<void(std::optional<nlohmann::json>)>;
    struct Attempt {
        std::string url;
        std::string method;
        std::string body;
        std::string contentType;
        Headers headers;
        int timeOut = 20;
        int retriesLeft = 0;
        float retryInterval = 0;
    };

    static bool PrepareAttempt(Attempt& attempt, const RequestParam& param, bool post);
    static void Run(Attempt attempt, double delaySeconds, std::function<bool(const nlohmann::json&)> deliver,
                    std::function<void()> fail);
    static void LogResult(const nlohmann::json& body);

    template <class T>
    static void Request(NetworkConfig<T> config, bool post) {
        Attempt attempt;
        attempt.url = config.Url;
        attempt.headers = std::move(config.HeaderDic);
        attempt.timeOut = config.TimeOut;
        attempt.retriesLeft = std::max(0, config.Retry);
        attempt.retryInterval = config.RetryInterval;
        if (!PrepareAttempt(attempt, config.Param, post)) return;
        auto callBack = std::make_shared<std::function<void(std::optional<T>)>>(std::move(config.CallBack));
        // False when the body does not fit T: the attempt counts as failed.
        auto deliver = [callBack](const nlohmann::json& body) {
            T record;
            try {
                ReadInto(record, body);
            } catch (const std::exception&) {
                return false;
            }
            if constexpr (std::is_same_v<T, ResponseData>) LogResult(body);
            if (*callBack) (*callBack)(std::move(record));
            return true;
        };
        auto fail = [callBack] {
            if (*callBack) (*callBack)(std::nullopt);
        };
        Run(std::move(attempt), 0, std::move(deliver), std::move(fail));
    }

    template <class T>
    static void ReadInto(T& record, const nlohmann::json& body) {
        if constexpr (requires { record.Read(body); }) {
            record.Read(body);
        } else {
            record = body.get<T>();
        }
    }
};

}  // namespace flasko
