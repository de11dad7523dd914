#pragma once
// The whole game against a real flasko-server on loopback, for the account flows: one server per
// test suite, the game's account root pointed at it (or at one of its canned-reply roots), the
// desktop's sign-in stand-ins, recording analytics SDKs, every entry of the settings shown, and
// the developer log on (the flows' log lines are part of what they do). Frames are stepped with
// Step while the replies arrive in real time (StepUntil). Helpers talk to the server directly
// (identities, tokens, bindings, cloud copies) to set up a test's side of the world.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "account/AppleLoginManager.h"
#include "account/FaceBookLoginManager.h"
#include "account/NetworkTool.h"
#include "account/NetworkUtil.h"
#include "account/PanelPopSignIn.h"
#include "account/SyncDataManager.h"
#include "account/SyncProcessManager.h"
#include "account/UserInfoManager.h"
#include "engine/Button.h"
#include "engine/HttpClient.h"
#include "engine/InputField.h"
#include "engine/MainThreadQueue.h"
#include "platform/signin/SignInStandIns.h"
#include "profile/GameConfig.h"
#include "support/AnalyticsFixture.h"
#include "support/Awaited.h"
#include "support/CapturedLog.h"
#include "support/GameBootFixture.h"
#include "support/ServerProcess.h"
#include "support/SuiteServer.h"
#include "support/TestFolders.h"
#include "view/BtnCommon.h"
#include "view/CellSettingContent.h"
#include "view/PanelPopSetting.h"

namespace flasko::test {

class AccountFixture : public GameBootFixture {
protected:
    static void SetUpTestSuite() { _suite = std::make_unique<SuiteServer>(); }
    static void TearDownTestSuite() { _suite.reset(); }

    void SetUp() override {
        GameBootFixture::SetUp();
        HttpClient::SetExtraCaFile(_suite->Server().CaFile());
        UseRoot(_suite->Server().Root());
        ResetAccountSingletons();
        ResetAnalyticsSingletons();
        sdk = InstallRecordingSdks();
        SignInStandIns::Install(folder);
        Log::SetEnabled(true);
    }
    void TearDown() override {
        // Replies still on their way land nowhere.
        HttpClient::Shutdown();
        HttpClient::Reopen();
        MainThreadQueue::Instance().Drain();
        GameBootFixture::TearDown();
        ResetAccountSingletons();
        ResetAnalyticsSingletons();
        GameConfig::ApplySettings(GameConfigSettings{});
        NetworkUtil::ResetSettings();
    }

    // A launch with the developer log on (the boot would switch it off).
    void Launch() {
        ResetEngine();
        GameSceneSettings settings;
        settings.showLog = true;
        GameScene::Load(settings);
        Step();
    }
    // Boots into that level (0-based) with its board faded in.
    void PlayLevel(int levelIndex) {
        StatusManager::SetLaunchTime(4);
        StatusManager::SetHighestLevelIndex(levelIndex);
        StatusManager::SetNowLevelIndex(levelIndex);
        Launch();
        ASSERT_TRUE(StepUntilBoard());
    }

    static void ResetAccountSingletons() {
        SyncProcessManager::DestroyInstance();
        UserInfoManager::DestroyInstance();
        FaceBookLoginManager::DestroyInstance();
        AppleSignIn::SetSdk(nullptr);
    }

    // Every account request goes to `root` (ending in "/").
    static void UseRoot(const std::string& root) {
        GameConfigSettings s;
        s.AccountTestRoot = s.AccountProductRoot = root;
        s.ShowAllEntries = true;
        s.ShowAppleSignIn = true;
        GameConfig::ApplySettings(s);
        NetworkUtil::ResetSettings();
    }
    static std::string Root() { return _suite->Server().Root(); }
    // A root under which every request gets this status and body (after `delayMs`).
    static std::string FixedRoot(int status, const std::string& body, int delayMs = 0) {
        return Root() + "test/fixed/" + std::to_string(status) + "/" + std::to_string(delayMs) + "/" +
               FormBody::Escape(body.empty() ? std::string() : body) + "/";
    }
    // A root that keeps every request for RecordedRequests.
    static std::string RecordRoot() { return Root() + "test/record/"; }
    static std::vector<nlohmann::json> RecordedRequests() {
        struct Reply : NetworkTool::ResponseData {
            nlohmann::json requests;
            void Read(const nlohmann::json& b) override { NetworkTool::Field(b, "requests", requests); }
        };
        Reply r =
            Call<Reply>([](auto cb) { NetworkTool::SendGetRequest<Reply>(Root() + "test/recorded", cb); });
        return {r.requests.begin(), r.requests.end()};
    }

    // Frames of 1/60 s until `done` holds, while replies arrive in real time (at most `seconds`
    // of real time).
    template <class Pred>
    bool StepUntil(Pred done, double seconds = 15) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Frames until nothing is in flight any more and what it posted has run.
    bool StepUntilQuiet(double seconds = 15) {
        return StepUntil(
            [] { return HttpClient::InFlight() == 0 && MainThreadQueue::Instance().Pending() == 0; },
            seconds);
    }

    template <class T>
    static T* Open() {
        T* panel = PanelManager::Instance().Find<T>();
        return panel && panel->IsOpen() && !panel->IsClosing() ? panel : nullptr;
    }

