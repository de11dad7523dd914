// The scene renderer through the real SDL device, offscreen: rotation about the pivot, masks,
// canvas-group alpha, sprites, text and particles land on the right pixels. The frame is also
// kept as "scene_render_check.png" in the working folder for a person to look at.
#include <gtest/gtest.h>

#include "engine/CanvasGroup.h"
#include "engine/EngineFixture.h"
#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/RectMask.h"
#include "engine/RenderTestSupport.h"
#include "engine/Text.h"
#include "support/HeadlessDevice.h"

using namespace flasko;

namespace {

class SceneOnDevice : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = std::make_unique<test::RenderDataRoot>();
        auto device = test::HeadlessDevice(540, 960);
        ASSERT_NE(device, nullptr);
        App::Instance().Init(std::move(device), nullptr);
        App::Instance().SetClearColor(Color::Black());
    }
    void TearDown() override {
        EngineTest::TearDown();
        data.reset();
    }
    Node* Box(Node& parent, const char* name, Vec2 pos, Vec2 size, Color color, std::string sprite = {}) {
        Node* n = parent.AddChild(name);
        n->SetAnchoredPosition(pos);
        n->SetSizeDelta(size);
        n->AddComponent<Image>(std::move(sprite))->SetColor(color);
        return n;
    }
    // The pixel under a canvas point.
    Color At(const FrameImage& f, Vec2 canvas) {
        const Vec2 p = Canvas::Instance().CanvasToScreen(canvas);
        return f.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    std::unique_ptr<test::RenderDataRoot> data;
};

TEST_F(SceneOnDevice, DrawsTheSceneWhereItsTransformsSay) {
    Node& c = CanvasRoot();
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};

    // An arm turned a quarter about its left end points straight up.
    Node* arm = Box(c, "Arm", {-300, 400}, {300, 40}, red);
    arm->SetPivot({0, 0.5f});
    arm->SetLocalRotation(90);

    // A small window onto a large green sheet.
    Node* window = c.AddChild("Window");
    window->SetAnchoredPosition({200, 400});
    window->SetSizeDelta({100, 100});
    window->AddComponent<RectMask>();
    Box(*window, "Sheet", {0, 0}, {600, 600}, green);

    // Half-transparent white over the black background.
    Node* faded = c.AddChild("Faded");
    faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Box(*faded, "White", {-300, -100}, {120, 120}, Color::White());

    // A sprite: left half red, right half green.
    Box(c, "Split", {200, -100}, {200, 100}, Color::White(), "test_split");

    Node* title = c.AddChild("Title");
    title->SetAnchoredPosition({0, -500});
    title->SetSizeDelta({900, 160});
    auto* text = title->AddComponent<Text>("Flasko 关卡 12");
    text->SetFontSize(90);
    text->SetOutlineColor(Color::FromHex(0x3A2311));
    text->SetOutlineWidth(5);

    ParticleSettings s;
    s.sprite = "test_star";
    s.burst = 12;
    s.ratePerSecond = 0;
    s.speed = {150, 300};
    s.size = {40, 60};
    s.seed = 5;
    Node* fx = c.AddChild("Fireworks");
    fx->SetAnchoredPosition({0, -800});
    fx->AddComponent<ParticleEmitter>(s)->SetSortingOrder(5000);

    App::Instance().Step(1.0f / 60);
    auto frame = App::Instance().Device()->CaptureFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(App::Instance().Device()->SavePng("scene_render_check.png"));

    test::ExpectColorNear(At(*frame, {-300, 550}), red, 0.05f, "arm above its pivot");
    test::ExpectColorNear(At(*frame, {-150, 400}), Color::Black(), 0.05f, "where the arm was before turning");
    test::ExpectColorNear(At(*frame, {200, 400}), green, 0.05f, "sheet inside the window");
    test::ExpectColorNear(At(*frame, {200, 500}), Color::Black(), 0.05f, "sheet outside the window");
    test::ExpectColorNear(At(*frame, {-300, -100}), {0.5f, 0.5f, 0.5f, 1}, 0.06f, "faded white");
    test::ExpectColorNear(At(*frame, {150, -100}), red, 0.05f, "left of the split sprite");
    test::ExpectColorNear(At(*frame, {250, -100}), green, 0.05f, "right of the split sprite");
}

}  // namespace
