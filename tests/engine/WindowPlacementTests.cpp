/*
 * Checks how a window's geometry is chosen at start and kept between runs. The first test gives
 * Choose a saved geometry, or none, with a list of display areas and compares every field of the
 * answer. The second saves a geometry in a temporary folder, reads it back, then overwrites the
 * same file with faulty texts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/WindowPlacement.h"
#include "support/TestFolders.h"

using namespace flasko;

namespace {

TEST(WindowPlacement, OpensWhereItWasLeftOrTallAndCentredOnThePrimaryDisplay) {
    const std::vector<RectI> laptop = {{0, 0, 1366, 738}};
    const std::vector<RectI> twoScreens = {{0, 0, 1920, 1040}, {1920, 0, 2560, 1400}};
    struct Case {
        const char* name;
        std::optional<WindowGeometry> saved;
        std::vector<RectI> displays;
        WindowGeometry expected;
    };
    // Fractions are dropped. On the laptop 738 * 0.85 gives 627, 627 * 9 / 16 gives 352, and
    // centring gives (1366 - 352) / 2 = 507 and (738 - 627) / 2 = 55. On the display 600 wide the
    // same rule would give a width of 573, so the width stops at 540, 90% of the display, and the
    // height follows as 540 * 16 / 9 = 960.
    const Case cases[] = {
        {"first run on a laptop: 85% of the height, 9:16", std::nullopt, laptop, {507, 55, 352, 627}},
        {"first run on a large screen", std::nullopt, twoScreens, {711, 78, 497, 884}},
        {"kept on the second display",
         WindowGeometry{2500, 100, 600, 1000, false},
         twoScreens,
         {2500, 100, 600, 1000, false}},
        {"full screen is remembered",
         WindowGeometry{100, 50, 500, 900, true},
         laptop,
         {100, 0, 500, 738, true}},
        {"too tall for the display now: shrunk onto it",
         WindowGeometry{0, 0, 800, 1400, false},
         laptop,
         {0, 0, 800, 738, false}},
        {"off every display: placed anew",
         WindowGeometry{5000, 3000, 500, 900, false},
         laptop,
         {507, 55, 352, 627}},
        {"a narrow portrait display",
         std::nullopt,
         std::vector<RectI>{{0, 0, 600, 1200}},
         {30, 120, 540, 960}},
        {"no display reported", std::nullopt, std::vector<RectI>{}, {449, 60, 382, 680}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowGeometry g = WindowPlacement::Choose(c.saved, c.displays);
        EXPECT_EQ(g.x, c.expected.x);
        EXPECT_EQ(g.y, c.expected.y);
        EXPECT_EQ(g.width, c.expected.width);
        EXPECT_EQ(g.height, c.expected.height);
        EXPECT_EQ(g.fullscreen, c.expected.fullscreen);
    }
}

TEST(WindowPlacement, TheGeometryIsKeptInTheProfileAndBadFilesAreIgnored) {
    test::TempFolder dir;
    const auto file = dir.Path() / "window.json";
    EXPECT_FALSE(WindowPlacement::Load(file));
    // The negative y must survive the round trip: a position above the primary display's origin is
    // valid.
    const WindowGeometry g{120, -20, 600, 1050, true};
    ASSERT_TRUE(WindowPlacement::Save(file, g));
    EXPECT_EQ(WindowPlacement::Load(file), g);
    // Width 10 is refused for its size alone, since 600 with the same height loads in the last
    // text.
    for (const char* bad : {"", "[]", "{\"x\":1}", "{\"x\":1,\"y\":2,\"width\":\"600\",\"height\":900}",
                            "{\"x\":1,\"y\":2,\"width\":10,\"height\":900}",
                            "{\"x\":1,\"y\":2,\"width\":600,"
                            "\"height\":900,\"fullscreen\":3}"}) {
        dir.Write("window.json", bad);
        const auto loaded = WindowPlacement::Load(file);
        if (std::string(bad).find("fullscreen") != std::string::npos) {
            ASSERT_TRUE(loaded) << bad;  // a bad flag only counts as windowed
            EXPECT_FALSE(loaded->fullscreen);
        } else {
            EXPECT_FALSE(loaded) << bad;
        }
    }
}

}  // namespace
