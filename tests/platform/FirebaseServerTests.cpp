// The Firebase stand-in against a real flasko-server on loopback: the studio's remote values reach
// the game's readers when the fetch is announced, the update notice follows the announced version,
// and pushed data messages arrive once each, opening only valid upgrade addresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "analytics/FirebaseConfig.h"
#include "control/GameEvents.h"
#include "engine/AppShell.h"
#include "engine/DeviceInfo.h"
#include "engine/EventBus.h"
#include "engine/ProfileFolder.h"
#include "platform/firebase/FirebaseStandIn.h"
#include "support/AnalyticsFixture.h"
#include "support/Awaited.h"
#include "support/FakeNativePlugin.h"
#include "support/LiveServer.h"

using namespace flasko;

namespace {

// Each test gets its own profile folder, while the server and its data are reached through static
// members. Values set with Cli are therefore unset at the end of a test, so that they do not carry
// over into the next.
class FirebaseServer : public test::LiveServerTest {
protected:
    void SetUp() override {
        LiveServerTest::SetUp();
        _profile = std::make_unique<test::TempFolder>();
        folder = _profile->Path();
        // Comes before the singletons are reset, so those created afterwards work on the temporary
        // profile.
        ProfileFolder::SetOverride(folder);
        test::ResetAnalyticsSingletons();
        test::ResetNativeBridges();
        test::InstallFakeMakerPlugin()->boolAnswers["HaveNotificatoinPermission"] = true;
        AppShell::SetOpenUrlAction([this](const std::string& url) {
            // The lock lets the action run on any thread while Opened() copies the list.
            std::lock_guard lock(_openedMutex);
            _opened.push_back(url);
            return true;
        });
        // Reads the values inside the handler and not after it, which proves they are already in
        // place when the fetch is announced.
        EventBus::Register<GEvent_Firebase_FetchSuccess>(
            this, 0, [this](const GEvent_Firebase_FetchSuccess&) {
                // What the ad logic reads when it hears of the fetch.
                delayAtFetch = FirebaseManager::Instance().GetIntRemoteConfig("adsdk_delay_init_time");
                sceneAtFetch =
                    FirebaseManager::Instance().GetIntRemoteConfig(GFirebaseKey::interstitial_ad_scene);
                fetchThread = std::this_thread::get_id();
                ++fetchMessages;
            });
        FirebaseManager::OpenUpdateDialog = [this](const FirebaseManager::FirebaseUpdateInfo& info) {
            dialogs.push_back(info);
        };
    }
    void TearDown() override {
        // The handlers capture this fixture, so they go first. Work still queued by the old
        // singletons is drained while the profile folder exists, and the folder is removed only
        // after that.
        EventBus::UnRegister<GEvent_Firebase_FetchSuccess>(this, 0);
        FirebaseManager::OpenUpdateDialog = nullptr;
        test::ResetAnalyticsSingletons();
        MainThreadQueue::Instance().Drain();
        test::ResetNativeBridges();
        DeviceInfo::SetAppVersion("");
        _profile.reset();
        LiveServerTest::TearDown();
    }

    // Runs the server's command line on the data folder of the live server, which then serves the
    // change. A failed command prints its output.
    static void Cli(std::vector<std::string> args) {
        args.push_back("--data");
        args.push_back(ServerData().string());
        std::string out;
        ASSERT_EQ(test::ServerProcess::RunCli(args, &out), 0) << out;
    }

    // Firebase on this profile, asking `root` (the test's server by default).
    void StartFirebase(std::string root = Server().Root()) {
        FirebaseStandInOptions options;
        options.serverRoot = std::move(root);
        // A short poll keeps the waits for pushed messages brief; the 0.3 s pauses below cover
        // about six polls.
        options.messagePollSeconds = 0.05;
        FirebaseHelper::Instance().SetSdk(std::make_unique<FirebaseStandIn>(folder, options));
        FirebaseManager::Instance().InitSDK();
    }
    // A restart of the game on the same profile.
    void RestartFirebase() {
        // Runs what the old instance has queued before it is reset, so nothing of the earlier run
        // is left for the new one.
        MainThreadQueue::Instance().Drain();
        test::ResetAnalyticsSingletons();
        StartFirebase();
    }

    std::vector<std::string> Opened() {
        std::lock_guard lock(_openedMutex);
        return _opened;
    }
    bool Registered() const { return std::filesystem::exists(folder / FirebaseStandIn::MessagesSeenFile); }

    std::filesystem::path folder;
    test::CapturedLog log;
    int fetchMessages = 0;
    int delayAtFetch = 0, sceneAtFetch = 0;
    std::thread::id fetchThread;
    std::vector<FirebaseManager::FirebaseUpdateInfo> dialogs;

private:
    std::unique_ptr<test::TempFolder> _profile;
    std::mutex _openedMutex;
    std::vector<std::string> _opened;
};

}  // namespace

TEST_F(FirebaseServer, TheStudiosValuesReachTheAdDelayAndTheInterstitialGateWhenTheFetchIsAnnounced) {
    Cli({"config", "set", "adsdk_delay_init_time", "35"});
    Cli({"config", "set", "interstitial_ad_scene", "4"});
    StartFirebase();
    ASSERT_TRUE(test::DrainUntil([&] { return fetchMessages > 0; }));
    // DrainUntil stops at the first announcement, so this checks that no second one came in the
    // same drain.
    EXPECT_EQ(fetchMessages, 1);
    EXPECT_EQ(fetchThread, std::this_thread::get_id());  // announced on the main thread
    EXPECT_EQ(delayAtFetch, 35);
    EXPECT_EQ(sceneAtFetch, 4);
    EXPECT_EQ(log.With("Remote Cofig Key:adsdk_delay_init_time  Value:35").size(), 1u);
    EXPECT_EQ(log.With("Remote Cofig Key:interstitial_ad_scene  Value:4").size(), 1u);
    // A key the studio did not set keeps its default.
    EXPECT_FLOAT_EQ(FirebaseManager::Instance().GetFloatRemoteConfig("adsdk_fb_threshold"), 10000.0f);
    Cli({"config", "unset", "adsdk_delay_init_time"});
    Cli({"config", "unset", "interstitial_ad_scene"});
}