    // A finger on the centre of the node, through the hit test.
    void Tap(const Node* node) {
        ASSERT_NE(node, nullptr);
        Input::Instance().QueueTap(node->WorldRectCenter());
        Step(2);
    }
    void Tap(const Component* part) {
        ASSERT_NE(part, nullptr);
        Tap(part->GetNode());
    }
    void TypeInto(InputField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        Tap(field);
        Input::Instance().QueueText(text);
        Step(2);
    }
    // Until a dialog has popped in, or one on its way out has gone.
    void Settle() { StepSeconds(PanelPopBase::PopInTime + 0.1f); }

    static Node* Find(std::string_view name) { return Canvas::Instance().Root().FindDeep(name); }
    // The settings dialog from the game screen's button, then its cloud-save row.
    void OpenTransfer() {
        Tap(Find("BtnOption"));
        Settle();
        auto* settings = Open<PanelPopSetting>();
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(settings->CellTransfer->GetNode()->ActiveSelf());
        Tap(settings->CellTransfer->Btn.Get());
        Settle();
    }
    // The sign-in card, filled in and sent.
    void SignInOnTheCard(const std::string& email, const std::string& password, bool create) {
        auto* card = Open<PanelPopSignIn>();
        ASSERT_NE(card, nullptr);
        TypeInto(card->InputEmail, email);
        TypeInto(card->InputPassword, password);
        Tap(create ? card->BtnCreate.Get() : card->BtnSignIn.Get());
    }

    std::vector<std::string> Events() const { return sdk->FirebaseNames(); }
    bool Sent(const std::string& event) const {
        const auto names = Events();
        return std::find(names.begin(), names.end(), event) != names.end();
    }

    // --- the server's side ---
    struct Identity {
        std::string userId;
        std::string identityToken;
    };
    // Creates (or signs in to, when it exists) an identity of that provider.
    static Identity MakeIdentity(const std::string& email, const std::string& provider,
                                 const std::string& password = "correct horse") {
        struct Reply : NetworkTool::ResponseData {
            std::string provider_user_id, identity_token;
            void Read(const nlohmann::json& b) override {
                NetworkTool::Field(b, "provider_user_id", provider_user_id);
                NetworkTool::Field(b, "identity_token", identity_token);
            }
        };
        for (const char* verb : {"create", "signin"}) {
            FormBody form;
            form.fields = {{"email", email}, {"password", password}, {"provider", provider}};
            Reply r = Call<Reply>([&](auto cb) {
                NetworkTool::SendPostRequest<Reply>(Root() + "api/identity/" + verb, form, cb);
            });
            if (r.result) return {r.provider_user_id, r.identity_token};
        }
        ADD_FAILURE() << "no identity for " << email;
        return {};
    }
    static std::string RegisterToken() {
        struct Reply : NetworkTool::ResponseData {
            std::string token;
            void Read(const nlohmann::json& b) override { NetworkTool::Field(b, "token", token); }
        };
        FormBody form;
        form.fields = {{"package_name", "com.briovelmo.flasko"}};
        return Call<Reply>([&](auto cb) {
                   NetworkTool::SendPostRequest<Reply>(Root() + "api/user/register", form, cb, Headers(""));
               })
            .token;
    }
    static bool BindFacebook(const std::string& token, const Identity& who) {
        FormBody form;
        form.fields = {{"uid", who.userId},
                       {"name", "test"},
                       {"avatar", "test"},
                       {"accessToken", token},
                       {"identityToken", who.identityToken}};
        return Call<NetworkTool::ResponseData>([&](auto cb) {
                   NetworkTool::SendPostRequest<NetworkTool::ResponseData>(Root() + "api/user/bindFacebook",
                                                                           form, cb, Headers(token));
               })
            .result;
    }
    static bool UploadCopy(const std::string& token, const std::string& data) {
        FormBody form;
        form.fields = {{"data", data}};
        return Call<NetworkTool::ResponseData>([&](auto cb) {
                   NetworkTool::SendPostRequest<NetworkTool::ResponseData>(Root() + "api/accountData/force",
                                                                           form, cb, Headers(token));
               })
            .result;
    }
    // The cloud copy the server holds for that token; its HTTP status in `status`.
    static std::string CloudCopy(const std::string& token, int* status = nullptr) {
        struct Reply : NetworkTool::ResponseData {
            std::string data;
            void Read(const nlohmann::json& b) override { NetworkTool::Field(b, "data", data); }
        };
        Reply r = Call<Reply>([&](auto cb) {
            NetworkTool::SendGetRequest<Reply>(Root() + "api/accountData", cb, Headers(token));
        });
        if (status) *status = r.code;
        return r.data;
    }
    static NetworkTool::Headers Headers(const std::string& token) {
        NetworkTool::Headers h{{"X-CLIENT", "android/1.0.0"}};
        if (!token.empty()) h.emplace_back("X-SNB-SESSION-TOKEN", token);
        return h;
    }

    // The installation as a signed-in Facebook player whose token is bound (as after a sign-in).
    static void SignedInWithFacebook(const std::string& token, const Identity& who) {
        StatusManager::SetAccountToken(Secret(token));
        StatusManager::SetIsBindThird(true);
        SyncDataManager::SetAccountUserId(who.userId, SyncDataManager::AccountType::Facebook);
        StatusManager::SetFacebookIdentityToken(Secret(who.identityToken));
    }

    std::shared_ptr<SdkRecord> sdk;
    CapturedLog log;

private:
    template <class T, class Send>
    static T Call(Send send) {
        Awaited<std::optional<T>> reply;
        send(reply.Callback());
        EXPECT_TRUE(reply.Wait()) << "no reply";
        if (!reply.Calls()) return T{};
        return reply.Value().value_or(T{});
    }

    static inline std::unique_ptr<SuiteServer> _suite;
};

}  // namespace flasko::test
