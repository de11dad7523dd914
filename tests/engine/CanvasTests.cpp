#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Canvas.h"

using namespace flasko;

namespace {

struct ScreenCase {
    int w, h;
    bool matchesWidth;
    Vec2 canvasSize;
};

class CanvasFit : public test::EngineTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasFit, TallScreensKeepTheReferenceWidthOthersItsHeight) {
    const ScreenCase c = GetParam();
    EXPECT_EQ(Canvas::MatchesWidth(c.w, c.h), c.matchesWidth);
    Canvas& canvas = Canvas::Instance();
    canvas.SetScreenSize(c.w, c.h);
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
    EXPECT_FALSE(Canvas::MatchesWidth(0, 100));
}

class CanvasTest : public test::EngineTest {};

TEST_F(CanvasTest, ScreenAndCanvasCoordinatesConvertBothWays) {
    Canvas& canvas = Canvas::Instance();
    canvas.SetScreenSize(540, 960);
    test::ExpectNear(canvas.ScreenToCanvas({270, 480}), {0, 0});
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
    EXPECT_NEAR(vl.x, 0.25f, 1e-5);
    EXPECT_NEAR(vl.y, 0.5f + 300.0f / 1920, 1e-5);
    EXPECT_GT(Canvas::Instance().WorldToViewport(right->WorldPosition()).x, 0.5f);
}

}  // namespace
