/*
 * Checks how the canvas fits itself to a screen, with and without letterboxing, and how points
 * convert between screen pixels, canvas units and the 0..1 viewport. The tests set a screen size
 * on the Canvas singleton and read back its size, its viewport or converted points. The reference
 * is 1080 x 1920 units with the origin in the middle and y up, while screen pixels start at the
 * top left with y down.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"

using namespace flasko;

namespace {

struct ScreenCase {
    int w, h;
    bool matchesWidth;
    Vec2 canvasSize;
};

// Serves the parameterised test and a plain TEST_F alike; only the former has a parameter, so
// GetParam must not be called in the latter.
class CanvasFit : public test::EngineTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasFit, TallScreensKeepTheReferenceWidthOthersItsHeight) {
    const ScreenCase c = GetParam();
    EXPECT_EQ(Canvas::MatchesWidth(c.w, c.h), c.matchesWidth);
    Canvas& canvas = Canvas::Instance();
    canvas.SetScreenSize(c.w, c.h);
    // One scale serves both axes. 540 x 1080 keeps the width: scale 0.5, so 1080 x 2160 units.
    // 1200 x 1600 keeps the height: scale 1600 / 1920 = 0.833, so 1440 x 1920 units.
    canvas.FitToScreen();
    test::ExpectNear(canvas.Size(), c.canvasSize, 0.01f);
    test::ExpectNear(canvas.Root().Size(), c.canvasSize, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasFit,
                         ::testing::Values(ScreenCase{1080, 2340, true, {1080, 2340}},
                                           ScreenCase{1080, 1920, false, {1080, 1920}},
                                           ScreenCase{540, 1080, true, {1080, 2160}},
                                           ScreenCase{1440, 2560, false, {1080, 1920}},
                                           ScreenCase{1200, 1600, false, {1440, 1920}}));

TEST(CanvasFitRule, DegenerateScreensMatchHeight) {
    // A width of zero gives no usable ratio of height to width; the answer falls to the height.
    EXPECT_FALSE(Canvas::MatchesWidth(0, 100));
}

// Letterboxed, the reference canvas always shows whole: wide screens get bars at the sides,
// screens taller than 9:21 bars above and below.
TEST_F(CanvasFit, LetterboxedTheWholeReferenceCanvasShowsAtEverySize) {
    struct Case {
        int w, h;
        Vec2 size;
        Rect viewport;
    };
    // At 360 x 1200 the 9:21 limit allows a height of 360 * 21 / 9 = 840, which leaves bars of 180
    // above and below. At 1600 x 900 the scale is 900 / 1920 = 0.46875, the canvas is 506.25
    // pixels wide and each side bar is 546.875.
    const Case cases[] = {
        {1080, 1920, {1080, 1920}, {0, 0, 1080, 1920}},
        {450, 975, {1080, 2340}, {0, 0, 450, 975}},
        {360, 1200, {1080, 2520}, {0, 180, 360, 840}},
        {1600, 900, {1080, 1920}, {546.875f, 0, 506.25f, 900}},
        {500, 950, {1080, 2052}, {0, 0, 500, 950}},  // 1.9: height matching would cut the sides
    };
    Canvas& canvas = Canvas::Instance();
    canvas.SetLetterbox(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        canvas.SetScreenSize(c.w, c.h);
        test::ExpectNear(canvas.Size(), c.size, 0.01f);
        const Rect v = canvas.Viewport();
        EXPECT_NEAR(v.x, c.viewport.x, 0.01f);
        EXPECT_NEAR(v.y, c.viewport.y, 0.01f);
        EXPECT_NEAR(v.w, c.viewport.w, 0.01f);
        EXPECT_NEAR(v.h, c.viewport.h, 0.01f);
        // The canvas's corners are the viewport's.
        test::ExpectNear(canvas.CanvasToScreen({-c.size.x / 2, c.size.y / 2}), {v.x, v.y}, 0.01f);
        // The y signs swap: the screen's lower right corner is at positive x and negative y on the
        // canvas.
        test::ExpectNear(canvas.ScreenToCanvas({v.x + v.w, v.y + v.h}), {c.size.x / 2, -c.size.y / 2}, 0.01f);
        EXPECT_GE(c.size.x, 1080);
        EXPECT_GE(c.size.y, 1920);
    }
    // Canvas is a singleton, so the mode is switched back rather than left on for whatever runs
    // next.
    canvas.SetLetterbox(false);
}

class CanvasTest : public test::EngineTest {};

// Nothing in the bars takes a press: the canvas root clips presses (and drawing) to itself.
TEST_F(CanvasTest, ThePillarboxBarsTakeNoPresses) {
    Canvas& canvas = Canvas::Instance();
    canvas.SetLetterbox(true);
    canvas.SetScreenSize(1600, 900);
    Node* wide = CanvasRoot().AddChild("Wide");
    // Wide enough to lie under the bars: at scale 0.46875 the pixel x of 100 is (100 - 800) /
    // 0.46875 = -1493 units, within the node's 2000 to each side but past the canvas edge at -540.
    // Only the root's clipping can make that press miss.
    wide->SetSizeDelta({4000, 400});
    wide->AddComponent<Image>();
    const Vec2 inside = canvas.ScreenToCanvas({800, 450});
    const Vec2 bar = canvas.ScreenToCanvas({100, 450});
    EXPECT_EQ(Input::Instance().Raycast(inside).node, wide);
    EXPECT_EQ(Input::Instance().Raycast(bar).node, nullptr);
    canvas.SetLetterbox(false);
    // Without letterboxing the canvas spans the whole screen, about 3413 units, so the same pixel
    // now hits the node.
    EXPECT_EQ(Input::Instance().Raycast(canvas.ScreenToCanvas({100, 450})).node, wide);
}

TEST_F(CanvasTest, ScreenAndCanvasCoordinatesConvertBothWays) {
    Canvas& canvas = Canvas::Instance();
    canvas.SetScreenSize(540, 960);
    test::ExpectNear(canvas.ScreenToCanvas({270, 480}), {0, 0});
    // At scale 0.5 the corner lies 270 / 0.5 = 540 units left of the middle and 480 / 0.5 = 960
    // above it.
    test::ExpectNear(canvas.ScreenToCanvas({0, 0}), {-540, 960});
    test::ExpectNear(canvas.CanvasToScreen({540, -960}), {540, 960});
    test::ExpectNear(canvas.CanvasToScreen(canvas.ScreenToCanvas({33, 77})), {33, 77});
}

TEST_F(CanvasTest, ViewportSplitsTheScreenAtItsMiddle) {
    Node* left = CanvasRoot().AddChild("Left");
    left->SetAnchoredPosition({-270, 300});
    Node* right = CanvasRoot().AddChild("Right");
    right->SetAnchoredPosition({10, 0});
    const Vec2 vl = Canvas::Instance().WorldToViewport(left->WorldPosition());
    // -270 / 1080 + 0.5 = 0.25. The viewport's y grows upwards like the canvas's, so 300 units up
    // gives more than a half.
    EXPECT_NEAR(vl.x, 0.25f, 1e-5);
    EXPECT_NEAR(vl.y, 0.5f + 300.0f / 1920, 1e-5);
    EXPECT_GT(Canvas::Instance().WorldToViewport(right->WorldPosition()).x, 0.5f);
}

}  // namespace