TEST_F(FirebaseServer, AForcedUpdateTo120OpensAnUnclosableNoticeFor119AndNothingFor120) {
    // The keys are matched as spelled here, "upgdate_to_version" included. The version in the
    // expected notice comes from that key.
    Cli({"config", "set", "update_popup",
         R"({"upgdate_to_version":"1.2.0","forced_updating":"1","update_text":"New levels are here"})"});
    struct Case {
        const char* appVersion;
        bool notice;
        const char* line;
    };
    // The two sides of the comparison with 1.2.0: 1.1.9 is older and gets the notice, while an
    // equal version does not.
    for (const Case& c : {Case{"1.1.9", true, "Need Upadte"}, Case{"1.2.0", false, "No need Upadte"}}) {
        SCOPED_TRACE(c.appVersion);
        DeviceInfo::SetAppVersion(c.appVersion);
        dialogs.clear();
        // Has to be zero before the restart, since the wait below ends when it rises. The log is
        // cleared after each pass for the same reason: each expects exactly one line of its own.
        fetchMessages = 0;
        RestartFirebase();
        ASSERT_TRUE(test::DrainUntil([&] { return fetchMessages > 0; }));
        EXPECT_EQ(log.With(c.line).size(), 1u);
        if (c.notice) {
            ASSERT_EQ(dialogs.size(), 1u);
            // The false is the closable flag: "forced_updating" of "1" takes the close button
            // away.
            EXPECT_EQ(dialogs[0],
                      (FirebaseManager::FirebaseUpdateInfo{"New levels are here", false, "1.2.0"}));
        } else {
            EXPECT_TRUE(dialogs.empty());
        }
        log.lines.clear();
    }
    Cli({"config", "unset", "update_popup"});
}

TEST_F(FirebaseServer, AServerThatIsNotThereFailsTheFetchAndEveryValueKeepsItsDefault) {
    StartFirebase(Unreachable());
    // No fetch message will come, so the wait is on the logged failure instead.
    ASSERT_TRUE(test::DrainUntil([&] { return !log.With("Remote Cofig Fetch Fe").empty(); }));
    EXPECT_EQ(fetchMessages, 0);
    EXPECT_FALSE(FirebaseManager::Instance().IsFetchRemoteSuccess());
    // These defaults, 20 and 2, differ from the 35 and 4 of the first test, so a value left behind
    // on the server or in a cache would show.
    EXPECT_EQ(FirebaseManager::Instance().GetIntRemoteConfig("adsdk_delay_init_time"), 20);
    EXPECT_EQ(FirebaseManager::Instance().GetIntRemoteConfig(GFirebaseKey::interstitial_ad_scene), 2);
}

TEST_F(FirebaseServer, PushedDataMessagesArriveOnceAndOnlyAValidUpgradeAddressOpens) {
    const std::string store = "https://play.google.com/store/apps/details?id=com.briovelmo.flasko&hl=en";
    // Sent before the device has registered, so it must never arrive; its address is missing from
    // the opened list below.
    Cli({"push", "--type", "Upgrade", "--params", "https://old.example/before-this-device"});
    StartFirebase();
    // Without this wait the pushes below could reach the server before the registration and be
    // lost like the one above.
    ASSERT_TRUE(test::DrainUntil([&] { return Registered(); }));

    Cli({"push", "--type", "Upgrade", "--params", store});
    Cli({"push", "--type", "Upgrade", "--params", "ftp://files.example/flasko.apk"});
    Cli({"push", "--type", "Daily"});
    Cli({"push", "--type", "Upgrade", "--params", store, "--notification", "A new version is out"});
    // Each delivered message logs two such lines, so the four pushes since the registration give
    // 8.
    ASSERT_TRUE(test::DrainUntil([&] { return log.With("Revice the Message:").size() >= 8u; }));
    // The condition is never true, so this drains for the whole 0.3 s and gives a stray or
    // repeated message time to turn up.
    test::DrainUntil([] { return false; }, 0.3);  // nothing more is on its way
    EXPECT_EQ(log.With("[FirebaseDebug] [FirebaseHelper] Revice the Message:" + Server().Root()).size(), 4u);
    // Only the ftp address is rejected. "Daily" is not an upgrade, so its missing address is not
    // looked at.
    EXPECT_EQ(log.With("[FirebaseMessage] [FireBasePushManager] Not Valid URL Params").size(), 1u);
    // The first and the last push carry the same address, so a single entry shows that the one
    // with a notification was received but did not open it.
    EXPECT_EQ(Opened(), std::vector<std::string>{store});  // not the one sent before, nor the notification

    // The next start hears only what is new.
    Cli({"push", "--type", "Upgrade", "--params", "https://flasko.example/release-notes"});
    // The seen messages are kept in the profile, so the restarted game does not open the store
    // again. The list grows by the new address alone.
    RestartFirebase();
    ASSERT_TRUE(test::DrainUntil([&] { return Opened().size() >= 2u; }));
    test::DrainUntil([] { return false; }, 0.3);
    EXPECT_EQ(Opened(), (std::vector<std::string>{store, "https://flasko.example/release-notes"}));
}
