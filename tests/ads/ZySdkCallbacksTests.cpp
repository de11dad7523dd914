// The receiver of the ad plugin's events: every event type of its table raises its list with
// the event's arguments; malformed texts and unknown types raise nothing and leave a debug line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ZyLogger.h"
#include "ads/ZySdkCallbacks.h"
#include "engine/MainThreadQueue.h"
#include "engine/NativeMessageRouter.h"
#include "support/FakeNativePlugin.h"
#include "support/TestFolders.h"

namespace flasko {
namespace {

// Feeds JSON texts to the callback receiver and compares what its event lists raise. Listen puts a
// recording handler on each list, and a handler writes its list's name and arguments into
// `raised`, so a test can check both which list fired and what it was given. Most tests call
// OnZyCallback directly; one goes through the message router and the main thread queue. The
// receiver behind Instance() is shared by the tests, so the bridge is reset before the handlers
// are added and again at the end.
class ZySdkCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetAdBridge();
        // The debug lines checked below need the logger switched on. The last test switches it
        // off, so it is set again for each test.
        ZyLogger::SetLogEnabled(true);
        Listen();
    }
    void TearDown() override { test::ResetAdBridge(); }

    // Every list writes "<list>(<arguments>)" into `raised`.
    void Listen() {
        // The handlers keep a pointer to this fixture while the receiver outlives it, so they must
        // not be raised after the test has ended.
        auto& in = ZySdkCallbacks::Instance();
        // Makes a handler for a list without arguments. The name is kept as a bare pointer, which
        // holds because the callers pass string literals.
        auto none = [this](const char* name) {
            return [this, name] { raised.push_back(std::string(name) + "()"); };
        };
        // Makes a handler for a list that passes only the ad id, giving for example
        // "RvLoaded(r1)".
        auto one = [this](const char* name) {
            return
                [this, name](const std::string& id) { raised.push_back(std::string(name) + "(" + id + ")"); };
        };
        // Makes a handler for the failure lists; id and error are joined by a comma without a
        // space, as in "RvLoadFailed(r1,e)".
        auto two = [this](const char* name) {
            return [this, name](const std::string& id, const std::string& error) {
                raised.push_back(std::string(name) + "(" + id + "," + error + ")");
            };
        };
        in.OnSdkInitializedEvent.Add(none("SdkInitialized"));
        // Written by hand because the argument is a bool, which has to be spelled out as text.
        in.OnConsentCheckResultEvent.Add([this](bool subject) {
            raised.push_back(std::string("ConsentCheckResult(") + (subject ? "true" : "false") + ")");
        });
        in.OnConsentDialogDismissEvent.Add(none("ConsentDialogDismiss"));
        in.OnInterstitialLoadedEvent.Add(one("InterstitialLoaded"));
        in.OnInterstitialLoadFailedEvent.Add(two("InterstitialLoadFailed"));
        in.OnInterstitialDisplayedEvent.Add(one("InterstitialDisplayed"));
        in.OnInterstitialDisplayFailedEvent.Add(two("InterstitialDisplayFailed"));
        in.OnInterstitialClickedEvent.Add(one("InterstitialClicked"));
        in.OnInterstitialOpenedEvent.Add(one("InterstitialOpened"));
        in.OnInterstitialClosedEvent.Add(one("InterstitialClosed"));
        in.OnRvLoadedEvent.Add(one("RvLoaded"));
        in.OnRvLoadFailedEvent.Add(two("RvLoadFailed"));
        in.OnRvDisplayedEvent.Add(one("RvDisplayed"));
        in.OnRvDisplayFailedEvent.Add(two("RvDisplayFailed"));
        in.OnRvClickedEvent.Add(one("RvClicked"));
        in.OnRvOpenedEvent.Add(one("RvOpened"));
        in.OnRvClosedEvent.Add(one("RvClosed"));
        // The amount is printed as a number, so the fallback value -1 can be seen in the result.
        in.OnRvRewardedEvent.Add([this](const std::string& id, const std::string& label, int amount) {
            raised.push_back("RvRewarded(" + id + "," + label + "," + std::to_string(amount) + ")");
        });
        in.OnBannerLoadedEvent.Add(one("BannerLoaded"));
        in.OnBannerLoadFailedEvent.Add(two("BannerLoadFailed"));
        in.OnBannerClickedEvent.Add(one("BannerClicked"));
        in.OnBannerOpenedEvent.Add(one("BannerOpened"));
        in.OnBannerClosedEvent.Add(one("BannerClosed"));
        in.OnBannerExpandedEvent.Add(one("BannerExpanded"));
        in.OnBannerCollapsedEvent.Add(one("BannerCollapsed"));
        in.OnMRecLoadedEvent.Add(one("MRecLoaded"));
        in.OnMRecLoadFailedEvent.Add(two("MRecLoadFailed"));
        in.OnMRecClickedEvent.Add(one("MRecClicked"));
        in.OnMRecOpenedEvent.Add(one("MRecOpened"));
        in.OnMRecClosedEvent.Add(one("MRecClosed"));
        in.OnMRecExpandedEvent.Add(one("MRecExpanded"));
        in.OnMRecCollapsedEvent.Add(one("MRecCollapsed"));
    }

