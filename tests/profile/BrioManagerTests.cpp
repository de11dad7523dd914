/*
 * Drives BrioManager in both directions against a fake native plugin. Outgoing calls go from the
 * singleton to a plugin class registered by name, or to the plugin object held in a field of that
 * class, and the fakes record what arrives. Incoming messages are sent by name through
 * NativeMessageRouter and only take effect when the main-thread queue is drained, so a test must
 * drain before it checks their result. The showing state is where the two directions meet: both a
 * show call and a plugin message change it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/NativeMessageRouter.h"
#include "profile/BrioManager.h"
#include "support/FakeNativePlugin.h"
#include "support/TestFolders.h"

namespace flasko {
namespace {

using test::FakeNativePlugin;
using test::FakeNativePluginClass;

class BrioManagerTest : public test::NativeBridgeFixture {
protected:
    void SetUp() override {
        NativeBridgeFixture::SetUp();
        pluginClass = std::make_shared<FakeNativePluginClass>();
        plugin = std::make_shared<FakeNativePlugin>();
        // The plugin object is in place from the start, so a test that needs a plugin still
        // starting up has to empty the fields itself.
        pluginClass->fields[std::string(BrioManager::PluginObjectField)] = plugin;
        NativePluginClasses::Register(std::string(BrioManager::DefaultClazzName), pluginClass);
    }
    // Takes the same route as a message from the plugin, by object name, method name and one
    // string, so the path from router to callback is tested whole.
    static void SendNative(const std::string& method, const std::string& argument) {
        NativeMessageRouter::Instance().Send(std::string(BrioManager::ObjectName), method, argument);
    }

    std::shared_ptr<FakeNativePluginClass> pluginClass;
    std::shared_ptr<FakeNativePlugin> plugin;
};

TEST_F(BrioManagerTest, OpenAdCallsBeforeInitAreIgnoredEvenWithAnAdWaiting) {
    // The fake would answer true if asked, so the false below can only come from the manager
    // refusing before init.
    plugin->boolAnswers["isAdAvailable"] = true;
    auto& brio = BrioManager::Instance();
    EXPECT_FALSE(brio.openAdIsReady());
    brio.openAdRequest();
    brio.openAdShow();
    EXPECT_FALSE(brio.IsOpenAdsShowing());
    EXPECT_TRUE(plugin->calls.empty());
    EXPECT_TRUE(pluginClass->staticCalls.empty());
}

TEST_F(BrioManagerTest, InitStartsThePluginOnceAndThenForwards) {
    plugin->boolAnswers["isAdAvailable"] = true;
    auto& brio = BrioManager::Instance();
    brio.InitOpenAd();
    brio.InitOpenAd();
    // Two inits, one static call: starting the plugin is guarded, so callers may repeat
    // InitOpenAd.
    ASSERT_EQ(pluginClass->staticCalls.size(), 1u);
    EXPECT_EQ(pluginClass->staticCalls[0].method, "initMobileAds");
    EXPECT_TRUE(pluginClass->staticCalls[0].args.empty());

    EXPECT_TRUE(brio.openAdIsReady());
    brio.openAdRequest();
    brio.openAdShow();
    // Showing turns true with the call itself; no message has come from the plugin and nothing was
    // drained.
    EXPECT_TRUE(brio.IsOpenAdsShowing());
    // The exact list also shows that neither the request nor the show asks isAdAvailable again on
    // its own.
    EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"isAdAvailable", "fetchAd", "showAdIfAvailable"}));
}

TEST_F(BrioManagerTest, PluginObjectIsReadUntilThePluginHasSetIt) {
    pluginClass->fields.clear();  // the plugin fills its field only once it has started
    auto& brio = BrioManager::Instance();
    brio.InitOpenAd();
    EXPECT_FALSE(brio.openAdIsReady());
    // Dropped, not kept for later: no fetchAd turns up in the list at the end, after the field has
    // been filled.
    brio.openAdRequest();

    pluginClass->fields[std::string(BrioManager::PluginObjectField)] = plugin;
    plugin->boolAnswers["isAdAvailable"] = true;
    // No second InitOpenAd is needed, so an earlier empty read of the field must not be
    // remembered.
    EXPECT_TRUE(brio.openAdIsReady());
    EXPECT_EQ(plugin->Methods(), std::vector<std::string>{"isAdAvailable"});
}

TEST_F(BrioManagerTest, WithoutThePluginClassEverythingReportsNotReady) {
    NativePluginClasses::Clear();
    auto& brio = BrioManager::Instance();
    brio.InitOpenAd();
    // IsInit only tells that init has run, not that a plugin was found.
    EXPECT_TRUE(brio.IsInit());
    EXPECT_FALSE(brio.openAdIsReady());
    brio.openAdRequest();  // nothing to reach; must not fail
}

TEST_F(BrioManagerTest, NativeMessagesReachTheCallbacksOnTheMainThread) {
    auto& brio = BrioManager::Instance();
    std::vector<std::string> log;
    BrioManager::IdfaTrackStateCallBack.Add([&](const std::string& s) { log.push_back("track " + s); });
    // Reads the state inside the callback to pin the order: the flag changes first, then the
    // subscribers hear of it.
    BrioManager::GoogleOpenAdShowCallBack.Add([&](const std::string&) {
        log.push_back(std::string("show, showing=") +
                      (BrioManager::Instance().IsOpenAdsShowing() ? "1" : "0"));
    });
    BrioManager::GoogleOpenAdDismissCallBack.Add([&](const std::string&) {
        log.push_back(std::string("dismiss, showing=") +
                      (BrioManager::Instance().IsOpenAdsShowing() ? "1" : "0"));
    });
    BrioManager::GoogleOpenAdInitSuccessCallBack.Add(
        [&](bool ok) { log.push_back(ok ? "init true" : "init false"); });

    test::CapturedLog lines;
    SendNative("EmitTrackingAgreeEvent", "[true]");
    SendNative("EmitGoogleOpenAdsInitSuccess", "true");
    SendNative("EmitGoogleOpenAdsInitSuccess", "false");
    SendNative("EmitGoogleOpenAdsShowEvent", "");
    // Sending only queues; a callback that ran here would be running on the sender's thread.
    EXPECT_TRUE(log.empty());
    DrainMainThread();
    EXPECT_TRUE(brio.IsOpenAdsShowing());
    SendNative("EmitGoogleOpenAdsDismissEvent", "");
    DrainMainThread();

    EXPECT_FALSE(brio.IsOpenAdsShowing());
    // Messages of different kinds keep the order they were sent in. The tracking argument arrives
    // as raw text with its brackets, while the init argument has been turned into a bool.
    EXPECT_EQ(log, (std::vector<std::string>{"track [true]", "init true", "init false", "show, showing=1",
                                             "dismiss, showing=0"}));
    const auto att = lines.With("[EmitTrackingAgreeEvent]");
    ASSERT_EQ(att.size(), 1u);
    EXPECT_NE(att[0].find("ATT state:[true]"), std::string::npos);
}

TEST_F(BrioManagerTest, MessagesWithoutSubscribersOnlyChangeTheState) {
    auto& brio = BrioManager::Instance();
    SendNative("EmitGoogleOpenAdsShowEvent", "");
    SendNative("EmitTrackingAgreeEvent", "[false]");
    DrainMainThread();
    // InitOpenAd was not called here, so the state follows plugin messages even without it.
    EXPECT_TRUE(brio.IsOpenAdsShowing());
}

TEST_F(BrioManagerTest, MessagesAfterTheManagerIsGoneAreDropped) {
    BrioManager::Instance();
    int shows = 0;
    BrioManager::GoogleOpenAdShowCallBack.Add([&](const std::string&) { ++shows; });
    // Queued while the manager lives and drained after it is destroyed: the waiting work must
    // notice that and neither touch the manager nor call the subscriber.
    SendNative("EmitGoogleOpenAdsShowEvent", "");
    BrioManager::DestroyInstance();
    test::CapturedLog lines;
    DrainMainThread();
    EXPECT_EQ(shows, 0);
}

}  // namespace
}  // namespace flasko
