/*
 * Drives the desktop's native plugin through PlatformUtil, the way the game calls it, and checks
 * what reaches the desktop, the log and the preference store. The fixture swaps the clipboard, URL
 * and minimise actions for recorders, so those requests end in its lists and counter. A plugin has
 * to be installed before the game first looks one up, which is why a test that changes settings
 * restarts in between. The last case calls a plugin object directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AppShell.h"
#include "engine/PreferenceStore.h"
#include "platform/native/DesktopNativePlugin.h"
#include "profile/GameConfig.h"
#include "profile/NativeMessageReceiver.h"
#include "profile/PlatformUtil.h"
#include "support/FakeNativePlugin.h"
#include "support/TestFolders.h"

namespace flasko {
namespace {

class DesktopNativePluginTest : public test::NativeBridgeFixture {
protected:
    void SetUp() override {
        NativeBridgeFixture::SetUp();
        // Returning true reports success to the caller, as a working clipboard would.
        AppShell::SetClipboardAction([this](const std::string& text) {
            clipboard.push_back(text);
            return true;
        });
        AppShell::SetOpenUrlAction([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        AppShell::SetMinimizeAction([this] { ++minimised; });
    }
    // Another launch: the stores reopen and the game looks its plugin up again.
    static void Restart() {
        // Closing the stores makes the next read come from what was saved, not from memory, and
        // dropping the interface makes the next call find the plugin afresh.
        testing::CloseDefaultStores();
        AndroidNativeInterface::DestroyInstance();
    }

    std::vector<std::string> clipboard;
    std::vector<std::string> opened;
    int minimised = 0;
};

TEST_F(DesktopNativePluginTest, ShareRateAndHomeUseTheDesktop) {
    DesktopNativePlugin::Install();
    PlatformUtil::ShareGame("Sort the colours! https://example.com/x?a=1&b=2");
    PlatformUtil::RateUs();
    PlatformUtil::Home();

    // The & and ? in the text have to arrive unescaped and uncut.
    EXPECT_EQ(clipboard, std::vector<std::string>{"Sort the colours! https://example.com/x?a=1&b=2"});
    EXPECT_EQ(opened, std::vector<std::string>{GameConfig::URL_Store()})
        << "the store page, whole, in one call";
    EXPECT_EQ(minimised, 1);
}

TEST_F(DesktopNativePluginTest, VibrateIsLoggedWithItsDuration) {
    DesktopNativePlugin::Install();
    test::CapturedLog log;
    PlatformUtil::Vibrate(50);
    EXPECT_EQ(log.With("Vibrate 50 ms").size(), 1u);
}

TEST_F(DesktopNativePluginTest, DeviceIdIsCreatedOnceAndKept) {
    DesktopNativePlugin::Install();
    const auto first = PlatformUtil::GetUUIDInKeychain();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(DesktopNativePlugin::IsUUID(*first)) << *first;
    // In the 8-4-4-4-12 layout the third group starts at index 8+1+4+1 = 14 and the fourth at
    // 14+4+1 = 19. Those two characters carry the version and the variant.
    EXPECT_EQ((*first)[14], '4') << "version 4";
    EXPECT_NE(std::string("89ab").find((*first)[19]), std::string::npos) << "RFC 4122 variant";
    EXPECT_EQ(PlatformUtil::GetUUIDInKeychain(), first);

    Restart();
    EXPECT_EQ(PlatformUtil::GetUUIDInKeychain(), first) << "kept across launches";
    EXPECT_EQ(PreferenceStore::Default().GetString(DesktopNativePlugin::UUIDKey), *first);
}

TEST_F(DesktopNativePluginTest, ADamagedStoredIdIsReplaced) {
    // Stored before the first lookup, so the plugin meets a value that fails IsUUID. It has to
    // write the replacement back, or the id would change at each launch.
    PreferenceStore::Default().SetString(DesktopNativePlugin::UUIDKey, "not-a-uuid");
    DesktopNativePlugin::Install();
    const auto id = PlatformUtil::GetUUIDInKeychain();
    ASSERT_TRUE(id.has_value());
    EXPECT_TRUE(DesktopNativePlugin::IsUUID(*id));
    EXPECT_EQ(PreferenceStore::Default().GetString(DesktopNativePlugin::UUIDKey), *id);
}

TEST_F(DesktopNativePluginTest, NewIdsDiffer) {
    EXPECT_NE(DesktopNativePlugin::NewUUID(), DesktopNativePlugin::NewUUID());
}

TEST_F(DesktopNativePluginTest, NotificationPermissionIsASetting) {
    DesktopNativePlugin::Install();
    EXPECT_TRUE(PlatformUtil::HaveNotificatoinPermission());
    Restart();
    DesktopNativePlugin::Install(DesktopNativeSettings{.NotificationPermission = false});
    EXPECT_FALSE(PlatformUtil::HaveNotificatoinPermission());
}

TEST_F(DesktopNativePluginTest, InstallRefererIsAnsweredEmpty) {
    DesktopNativePlugin::Install();
    NativeMessageReceiver receiver;
    test::CapturedLog log;
    PlatformUtil::InstallReferer();
    // The answer is queued for the main thread, and the drain returns how many messages it ran:
    // exactly one.
    EXPECT_EQ(DrainMainThread(), 1u);
    EXPECT_EQ(log.With("InstallReferer requested").size(), 1u);
    // The colon keeps this from matching the "requested" line above.
    EXPECT_EQ(log.With("InstallReferer:").size(), 1u);
}

TEST_F(DesktopNativePluginTest, UnknownMethodsAnswerNothing) {
    DesktopNativePlugin plugin;
    test::CapturedLog log;
    plugin.Call("Fly", {});
    EXPECT_FALSE(plugin.CallBool("CanFly", {}));
    EXPECT_EQ(plugin.CallString("FlightPlan", {}), std::nullopt);
    // One line for each of the three kinds of call, none of which throws.
    EXPECT_EQ(log.With("Unknown").size(), 3u);
}

}  // namespace
}  // namespace flasko
