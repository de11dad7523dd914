/*
 * Checks the static hooks through which the engine reaches its host: opening addresses,
 * minimising, the clipboard and the screen size. A test installs a lambda as the action, calls the
 * matching AppShell function and looks at what the lambda recorded. The hooks and the size are
 * static state, so the fixture resets them around every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AppShell.h"
#include "support/TestFolders.h"

namespace flasko {
namespace {

class AppShellTest : public ::testing::Test {
protected:
    void SetUp() override { AppShell::Reset(); }
    void TearDown() override { AppShell::Reset(); }
};

TEST_F(AppShellTest, WebAddressesOnlyReachTheOpenerAndAsTheyAre) {
    std::vector<std::string> opened;
    AppShell::SetOpenUrlAction([&](const std::string& url) {
        // The opener answers true, so a false result for a refused address comes from OpenUrl
        // itself, and the empty list below shows that the opener was not even asked.
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?hl=en&id=com.x", true},
        {"HTTP://example.com", true},
        {"http://example.com/a;b&c=$(d)", true},  // handed over whole, nothing interprets it
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Both records start afresh for each address; otherwise an address opened or a refusal
        // logged earlier would decide a later case.
        opened.clear();
        test::CapturedLog log;
        EXPECT_EQ(AppShell::OpenUrl(c.url), c.opens) << c.url;
        if (c.opens) {
            EXPECT_EQ(opened, std::vector<std::string>{c.url});
        } else {
            EXPECT_TRUE(opened.empty()) << c.url;
            EXPECT_FALSE(log.lines.empty()) << "a refused address is logged: " << c.url;
        }
    }
}

TEST_F(AppShellTest, HooksDefaultToHarmlessActions) {
    AppShell::Minimize();  // nothing wired: nothing happens
    int minimised = 0;
    AppShell::SetMinimizeAction([&] { ++minimised; });
    AppShell::Minimize();
    EXPECT_EQ(minimised, 1);

    std::string clipboard;
    AppShell::SetClipboardAction([&](const std::string& text) {
        clipboard = text;
        return true;
    });
    EXPECT_TRUE(AppShell::SetClipboardText("share me"));
    EXPECT_EQ(clipboard, "share me");
}

TEST_F(AppShellTest, ScreenSizeKeepsTheLastRealSize) {
    // 1080 x 1920 is what stands after Reset, before a size has been reported.
    EXPECT_EQ(AppShell::ScreenWidth(), 1080);
    EXPECT_EQ(AppShell::ScreenHeight(), 1920);
    AppShell::SetScreenSize(1080, 2340);
    AppShell::SetScreenSize(0, 0);  // what a minimised window reports
    EXPECT_EQ(AppShell::ScreenWidth(), 1080);
    EXPECT_EQ(AppShell::ScreenHeight(), 2340);
}

}  // namespace
}  // namespace flasko
