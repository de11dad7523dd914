/*
 * Checks that platform calls reach an installed plugin by method name and with their arguments,
 * and that they answer with fixed fallbacks when there is none. The tests install a fake plugin
 * through the bridge fixture; it hands out canned answers and records the calls it gets. A plugin
 * must be installed before the first platform call, because the result of that lookup is kept. The
 * screen-fit test needs no plugin and checks a pure size rule.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AppShell.h"
#include "profile/AndroidNativeInterface.h"
#include "profile/PlatformUtil.h"
#include "support/FakeNativePlugin.h"
#include "support/TestFolders.h"

namespace flasko {
namespace {

using test::NativeBridgeFixture;

class PlatformUtilTest : public NativeBridgeFixture {};

TEST_F(PlatformUtilTest, WithoutAPluginCallsDoNothingAndQueriesAnswerNone) {
    PlatformUtil::ShareGame("text");
    PlatformUtil::RateUs();
    PlatformUtil::Vibrate(50);
    PlatformUtil::InstallReferer();
    PlatformUtil::Home();
    EXPECT_FALSE(PlatformUtil::HaveNotificatoinPermission());
    // A missing UUID is nullopt while a missing IDFV is the empty string, so callers have to test
    // the two differently.
    EXPECT_EQ(PlatformUtil::GetUUIDInKeychain(), std::nullopt);
    EXPECT_EQ(PlatformUtil::GetIDFV(), "");
    EXPECT_FALSE(PlatformUtil::IsHighVersion(13));
    EXPECT_FALSE(AndroidNativeInterface::Instance().HasPlugin());
}

TEST_F(PlatformUtilTest, CallsReachThePluginByNameWithTheirArguments) {
    auto plugin = InstallMakerPlugin();
    plugin->boolAnswers["HaveNotificatoinPermission"] = true;
    plugin->textAnswers["GetUUID"] = "1b4e28ba-2fa1-4d3b-a3f5-ef19b5a7633b";

    PlatformUtil::ShareGame("Sort the colours!");
    PlatformUtil::RateUs();
    PlatformUtil::Vibrate(50);
    PlatformUtil::InstallReferer();
    PlatformUtil::Home();
    EXPECT_TRUE(PlatformUtil::HaveNotificatoinPermission());
    EXPECT_EQ(PlatformUtil::GetUUIDInKeychain(), "1b4e28ba-2fa1-4d3b-a3f5-ef19b5a7633b");

    // GetUUIDInKeychain goes out as "GetUUID"; the other calls keep their own names, including the
    // odd spelling.
    EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"ShareGame", "RateUs", "Vibrate", "InstallReferer",
                                                           "Home", "HaveNotificatoinPermission", "GetUUID"}));
    EXPECT_EQ(plugin->calls[0].args, std::vector<NativeArg>{NativeArg(std::string("Sort the colours!"))});
    EXPECT_EQ(plugin->calls[2].args, std::vector<NativeArg>{NativeArg(50)});
    EXPECT_TRUE(plugin->calls[1].args.empty());
}

TEST_F(PlatformUtilTest, ThePluginIsLookedUpOnceAndAMissingOneIsNotRetried) {
    EXPECT_FALSE(PlatformUtil::HaveNotificatoinPermission());  // first use: nothing installed
    auto late = InstallMakerPlugin();
    late->boolAnswers["HaveNotificatoinPermission"] = true;
    // The failed lookup above is remembered, so the canned true of the late plugin is not seen.
    EXPECT_FALSE(PlatformUtil::HaveNotificatoinPermission());
    EXPECT_TRUE(late->calls.empty());
}

TEST_F(PlatformUtilTest, ScreenFitMatchesTheWidthFromAnAspectOfTwo) {
    struct Case {
        int width, height;
        bool fit;
    };
    // The height must be at least twice the width: 2 * 1080 = 2160 fits exactly, 2 * 1440 = 2880
    // leaves 2879 one short. Width 0 answers false although 1920 is more than twice 0.
    const Case cases[] = {
        {1080, 2340, true}, {1080, 1920, false}, {1080, 2160, true}, {1440, 2879, false}, {0, 1920, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlatformUtil::IsNeedScreenFit(c.width, c.height), c.fit) << c.width << "x" << c.height;
    }

    test::CapturedLog log;
    AppShell::SetScreenSize(1080, 2340);
    EXPECT_TRUE(PlatformUtil::IsNeedScreenFit());
    EXPECT_EQ(log.With("Screen width:1080 height:2340").size(), 1u);
}

}  // namespace
}  // namespace flasko
