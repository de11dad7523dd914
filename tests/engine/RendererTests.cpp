/*
 * Renders small node trees into a RecordingDevice and checks the recorded draws: their order,
 * pixel positions, colours, clips and the raster sizes asked for. A test builds nodes under
 * CanvasRoot(), mostly with ImageBox, calls Render() and reads the device's lists. The expected
 * pixels follow from one mapping: x = 270 + canvas x / 2 and y = 480 - canvas y / 2, as canvas y
 * points up and pixel y down.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/RectMask.h"
#include "engine/SceneRenderer.h"
#include "engine/Text.h"

using namespace flasko;
using test::RecordingDevice;

namespace {

class RendererTest : public test::EngineTest {
protected:
    // A 540 x 960 window: the canvas is drawn at half scale, canvas (0,0) at pixel (270, 480).
    RecordingDevice device{540, 960};
    SceneRenderer renderer;
    // The canvas must get the same size as the device above; otherwise the pixel numbers expected
    // in the tests no longer hold. The base set-up runs first.
    void SetUp() override {
        EngineTest::SetUp();
        Canvas::Instance().SetScreenSize(540, 960);
    }
    void Render() {
        renderer.Render(device, CanvasRoot(), Canvas::Instance().CanvasToScreenMatrix(), Color::Black());
    }
    // Adds a child with an Image; pos is measured from the parent's centre in canvas units. With
    // no sprite name the image draws as a flat colour. The parent keeps the node, and the returned
    // pointer is for further changes.
    Node* ImageBox(Node& parent, const char* name, Vec2 pos, Vec2 size, std::string sprite = {}) {
        Node* n = parent.AddChild(name);
        n->SetAnchoredPosition(pos);
        n->SetSizeDelta(size);
        n->AddComponent<Image>(std::move(sprite));
        return n;
    }
};

TEST_F(RendererTest, DrawsInSiblingOrderAndSkipsInactiveSubtrees) {
    Node& c = CanvasRoot();
    ImageBox(c, "A", {0, 0}, {100, 100}, "a");
    Node* b = ImageBox(c, "B", {0, 0}, {100, 100}, "b");
    ImageBox(*b, "B1", {0, 0}, {10, 10}, "b1");
    Node* hidden = ImageBox(c, "C", {0, 0}, {100, 100}, "c");
    ImageBox(*hidden, "C1", {0, 0}, {10, 10}, "c1");
    hidden->SetActive(false);
    // Here the node stays active and only its Image is switched off, which is a different way to
    // draw nothing than the inactive C.
    ImageBox(c, "D", {0, 0}, {100, 100}, "d")->GetComponent<Image>()->SetEnabled(false);
    // B now comes before A, and its child B1 moves along: a subtree is drawn whole, parent first,
    // before the next sibling.
    b->SetAsFirstSibling();
    Render();
    ASSERT_EQ(device.draws.size(), 3u);
    EXPECT_EQ(device.draws[0].texture, "b");
    EXPECT_EQ(device.draws[1].texture, "b1");
    EXPECT_EQ(device.draws[2].texture, "a");
}

TEST_F(RendererTest, MapsCanvasUnitsToDevicePixelsWithYDown) {
    ImageBox(CanvasRoot(), "Box", {100, 200}, {200, 100}, "box");
    Render();
    ASSERT_EQ(device.draws.size(), 1u);
    // The box spans canvas x 0..200 and y 150..250. Halved and flipped, that is pixel x 270..370
    // and y 355..405.
    test::ExpectNear(device.draws[0].Min(), {270 + 0, 480 - 125});
    test::ExpectNear(device.draws[0].Max(), {270 + 100, 480 - 75});
    ASSERT_FALSE(device.spriteRequests.empty());
    EXPECT_EQ(device.spriteRequests.back().w, 100);  // rasterised at the drawn size
    EXPECT_EQ(device.spriteRequests.back().h, 50);
}

TEST_F(RendererTest, RotatesAboutThePivotAndScalesTheRaster) {
    Node* arm = ImageBox(CanvasRoot(), "Arm", {0, 0}, {200, 40}, "arm");
    arm->SetPivot({0, 0.5f});
    arm->SetLocalRotation(90);
    arm->SetLocalScale(2);
    Render();
    ASSERT_EQ(device.draws.size(), 1u);
    // 400 x 80 canvas units pointing up from the centre: 200 x 40 pixels above (270, 480).
    test::ExpectNear(device.draws[0].Min(), {250, 280});
    test::ExpectNear(device.draws[0].Max(), {290, 480});
    // The raster size is that of the unturned sprite, 200 x 40 after both scales, although the
    // turned quad covers 40 x 200 pixels.
    EXPECT_EQ(device.spriteRequests.back().w, 200);
    EXPECT_EQ(device.spriteRequests.back().h, 40);
}

TEST_F(RendererTest, CanvasGroupsMultiplyAlphaDownTheTree) {
    Node* outer = CanvasRoot().AddChild("Outer");
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Node* inner = outer->AddChild("Inner");
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Node* img = ImageBox(*inner, "Img", {0, 0}, {10, 10});
    img->GetComponent<Image>()->SetColor({1, 0, 0, 0.8f});
    Node* gone = CanvasRoot().AddChild("Gone");
    // A subtree at alpha 0 is left out altogether rather than drawn transparent, hence the single
    // draw expected below.
    gone->AddComponent<CanvasGroup>()->SetAlpha(0);
    ImageBox(*gone, "Invisible", {0, 0}, {10, 10});
    Render();
    ASSERT_EQ(device.draws.size(), 1u);
    // 0.5 x 0.5 from the two groups, times the image's own 0.8, gives 0.2. Red stays at 1, so the
    // colour is not multiplied by the alpha.
    EXPECT_NEAR(device.draws[0].vertices[0].color.a, 0.2f, 1e-6);
    EXPECT_NEAR(device.draws[0].vertices[0].color.r, 1.0f, 1e-6);
    EXPECT_EQ(device.draws[0].texture, "");  // no sprite: flat colour
}

TEST_F(RendererTest, RectMasksClipChildrenAndNest) {
    Node* outer = ImageBox(CanvasRoot(), "Outer", {0, 0}, {400, 400}, "outer");
    outer->AddComponent<RectMask>();
    Node* inner = ImageBox(*outer, "Inner", {100, 0}, {400, 100}, "inner");
    inner->AddComponent<RectMask>();
    ImageBox(*inner, "Leaf", {0, 0}, {1000, 1000}, "leaf");
    ImageBox(CanvasRoot(), "After", {0, 0}, {10, 10}, "after");
    Render();
    ASSERT_EQ(device.draws.size(), 4u);
    EXPECT_FALSE(device.draws[0].clip.has_value());  // a mask does not clip itself
    // The outer mask spans canvas -200..200 both ways: 200 x 200 pixels starting at (270 - 100,
    // 480 - 100).
    EXPECT_EQ(device.draws[1].clip, (RectI{170, 380, 200, 200}));
    // Inner spans canvas x -100..300, cut at the outer mask's right edge (200).
    EXPECT_EQ(device.draws[2].clip, (RectI{220, 455, 150, 50}));
    EXPECT_FALSE(device.draws[3].clip.has_value());
}

TEST_F(RendererTest, SortedGraphicsDrawAfterTheCanvasAndMasksOnlyClipThemWhenAsked) {
    Node* view = ImageBox(CanvasRoot(), "View", {0, 0}, {100, 100}, "view");
    view->AddComponent<RectMask>();
    Node* fx = view->AddChild("Fireworks");
    ParticleSettings s;
    s.burst = 3;
    s.sprite = "spark";
    // The burst has to exist by the first Render, since the test advances no time.
    s.playOnEnable = true;
    auto* emitter = fx->AddComponent<ParticleEmitter>(s);
    emitter->SetSortingOrder(5000);
    ImageBox(CanvasRoot(), "Dialog", {0, 0}, {10, 10}, "dialog");
    Render();
    ASSERT_EQ(device.draws.size(), 3u);
    // Dialog was added after the emitter's parent, yet the particles come last: the sorting order
    // takes them out of the tree order. That is also why the mask on View leaves them alone until
    // asked.
    EXPECT_EQ(device.draws[2].texture, "spark");
    EXPECT_EQ(device.draws[2].vertices.size(), 12u);  // three quads in one draw
    EXPECT_FALSE(device.draws[2].clip.has_value());
    emitter->SetShowInMask(true);
    Render();
    // Index 2 is the emitter's draw again, which relies on the device starting its list over with
    // each render.
    EXPECT_TRUE(device.draws[2].clip.has_value());
}

TEST_F(RendererTest, APolygonImageDrawsItsOwnTriangles) {
    Node* band = ImageBox(CanvasRoot(), "Band", {0, 0}, {200, 100}, "band");
    // The points are in canvas units around the rect's centre with y up. Four of them make two
    // triangles, so six indices.
    band->GetComponent<Image>()->SetPolygon({{-100, -50}, {100, -50}, {100, 20}, {-100, 50}});
    Render();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].vertices.size(), 4u);
    EXPECT_EQ(device.draws[0].indices.size(), 6u);
    // The point lies at (20 + 50) / 100 = 0.7 from the bottom; texture v runs from the top, so it
    // is 1 - 0.7 = 0.3.
    EXPECT_NEAR(device.draws[0].vertices[2].uv.y, 0.3f, 1e-5);  // 20 is 70 % up the rect
}

TEST_F(RendererTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    device.naturalSizes["coin"] = {100, 50};
    Node* n = ImageBox(CanvasRoot(), "Coin", {0, 0}, {200, 200}, "coin");
    n->GetComponent<Image>()->SetPreserveAspect(true);
    Render();
    // A 2:1 sprite in a 200 x 200 rect becomes 200 x 100 canvas units, centred: 100 x 50 pixels
    // around (270, 480).
    test::ExpectNear(device.draws[0].Min(), {220, 455});
    test::ExpectNear(device.draws[0].Max(), {320, 505});
}

TEST_F(RendererTest, AMissingSpriteDrawsAFlatColour) {
    device.missing.insert("ghost");
    ImageBox(CanvasRoot(), "Ghost", {0, 0}, {10, 10}, "ghost");
    Render();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].texture, "");
}

TEST_F(RendererTest, TextIsRasterisedAtScaleAndPlacedByAlignment) {
    Node* n = CanvasRoot().AddChild("Title");
    n->SetSizeDelta({600, 200});
    auto* t = n->AddComponent<Text>("Level 12");
    t->SetFontSize(80);
    t->SetAlignment(TextAlign::UpperLeft);
    t->SetColor(Color::FromHex(0xF7B638));
    Render();
    ASSERT_EQ(device.textRequests.size(), 1u);
    // Font size 80 at half scale. The text is rasterised at its final pixel size instead of being
    // scaled when drawn.
    EXPECT_EQ(device.textRequests[0].pixelSize, 40);
    ASSERT_EQ(device.draws.size(), 1u);
    // The rect's upper-left corner is canvas (-300, 100): pixel (120, 430).
    test::ExpectNear(device.draws[0].Min(), {120, 430});
    EXPECT_EQ(device.draws[0].vertices[0].color, Color::FromHex(0xF7B638));
}

TEST_F(RendererTest, OutlinedTextAsksForBothColoursAndKeepsItsPlace) {
    Node* n = CanvasRoot().AddChild("Caption");
    n->SetSizeDelta({600, 200});
    auto* t = n->AddComponent<Text>("Hi");
    t->SetAlignment(TextAlign::UpperLeft);
    t->SetColor({1, 0.5f, 0, 0.5f});
    t->SetOutlineColor(Color::FromHex(0x3A2311));
    t->SetOutlineWidth(4);
    Render();
    ASSERT_EQ(device.textRequests.size(), 1u);
    const TextRequest& r = device.textRequests[0];
    EXPECT_EQ(r.outlinePixels, 2);
    EXPECT_EQ(r.outlineColor, Color::FromHex(0x3A2311));
    // The request carries the text colour at full alpha, because both colours are baked into the
    // raster. The vertices are therefore white, so as not to tint the outline, and their alpha of
    // 0.5 fades glyphs and outline together.
    EXPECT_EQ(r.color, Color(1, 0.5f, 0, 1));
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].vertices[0].color, Color(1, 1, 1, 0.5f));  // only the alpha is applied
    // The glyphs start at the rect's corner; the outline's padding lies outside it.
    test::ExpectNear(device.draws[0].Min(), Vec2(120, 430) - Vec2(2, 2));
}

}  // namespace
