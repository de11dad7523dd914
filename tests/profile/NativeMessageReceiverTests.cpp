/*
 * Checks that the device id is read from the native plugin on Init, and that a device token sent
 * as a native message is stored and logged once the main-thread queue has been drained. The
 * receiver listens for as long as it exists, so the tests keep it alive during a send and look at
 * the router after its destruction.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/NativeMessageRouter.h"
#include "profile/MobleInfoManager.h"
#include "profile/NativeMessageReceiver.h"
#include "support/FakeNativePlugin.h"
#include "support/TestFolders.h"

namespace flasko {
namespace {

class DeviceInfoTest : public test::NativeBridgeFixture {};

TEST_F(DeviceInfoTest, InitReadsTheDeviceIdFromThePlugin) {
    auto plugin = InstallMakerPlugin();
    plugin->textAnswers["GetUUID"] = "1b4e28ba-2fa1-4d3b-a3f5-ef19b5a7633b";
    auto& info = MobleInfoManager::Instance();
    info.Init();
    EXPECT_EQ(info.UUID(), "1b4e28ba-2fa1-4d3b-a3f5-ef19b5a7633b");
    // The plugin was given an answer for the UUID alone, so the other ids stay empty.
    EXPECT_EQ(info.IDFV(), "");
    EXPECT_EQ(info.GoogleAdId(), "");
}

TEST_F(DeviceInfoTest, InitWithoutPluginLeavesTheDeviceIdEmpty) {
    auto& info = MobleInfoManager::Instance();
    info.Init();
    EXPECT_EQ(info.UUID(), "");
}

TEST_F(DeviceInfoTest, DeviceTokenMessageIsKeptAndLogged) {
    NativeMessageReceiver receiver;
    // The log capture has to start before the message is sent, or the line would be missed.
    test::CapturedLog log;
    NativeMessageRouter::Instance().Send(std::string(NativeMessageReceiver::ObjectName), "SetDeviceToken",
                                         "tok-123");
    // Handling is finished on the main thread, so the queue is drained before the token is read.
    DrainMainThread();
    EXPECT_EQ(MobleInfoManager::Instance().DeviceToken(), "tok-123");
    EXPECT_EQ(log.With("DeviceToken:tok-123").size(), 1u);
}

// The inner braces destroy the receiver at once. Its handler must be gone by then, or a later
// message would reach a dead object.
TEST_F(DeviceInfoTest, ReceiverStopsListeningWhenDestroyed) {
    { NativeMessageReceiver receiver; }
    EXPECT_FALSE(
        NativeMessageRouter::Instance().IsRegistered(NativeMessageReceiver::ObjectName, "SetDeviceToken"));
}

}  // namespace
}  // namespace flasko
