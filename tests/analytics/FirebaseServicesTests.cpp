// The Firebase services after start-up: the remote configuration's defaults, fetch and
// activation with the reaction on the main thread, messaging by notification permission, the
// update check with its version arithmetic, the consent switch and push messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/FireBasePushManager.h"
#include "analytics/FirebaseConfig.h"
#include "control/GameEvents.h"
#include "engine/AppShell.h"
#include "engine/DeviceInfo.h"
#include "engine/EventBus.h"
#include "engine/MainThreadQueue.h"
#include "support/AnalyticsFixture.h"
#include "support/FakeNativePlugin.h"

using namespace flasko;

namespace {

// Drives the Firebase manager against a recording SDK and follows each result from the SDK's
// answer to the work it posts to the main thread. SetUp routes the outward effects into fields:
// the fetch event is counted, opened addresses and update dialogs are collected. InitSDK alone
// leaves the game-facing work waiting in the queue, so tests that look at both sides of that
// boundary call it directly and drain later, while Start and Receive drain at once. The hooks
// capture the fixture, so the ones it registers by hand are undone in TearDown.
class FirebaseServices : public test::AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        // The reset runs before the address hook is installed, so whatever it clears cannot
        // include this test's own action.
        test::ResetNativeBridges();
        EventBus::Register<GEvent_Firebase_FetchSuccess>(
            this, 0, [this](const GEvent_Firebase_FetchSuccess&) { ++fetchMessages; });
        AppShell::SetOpenUrlAction([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        FirebaseManager::OpenUpdateDialog = [this](const FirebaseManager::FirebaseUpdateInfo& info) {
            dialogs.push_back(info);
        };
    }
    void TearDown() override {
        // The handler captures this fixture, which gtest destroys after each test. The same owner
        // and number as in the registration are passed, so that no later event calls into a dead
        // object.
        EventBus::UnRegister<GEvent_Firebase_FetchSuccess>(this, 0);
        // A static hook holding a lambda over this fixture; left in place, it would outlive the
        // object it writes to.
        FirebaseManager::OpenUpdateDialog = nullptr;
        DeviceInfo::SetAppVersion("");
        test::ResetNativeBridges();
        AnalyticsFixture::TearDown();
    }

    FirebaseManager& Manager() { return FirebaseManager::Instance(); }
    // InitSDK only posts the reaction to the fetch and the messaging start; the drain runs them,
    // so after Start both have had their turn.
    void Start() {
        Manager().InitSDK();
        MainThreadQueue::Instance().Drain();
    }
    // A data message as Firebase delivers it, handled on the main thread.
    void Receive(std::vector<std::pair<std::string, std::string>> data,
                 std::optional<std::string> notification = std::nullopt) {
        // A failed ASSERT leaves only this helper, not the calling test, but it does keep the
        // unset callback from being invoked.
        ASSERT_TRUE(sdk->onMessage) << "messaging was not started";
        FirebaseMessage message;
        message.From = "sender-1";
        message.Data = std::move(data);
        message.Notification = std::move(notification);
        sdk->onMessage(message);
        // Anything the callback posted has to run before the caller looks at the opened addresses
        // or the log.
        MainThreadQueue::Instance().Drain();
    }

    int fetchMessages = 0;
    std::vector<std::string> opened;
    // Entries are copies, because the hook receives the info by reference and the tests read it
    // after the call is over.
    std::vector<FirebaseManager::FirebaseUpdateInfo> dialogs;
};

}  // namespace

