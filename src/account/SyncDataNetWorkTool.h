#pragma once
// The client of the account server: the anonymous token, its binding to a Facebook or Apple
// identity, the cloud copy (read and forced write), unbinding and deleting the account. Each
// operation sends one request through NetworkTool and calls its callback exactly once, on the
// main thread, with a plain result. It keeps no state: the token, the account ids and the Apple
// credentials are read from the status store when a request is built.
//
// A binding proves the identity with the identity token of its sign-in: for Apple in the
// "identityToken" field, for Facebook in an "identityToken" field added after the others.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "account/NetworkTool.h"

namespace flasko {

class SyncDataNetWorkTool {
public:
    // --- reply records ---
    struct GetTokenResponseData : NetworkTool::ResponseData {
        std::string token;
        int id = 0;
        int device_id = 0;
        std::string project_code;
        std::string package_name;
        int game_id = 0;
        int platform = 0;
        std::string version;
        void Read(const nlohmann::json& body) override;
    };
    struct BindingTokenResponseData : NetworkTool::ResponseData {};
    struct UnbindResponseData : NetworkTool::ResponseData {};
    struct RemoteResponseData : NetworkTool::ResponseData {
        std::string data;
        void Read(const nlohmann::json& body) override;
    };
    struct ReportDataResponseData : NetworkTool::ResponseData {
        std::string data;
        void Read(const nlohmann::json& body) override;
    };
    struct DeleteUserResponseData : NetworkTool::ResponseData {};

    // --- addresses (the account server's root: NetworkUtil::requestHead) ---
    static std::string domain();
    static std::string RegisterUrl() { return domain() + "api/user/register"; }
    static std::string AppleBindUrl() { return domain() + "api/user/bindApple"; }
    static std::string FBBindUrl() { return domain() + "api/user/bindFacebook"; }
    static std::string GetDataUrl() { return domain() + "api/accountData"; }
    static std::string ReportDataUrl() { return domain() + "api/accountData/force"; }
    static std::string UnbindUrl() { return domain() + "api/user/unbind"; }
    static std::string DeleteUserUrl() { return domain() + "api/user"; }

    // The third value of a data request's result on success; it carries no meaning.
    static constexpr int kRemoteDataSuccessCode = 20;

    // --- operations ---
    // The reply's token when a record arrived with result true (possibly empty); else none.
    static void RequestToken(std::function<void(std::optional<std::string>)> callback);
    // "Apple" binds through the Apple endpoint; any other kind through the Facebook one.
    static void BindingToken(const std::string& accountId, std::string_view accountType,
                             std::function<void(bool)> callback);
    static void UnbindAccount(std::function<void(bool)> callback);
    // (true, data, 20) on success; (false, "", status) for a failure status; (false, "", 0)
    // when no reply record arrived.
    static void RequestRemoteData(std::function<void(bool, std::string, int)> callback);
    static void SendLocalDataToRemote(const std::string& accountId, const std::string& gameData,
                                      std::function<void(bool)> callback);
    static void DeleteUser(std::function<void(bool)> callback);

    // "X-CLIENT", then "X-SNB-SESSION-TOKEN" when the token is needed (empty without one).
    static NetworkTool::Headers GetRequestHeader(bool isNeedUserToken);
};

}  // namespace flasko