    // Entries in the order raised. The tests clear it between inputs, so a comparison covers one
    // event.
    std::vector<std::string> raised;
};

TEST_F(ZySdkCallbacksTest, EveryEventTypeRaisesItsListWithItsArguments) {
    // The text handed to the receiver and the single entry it must leave in `raised`.
    struct Case {
        const char* json;
        const char* raised;
    };
    const Case cases[] = {
        {R"({"type":"OnSdkInitializedCallback"})", "SdkInitialized()"},
        {R"({"type":"OnConsentCheckResult","isSubjectToGDPR":true})", "ConsentCheckResult(true)"},
        {R"({"type":"OnConsentCheckResult","isSubjectToGDPR":"true"})", "ConsentCheckResult(false)"},
        {R"({"type":"OnConsentCheckResult"})", "ConsentCheckResult(false)"},
        {R"({"type":"OnConsentDialogDismiss"})", "ConsentDialogDismiss()"},
        {R"({"type":"OnInterstitialLoadedCallback","ad_id":"i1"})", "InterstitialLoaded(i1)"},
        {R"({"type":"OnInterstitialLoadFailedCallback","ad_id":"i1","error":"no fill"})",
         "InterstitialLoadFailed(i1,no fill)"},
        {R"({"type":"OnInterstitialDisplayedCallback","ad_id":"i1"})", "InterstitialDisplayed(i1)"},
        {R"({"type":"OnInterstitialDisplayFailedCallback","ad_id":"i1","error":"e"})",
         "InterstitialDisplayFailed(i1,e)"},
        {R"({"type":"OnInterstitialClickedCallback","ad_id":"i1"})", "InterstitialClicked(i1)"},
        {R"({"type":"OnInterstitialOpenedCallback","ad_id":"i1"})", "InterstitialOpened(i1)"},
        {R"({"type":"OnInterstitialClosedCallback","ad_id":"i1"})", "InterstitialClosed(i1)"},
        {R"({"type":"OnRvLoadedCallback","ad_id":"r1"})", "RvLoaded(r1)"},
        {R"({"type":"OnRvLoadFailedCallback","ad_id":"r1","error":"e"})", "RvLoadFailed(r1,e)"},
        {R"({"type":"OnRvDisplayedCallback","ad_id":"r1"})", "RvDisplayed(r1)"},
        {R"({"type":"OnRvDisplayFailedCallback","ad_id":"r1","error":"e"})", "RvDisplayFailed(r1,e)"},
        {R"({"type":"OnRvClickedCallback","ad_id":"r1"})", "RvClicked(r1)"},
        {R"({"type":"OnRvOpenedCallback","ad_id":"r1"})", "RvOpened(r1)"},
        {R"({"type":"OnRvClosedCallback","ad_id":"r1"})", "RvClosed(r1)"},
        {R"({"type":"OnRvRewardedCallback","ad_id":"r1","reward_label":"coins","reward_amount":5})",
         "RvRewarded(r1,coins,5)"},
        {R"({"type":"OnRvRewardedCallback","ad_id":"r1","reward_label":"coins","reward_amount":"7"})",
         "RvRewarded(r1,coins,7)"},
        {R"({"type":"OnRvRewardedCallback","ad_id":"r1","reward_label":"coins","reward_amount":"7x"})",
         "RvRewarded(r1,coins,-1)"},
        {R"({"type":"OnRvRewardedCallback","ad_id":"r1","reward_label":"coins","reward_amount":2.5})",
         "RvRewarded(r1,coins,-1)"},
        {R"({"type":"OnRvRewardedCallback","ad_id":"r1","reward_label":"coins"})", "RvRewarded(r1,coins,-1)"},
        {R"({"type":"OnBannerLoadedCallback","ad_id":"b1"})", "BannerLoaded(b1)"},
        {R"({"type":"OnBannerLoadFailedCallback","ad_id":"b1","error":"e"})", "BannerLoadFailed(b1,e)"},
        {R"({"type":"OnBannerClickedCallback","ad_id":"b1"})", "BannerClicked(b1)"},
        {R"({"type":"OnBannerOpenedCallback","ad_id":"b1"})", "BannerOpened(b1)"},
        {R"({"type":"OnBannerClosedCallback","ad_id":"b1"})", "BannerClosed(b1)"},
        {R"({"type":"OnBannerExpandedCallback","ad_id":"b1"})", "BannerExpanded(b1)"},
        {R"({"type":"OnBannerCollapsedCallback","ad_id":"b1"})", "BannerCollapsed(b1)"},
        {R"({"type":"OnMRecLoadedCallback","ad_id":"m1"})", "MRecLoaded(m1)"},
        {R"({"type":"OnMRecLoadFailedCallback","ad_id":"m1","error":"e"})", "MRecLoadFailed(m1,e)"},
        {R"({"type":"OnMRecClickedCallback","ad_id":"m1"})", "MRecClicked(m1)"},
        {R"({"type":"OnMRecOpenedCallback","ad_id":"m1"})", "MRecOpened(m1)"},
        {R"({"type":"OnMRecClosedCallback","ad_id":"m1"})", "MRecClosed(m1)"},
        {R"({"type":"OnMRecExpandedCallback","ad_id":"m1"})", "MRecExpanded(m1)"},
        {R"({"type":"OnMRecCollapsedCallback","ad_id":"m1"})", "MRecCollapsed(m1)"},
    };
    // One capture spans the whole loop, so the check after it covers all the cases at once.
    test::CapturedLog log;
    for (const auto& c : cases) {
        raised.clear();
        ZySdkCallbacks::Instance().OnZyCallback(c.json);
        // Comparing the whole vector also catches a second list raised by the same event.
        EXPECT_EQ(raised, std::vector<std::string>{c.raised}) << c.json;
    }
    EXPECT_TRUE(log.With("dropped").empty());
}