TEST_F(FirebaseServices, StartUpRegistersTheDefaultsFetchesFreshAndAnnouncesTheFetchOnTheMainThread) {
    // The answers must be in place before InitSDK: with the recording SDK the fetch completes
    // inside that call, as the checks before the drain show.
    sdk->remoteValues = {{"adsdk_delay_init_time", "35"}, {"interstitial_ad_scene", "6"}};
    Manager().InitSDK();

    ASSERT_EQ(sdk->remoteDefaults.size(), FirebaseConfig::RemoteConfigDefaultDic().size());
    // Defaults are handed to Firebase as text in dictionary order, so these indexes pin the order
    // as well as the values, and a bool is spelled "False".
    EXPECT_EQ(sdk->remoteDefaults[0], (std::pair<std::string, std::string>{"interstitial_ad_scene", "2"}));
    EXPECT_EQ(sdk->remoteDefaults[2], (std::pair<std::string, std::string>{"boolean_gdpr_show", "False"}));
    // A cache age of zero asks Firebase for fresh values instead of accepting stored ones. The
    // single entry also shows that start-up fetched once.
    EXPECT_EQ(sdk->fetchCacheAges, std::vector<double>{0});
    EXPECT_EQ(sdk->activations, 1);
    EXPECT_TRUE(Manager().IsFetchRemoteSuccess());
    EXPECT_EQ(log.With("[FirebaseDebug] [FirebaseHelper] Remote Config Set").size(), 1u);
    EXPECT_EQ(log.With("[FirebaseDebug] [FirebaseHelper] Remote Cofig Fetch Succeed").size(), 1u);
    EXPECT_EQ(log.With("Remote Cofig Fetch Saved in Local").size(), 1u);
    EXPECT_EQ(log.With("Remote Cofig Key:adsdk_delay_init_time  Value:35").size(), 1u);
    // This key was not served, so its default is logged. The default is a float, and 0.4f widened
    // to double prints as 0.4000000059604645, not 0.4.
    EXPECT_EQ(log.With("Remote Cofig Key:AdLTV_OneDay_Top10Percent  Value:0.4000000059604645").size(), 1u);
    EXPECT_EQ(log.With("[FirebaseManager] ZyAdSdk --- Firebase --- RemoteConfigFetchSuccessCallBack").size(),
              1u);

    // Nothing of the game has heard of it until the main thread runs what was posted.
    EXPECT_EQ(fetchMessages, 0);
    MainThreadQueue::Instance().Drain();
    EXPECT_EQ(fetchMessages, 1);
    // The fetched 35 and 6 now win over the defaults 20 and 2.
    EXPECT_EQ(Manager().GetIntRemoteConfig("adsdk_delay_init_time"), 35);
    EXPECT_EQ(Manager().GetIntRemoteConfig(GFirebaseKey::interstitial_ad_scene), 6);
    // The drained work also runs the update check, which finds no update_popup value here and ends
    // at this log line without a dialog.
    EXPECT_EQ(log.With("No Update Json Str").size(), 1u);
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(FirebaseServices, OnlyACompletedSuccessfulFetchIsActivatedAndAnnounced) {
    struct Case {
        FirebaseTaskOutcome outcome;
        RemoteConfigFetchStatus status;
        const char* line;
        // Stands for four effects that must go together: activation, the success flag, the event
        // to the game and the saved line.
        bool announced;
    };
    // The first two rows expect the same log line, because that line follows the task outcome.
    // Only the fetch status tells them apart, so a completed task whose status is still Pending
    // must not activate anything.
    const Case cases[] = {
        {FirebaseTaskOutcome::Completed, RemoteConfigFetchStatus::Success, "Remote Cofig Fetch Succeed",
         true},
        {FirebaseTaskOutcome::Completed, RemoteConfigFetchStatus::Pending, "Remote Cofig Fetch Succeed",
         false},
        {FirebaseTaskOutcome::Faulted, RemoteConfigFetchStatus::Failure, "Remote Cofig Fetch Fe", false},
        {FirebaseTaskOutcome::Cancelled, RemoteConfigFetchStatus::Failure, "Remote Cofig Fetch Cancel",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + std::string(" / ") + std::string(EnumName(c.status)));
        // The singletons remember an earlier start and fetch, so each case begins with new ones.
        // The sdk pointer has to be replaced too, since the expectations read their counts through
        // it and those must begin at zero.
        test::ResetAnalyticsSingletons();
        sdk = test::InstallRecordingSdks();
        sdk->fetchResult = {c.outcome, c.status, ""};
        sdk->remoteValues = {{"interstitial_ad_scene", "9"}};
        log.lines.clear();
        fetchMessages = 0;
        Start();
        EXPECT_EQ(log.With(c.line).size(), 1u);
        EXPECT_EQ(sdk->activations, c.announced ? 1 : 0);
        EXPECT_EQ(Manager().IsFetchRemoteSuccess(), c.announced);
        EXPECT_EQ(fetchMessages, c.announced ? 1 : 0);
        EXPECT_EQ(log.With("Remote Cofig Fetch Saved in Local").size(), c.announced ? 1u : 0u);
    }
}

TEST_F(FirebaseServices, WithoutFirebaseNoFetchIsMadeAndTheAdDelayAndGateReadTheirDefaults) {
    sdk->firebaseStatus = FirebaseDependencyStatus::UnavailableOther;
    // Values differing from the defaults are laid out on purpose: reading 20 and 2 below proves
    // that the SDK is not asked when its dependencies are unavailable.
    sdk->remoteValues = {{"adsdk_delay_init_time", "35"}, {"interstitial_ad_scene", "6"}};
    Start();
    EXPECT_TRUE(sdk->fetchCacheAges.empty());
    EXPECT_EQ(fetchMessages, 0);
    EXPECT_FALSE(Manager().IsFetchRemoteSuccess());
    EXPECT_EQ(Manager().GetIntRemoteConfig("adsdk_delay_init_time"), 20);
    EXPECT_EQ(Manager().GetIntRemoteConfig(GFirebaseKey::interstitial_ad_scene), 2);
    // Neither messaging line appears, so the permission branch is not reached at all, rather than
    // reached and refused.
    EXPECT_TRUE(log.With("Message Set").empty());
    EXPECT_TRUE(log.With("Don't have the Message Limit").empty());
}

TEST_F(FirebaseServices, MessagingStartsOnTheMainThreadOnlyWithTheNotificationPermission) {
    Manager().InitSDK();
    // Messaging must not be touched during InitSDK itself; the permission is looked at only in the
    // posted work.
    EXPECT_EQ(std::count(sdk->calls.begin(), sdk->calls.end(), "firebase.messaging"), 0);
    MainThreadQueue::Instance().Drain();
    // No maker's plugin: no permission.
    EXPECT_EQ(log.With("[FirebaseDebug] [FirebaseHelper] Don't have the Message Limit").size(), 1u);
    EXPECT_FALSE(sdk->onMessage);

    // A second InitSDK on the same manager would not start again, so the permitted run needs new
    // singletons and a new SDK. The plugin's answer must be set before Start, because the drain
    // inside it asks for the permission.
    test::ResetAnalyticsSingletons();
    test::ResetNativeBridges();
    sdk = test::InstallRecordingSdks();
    auto plugin = test::InstallFakeMakerPlugin();
    plugin->boolAnswers["HaveNotificatoinPermission"] = true;
    Start();
    EXPECT_EQ(log.With("[FirebaseDebug] [FirebaseHelper] Message Set").size(), 1u);
    EXPECT_TRUE(sdk->onMessage);
}

// VersionNumber drops everything that is not a digit and reads the rest as one decimal number:
// "1.10.2" becomes 1102, and "1.2.3-beta4" becomes 1234 because the suffix digit counts too.
// Leading zeros vanish, so "0.0.1" is 1.
TEST(FirebaseVersion, TheDigitsOfAVersionReadAsOneNumber) {
    struct Case {
        const char* version;
        int number;  // -1: refused
    };
    // The result must fit a 32-bit int: 2147483647 is accepted and one more is refused, as are the
    // ten nines of "99.99.99.99.99". Text without digits has no number either.
    const Case cases[] = {
        {"1.10.2", 1102},      {"1.2.0", 120},
        {"1.1.9", 119},        {"v2", 2},
        {"0.0.1", 1},          {"2147483647", 2147483647},
        {"1.2.3-beta4", 1234}, {"", -1},
        {"release", -1},       {"99.99.99.99.99", -1},
        {"2147483648", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        if (c.number < 0) {
            // Both kinds of refusal use the same exception type, so a caller needs only one
            // handler for missing digits and for overflow.
            EXPECT_THROW(FirebaseManager::VersionNumber(c.version), std::invalid_argument);
        } else {
            EXPECT_EQ(FirebaseManager::VersionNumber(c.version), c.number);
        }
    }
}

TEST_F(FirebaseServices, TheUpdateCheckComparesTheAnnouncedVersionWithTheApps) {
    struct Case {
        const char* label;
        const char* appVersion;
        const char* updateText;
        // An empty optional means that no notice is due, whether the app is current or the
        // announced text could not be used.
        std::optional<FirebaseManager::FirebaseUpdateInfo> expected;
        const char* line;
    };
    const char* forced = R"({"upgdate_to_version":"1.2.0","forced_updating":"1","update_text":"New levels"})";
    const char* optional =
        R"({"upgdate_to_version":"1.2.0","forced_updating":"0","update_text":"New levels"})";
    // The middle field of the info is the reverse of forcing: "0" gives true, while "1" and a bare
    // 2 give false, so any of these nonzero values forces. Versions compare as joined digits: 120
    // beats 119, equal numbers need nothing, and 1.10.0 reads as 1100, above 120. Bad input ends
    // in an "Error:" line and no info; nothing is thrown to the caller.
    const Case cases[] = {
        {"forced, older app", "1.1.9", forced,
         FirebaseManager::FirebaseUpdateInfo{"New levels", false, "1.2.0"}, "Need Upadte"},
        {"forced, same version", "1.2.0", forced, std::nullopt, "No need Upadte"},
        {"optional, older app", "1.1.9", optional,
         FirebaseManager::FirebaseUpdateInfo{"New levels", true, "1.2.0"}, "Need Upadte"},
        {"newer app", "1.10.0", optional, std::nullopt, "No need Upadte"},
        {"a bare number forces too", "1.1.9",
         R"({"upgdate_to_version":"1.2.0","forced_updating":2,"update_text":"x"})",
         FirebaseManager::FirebaseUpdateInfo{"x", false, "1.2.0"}, "Need Upadte"},
        {"not JSON", "1.1.9", "update soon", std::nullopt, "Error:"},
        {"not an object", "1.1.9", R"(["1.2.0"])", std::nullopt,
         "Error:the update text is not a JSON object"},
        {"a key missing", "1.1.9", R"({"upgdate_to_version":"1.2.0","update_text":"x"})", std::nullopt,
         "Error:\"forced_updating\" is missing or not a text"},
        {"forced not a number", "1.1.9",
         R"({"upgdate_to_version":"1.2.0","forced_updating":"yes","update_text":"x"})", std::nullopt,
         "Error:\"forced_updating\" is not an integer: yes"},
        {"a version without digits", "1.1.9",
         R"({"upgdate_to_version":"next","forced_updating":"1","update_text":"x"})", std::nullopt,
         "Error:the version 'next' has no digits"},
        {"a version with too many digits", "1.1.9",
         R"({"upgdate_to_version":"1.2.3.4.5.6.7.8.9.0.1","forced_updating":"1","update_text":"x"})",
         std::nullopt, "has too many digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DeviceInfo::SetAppVersion(c.appVersion);
        sdk->remoteValues = {{"update_popup", c.updateText}};
        // Only the first pass really starts Firebase; later passes work because the recording
        // SDK's values are read at the time of the check. The queue is deliberately not drained,
        // as the posted reaction would run its own update check and double the counted lines.
        Manager().InitSDK();
        // Cleared after InitSDK so that start-up lines cannot be mistaken for those of the check.
        log.lines.clear();
        EXPECT_EQ(Manager().UpdateCheck(), c.expected);
        EXPECT_EQ(log.With(c.line).size(), 1u);
        EXPECT_EQ(log.With("Update Json Str:" + std::string(c.updateText)).size(), 1u);
    }
    DeviceInfo::SetAppVersion("1.1.9");
    sdk->remoteValues = {{"update_popup", forced}};
    log.lines.clear();
    Manager().UpdateCheck();
    // One log entry containing a line break: 1.2.0 reads as 120 and 1.1.9 as 119.
    EXPECT_EQ(log.With("onlineVersion:120,\nlocalVersion:119").size(), 1u);
}

TEST_F(FirebaseServices, AFetchThatAnnouncesANewerVersionOpensTheUpdateNotice) {
    DeviceInfo::SetAppVersion("1.1.9");
    sdk->remoteValues = {
        {"update_popup",
         R"({"upgdate_to_version":"1.2.0","forced_updating":"1","update_text":"New levels"})"}};
    Manager().InitSDK();
    // The fetch has already completed, yet the dialog belongs to the main thread and must wait for
    // the drain, which also delivers the fetch event.
    EXPECT_TRUE(dialogs.empty());
    MainThreadQueue::Instance().Drain();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], (FirebaseManager::FirebaseUpdateInfo{"New levels", false, "1.2.0"}));
    EXPECT_EQ(fetchMessages, 1);
}

TEST_F(FirebaseServices, TheConsentSwitchReadsItsRemoteValueAndLogsIt) {
    Start();
    EXPECT_FALSE(Manager().GDPRCheck());
    EXPECT_EQ(log.With("[GDPR] [FirebaseManager] GDPR Remote Config InUse:False").size(), 1u);
    // Changed after start-up without another fetch, which shows that GDPRCheck reads the value
    // anew on each call. The log prints the parsed bool, so the remote "true" appears as "True".
    sdk->remoteValues = {{"boolean_gdpr_show", "true"}};
    EXPECT_TRUE(Manager().GDPRCheck());
    EXPECT_EQ(log.With("GDPR Remote Config InUse:True").size(), 1u);
}

TEST(FirebasePushUrl, OnlyPlainWebAddressesPass) {
    struct Case {
        const char* url;
        bool valid;
    };
    // The whole text has to match, so a good first line followed by a line break and a second
    // address fails, as does a leading blank. Blanks and percent escapes are accepted in the path,
    // but a fragment is not.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.briovelmo.flasko&hl=en", true},
        {"http://flasko.example", true},
        {"https://a-b.example.org/path with blanks/x%20y=1", true},
        {"https://localhost/", false},  // a dotted host name is required
        {"ftp://flasko.example/file", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.briovelmo.flasko", false},
        {"https://flasko.example/#top", false},
        {"https://flasko.example/page\nhttps://other.example", false},
        {" https://flasko.example", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(FireBasePushManager::IsValidUrl(c.url), c.valid);
    }
}

TEST_F(FirebaseServices, DataMessagesOpenAValidUpgradeAddressAndLogEverythingElse) {
    // Permission must be granted before Start, otherwise messaging never sets the callback that
    // Receive needs.
    auto plugin = test::InstallFakeMakerPlugin();
    plugin->boolAnswers["HaveNotificatoinPermission"] = true;
    Start();
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> data;
        const char* line;  // empty: no line expected
        const char* opens;
    };
    // The first case keeps a raw pointer into this string, so it must outlive the table and stay
    // unmodified.
    const std::string store = "https://play.google.com/store/apps/details?id=com.briovelmo.flasko";
    // Type names match exactly, including case, so "upgrade" and "1" are unknown. "Daily" is a
    // known type that neither opens its address nor logs a complaint. The address is checked only
    // for an upgrade, and a missing one is reported differently from an invalid one.
    const Case cases[] = {
        {"upgrade", {{"type", "Upgrade"}, {"params", store}}, "", store.c_str()},
        {"daily", {{"type", "Daily"}, {"params", store}}, "", ""},
        {"no type", {{"params", store}}, "There is an empty type value", ""},
        {"unknown type", {{"type", "upgrade"}, {"params", store}}, "No Valid Type Value", ""},
        {"numeric type", {{"type", "1"}, {"params", store}}, "No Valid Type Value", ""},
        {"no address", {{"type", "Upgrade"}}, "Empty URL Params", ""},
        {"another scheme",
         {{"type", "Upgrade"}, {"params", "intent://open#Intent;end"}},
         "Not Valid URL Params",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.lines.clear();
        opened.clear();
        Receive(c.data);
        EXPECT_EQ(log.With("[FirebaseDebug] [FirebaseHelper] Revice the Message:sender-1").size(), 1u);
        // The number is the count of data pairs, 2 for the full upgrade message and 1 when the
        // type or the address is absent.
        EXPECT_EQ(log.With("[FirebaseMessage] [FireBasePushManager] Revice the Message:" +
                           std::to_string(c.data.size()))
                      .size(),
                  1u);
        if (*c.line) {
            EXPECT_EQ(log.With(std::string("[FirebaseMessage] [FireBasePushManager] ") + c.line).size(), 1u);
        }
        // The whole list is compared, so opening the address twice would fail just as not opening
        // it would.
        EXPECT_EQ(opened, *c.opens ? std::vector<std::string>{c.opens} : std::vector<std::string>{});
    }

    // A message with a notification part is the system's to show.
    opened.clear();
    // The data equals the "upgrade" case that did open the store, so only the notification part
    // can account for the empty list.
    Receive({{"type", "Upgrade"}, {"params", store}}, "A new version is out");
    EXPECT_TRUE(opened.empty());
}
