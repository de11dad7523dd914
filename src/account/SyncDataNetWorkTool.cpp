/*
 * Builds the requests to the account server and turns their replies into plain results. Each
 * operation puts together an address, form fields where it needs them, and headers, and hands them
 * to NetworkTool with a callback wrapped by OnMainThread or SucceededOnMainThread. The wrapper
 * moves the reply record to the main thread, where it is reduced to a bool, a token, or data with
 * a status. Apart from registration, every request carries the session token, so RequestToken has
 * to succeed and its token be stored before the others can be tied to an account.
 */
#include "account/SyncDataNetWorkTool.h"

#include <memory>
#include <utility>

#include "account/NetworkUtil.h"
#include "engine/BrioLog.h"
#include "engine/MainThreadQueue.h"
#include "profile/GameConfig.h"
#include "profile/LaunchManager.h"
#include "profile/StatusManager.h"

namespace flasko {

namespace {

constexpr std::string_view kSyncToolTag = "SyncDataNetWorkTool";

// The fields keep the order in which they are listed, as they are held in a vector of pairs and
// not in a map.
FormBody Form(std::vector<std::pair<std::string, std::string>> fields) {
    FormBody form;
    form.fields = std::move(fields);
    return form;
}

// The delivered record (or none) reaches `use` on the main thread.
template <class T>
NetworkTool::Callback<T> OnMainThread(std::function<void(const std::optional<T>&)> use) {
    // The record outlives the network callback inside a shared pointer, so copying the posted
    // closure copies a pointer and not the whole reply. The pointed-to optional may be empty, and
    // `use` has to handle that.
    return [use = std::move(use)](std::optional<T> record) {
        auto shared = std::make_shared<std::optional<T>>(std::move(record));
        MainThreadQueue::Instance().Post([use, shared] { use(*shared); });
    };
}

// For operations where only the outcome matters. A missing record and a record with result false
// both become false, so the caller cannot tell a lost connection from a refusal. An empty callback
// is allowed.
template <class T>
NetworkTool::Callback<T> SucceededOnMainThread(std::function<void(bool)> callback) {
    return OnMainThread<T>([callback = std::move(callback)](const std::optional<T>& record) {
        if (callback) callback(record && record->result);
    });
}

}  // namespace

// Only token is passed on by RequestToken. The result flag tested there is not read here; it
// belongs to the ResponseData base.
void SyncDataNetWorkTool::GetTokenResponseData::Read(const nlohmann::json& body) {
    NetworkTool::Field(body, "token", token);
    NetworkTool::Field(body, "id", id);
    NetworkTool::Field(body, "device_id", device_id);
    NetworkTool::Field(body, "project_code", project_code);
    NetworkTool::Field(body, "package_name", package_name);
    NetworkTool::Field(body, "game_id", game_id);
    NetworkTool::Field(body, "platform", platform);
    NetworkTool::Field(body, "version", version);
}

// The data is the game's own JSON carried as a string, so it stays unparsed here;
// SyncDataManager::RequestRemoteData parses it and checks its version.
void SyncDataNetWorkTool::RemoteResponseData::Read(const nlohmann::json& body) {
    NetworkTool::Field(body, "data", data);
}

void SyncDataNetWorkTool::ReportDataResponseData::Read(const nlohmann::json& body) {
    NetworkTool::Field(body, "data", data);
}

std::string SyncDataNetWorkTool::domain() {
    return NetworkUtil::requestHead();
}

// The token is read anew for each request, so one stored a moment ago is used at once. An app
// version of 1.4 gives an X-CLIENT of "android/1.4".
NetworkTool::Headers SyncDataNetWorkTool::GetRequestHeader(bool isNeedUserToken) {
    NetworkTool::Headers headers{{"X-CLIENT", std::string("android/") + LaunchManager::AppVersion()}};
    if (isNeedUserToken) headers.emplace_back("X-SNB-SESSION-TOKEN", StatusManager::AccountToken().Reveal());
    return headers;
}

// Goes out without the token header, since this is the call that obtains the token. The token is
// passed on even when empty; SyncDataManager::RequestToken rejects that case.
void SyncDataNetWorkTool::RequestToken(std::function<void(std::optional<std::string>)> callback) {
    NetworkTool::SendPostRequest<GetTokenResponseData>(
        RegisterUrl(), Form({{"package_name", GameConfig::Settings().PackageId}}),
        OnMainThread<GetTokenResponseData>([callback = std::move(callback)](const auto& record) {
            if (!callback) return;
            if (record && record->result) return callback(record->token);
            callback(std::nullopt);
        }),
        GetRequestHeader(false));
}

void SyncDataNetWorkTool::BindingToken(const std::string& accountId, std::string_view accountType,
                                       std::function<void(bool)> callback) {
    // Compares by name, so the caller has to pass the StatusManager constant, as AccountTypeName
    // does.
    if (accountType == StatusManager::AccountTypeApple) {
        NetworkTool::SendPostRequest<BindingTokenResponseData>(
            AppleBindUrl(),
            Form({{"uid", accountId},
                  {"name", "test"},
                  {"identityToken", StatusManager::AppleIdToken().Reveal()},
                  {"authorizationCode", StatusManager::AppleAuthorizationCode().Reveal()}}),
            SucceededOnMainThread<BindingTokenResponseData>(std::move(callback)), GetRequestHeader(true));
        // The callback has been moved into the Apple request by now; going on would send a second
        // binding with an empty one.
        return;
    }
    NetworkTool::SendPostRequest<BindingTokenResponseData>(
        FBBindUrl(),
        Form({{"uid", accountId},
              {"name", "test"},
              {"avatar", "test"},
              {"accessToken", StatusManager::AccountToken().Reveal()},
              {"identityToken", StatusManager::FacebookIdentityToken().Reveal()}}),
        SucceededOnMainThread<BindingTokenResponseData>(std::move(callback)), GetRequestHeader(true));
}

// No id is sent: the session token in the header alone tells the server which account to unbind.
void SyncDataNetWorkTool::UnbindAccount(std::function<void(bool)> callback) {
    NetworkTool::SendGetRequest<UnbindResponseData>(
        UnbindUrl(), SucceededOnMainThread<UnbindResponseData>(std::move(callback)), GetRequestHeader(true));
}

void SyncDataNetWorkTool::RequestRemoteData(std::function<void(bool, std::string, int)> callback) {
    NetworkTool::SendGetRequest<RemoteResponseData>(
        GetDataUrl(), OnMainThread<RemoteResponseData>([callback = std::move(callback)](const auto& record) {
            if (!callback) return;
            // Status 0 marks that no reply came at all, which keeps it apart from a refusal. A
            // reply with result false and code 403 gives (false, "", 403), the case in which
            // SyncDataManager signs the player out.
            if (!record) return callback(false, "", 0);
            if (!record->result) return callback(false, "", record->code);
            callback(true, record->data, kRemoteDataSuccessCode);
        }),
        GetRequestHeader(true));
}

void SyncDataNetWorkTool::SendLocalDataToRemote(const std::string& /*accountId*/, const std::string& gameData,
                                                std::function<void(bool)> callback) {
    // The server knows the account by the token header.
    BrioLog::StaticLog(kSyncToolTag, "send data：{0}", gameData);
    // The profile travels as JSON text in a single form field. The reply's own data is parsed into
    // the record, but only success or failure reaches the callback.
    NetworkTool::SendPostRequest<ReportDataResponseData>(
        ReportDataUrl(), Form({{"data", gameData}}),
        SucceededOnMainThread<ReportDataResponseData>(std::move(callback)), GetRequestHeader(true));
}

// The outcome is only reported; nothing stored on the device, such as the token, is changed here.
void SyncDataNetWorkTool::DeleteUser(std::function<void(bool)> callback) {
    NetworkTool::SendDeleteRequest<DeleteUserResponseData>(
        DeleteUserUrl(), SucceededOnMainThread<DeleteUserResponseData>(std::move(callback)),
        GetRequestHeader(true));
}

}  // namespace flasko