// The texts fail at different stages: no JSON, JSON that is not an object, a type that is absent
// or not text, a required argument that is absent or not text, and a type that raises no list. A
// missing reward label drops the event, whereas a missing reward amount does not.
TEST_F(ZySdkCallbacksTest, MalformedOrUnknownEventsAreDroppedWithADebugLine) {
    const char* texts[] = {
        "",
        "not json",
        R"(["OnRvLoadedCallback"])",
        R"("OnRvLoadedCallback")",
        R"({"ad_id":"r1"})",
        R"({"type":7,"ad_id":"r1"})",
        R"({"type":"OnRvLoadedCallback"})",
        R"({"type":"OnRvLoadedCallback","ad_id":12})",
        R"({"type":"OnRvLoadFailedCallback","ad_id":"r1"})",
        R"({"type":"OnRvRewardedCallback","ad_id":"r1","reward_amount":1})",
        R"({"type":"OnAdEventCallback","ad_event_key":"k","ad_event_params":{}})",
        R"({"type":"OnSomethingNew","ad_id":"r1"})",
    };
    for (const char* text : texts) {
        // A new capture for each text, so the counts of one belong to that text alone.
        test::CapturedLog log;
        ZySdkCallbacks::Instance().OnZyCallback(text);
        EXPECT_TRUE(raised.empty()) << text;
        // The input leaves two lines: one echoing the text after a colon, and one saying it was
        // dropped. The colon keeps the two searches apart, even for the empty text.
        EXPECT_EQ(log.With("Debug [ZY_AD_SDK] OnZyCallback dropped").size(), 1u) << text;
        EXPECT_EQ(log.With(std::string("Debug [ZY_AD_SDK] OnZyCallback:") + text).size(), 1u) << text;
        // If a text did raise something, this keeps it from failing the checks of the texts that
        // follow.
        raised.clear();
    }
}

TEST_F(ZySdkCallbacksTest, EventsArriveThroughTheNativeMessagePathOnTheMainThread) {
    // The target and method are given by name, as the native side does; Send only queues the
    // message.
    NativeMessageRouter::Instance().Send("ZySdkCallbacks", "OnZyCallback",
                                         R"({"type":"OnRvLoadedCallback","ad_id":"r9"})");
    EXPECT_TRUE(raised.empty()) << "not before the main thread runs its queue";
    // Runs the queued message on the calling thread, so the handler has finished before the next
    // check.
    MainThreadQueue::Instance().Drain();
    EXPECT_EQ(raised, std::vector<std::string>{"RvLoaded(r9)"});
}

// Uses a text that would leave two debug lines with logging on, so an empty result comes from the
// switch and not from the input.
TEST_F(ZySdkCallbacksTest, TheBridgeLogStaysSilentUntilSwitchedOn) {
    ZyLogger::SetLogEnabled(false);
    test::CapturedLog log;
    ZySdkCallbacks::Instance().OnZyCallback("not json");
    EXPECT_TRUE(log.With("ZY_AD_SDK").empty());
}

}  // namespace
}  // namespace flasko
