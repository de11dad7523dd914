// The pour's stream changes its length every frame: the sprite must be asked for at one size
// (a new size is a new rasterisation), and the stream shows its top part down to its end.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/EngineFixture.h"
#include "engine/SceneRenderer.h"
#include "view/WaterFallImage.h"

using namespace flasko;

namespace {

class WaterFallImageTest : public test::EngineTest {
protected:
    test::RecordingDevice device;  // 1080 x 1920: one canvas unit a pixel
    SceneRenderer renderer;
    void Render() {
        renderer.Render(device, CanvasRoot(), Canvas::Instance().CanvasToScreenMatrix(), Color::Black());
    }
};

TEST_F(WaterFallImageTest, AnyLengthUsesOneRasterAndShowsTheTopPart) {
    constexpr float kFull = 400;
    Node* fall = CanvasRoot().AddChild("ImgWaterFall");
    fall->SetPivot({0.5f, 1});
    fall->SetAnchoredPosition({0, 300});
    fall->AddComponent<WaterFallImage>("img_water_fall", kFull);
    struct Case {
        float length;
        int rasterHeight;
        float shownShare;  // of the raster, from its top
    };
    const Case cases[] = {{40, 400, 0.1f}, {250, 400, 0.625f}, {400, 400, 1}, {500, 500, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        fall->SetSizeDelta({18, c.length});
        device.spriteRequests.clear();
        Render();
        ASSERT_EQ(device.spriteRequests.size(), 1u);
        EXPECT_EQ(device.spriteRequests[0].w, 18);
        EXPECT_EQ(device.spriteRequests[0].h, c.rasterHeight);
        ASSERT_EQ(device.draws.size(), 1u);
        const auto& draw = device.draws[0];
        // The stream hangs from its top (pixel y 960 - 300) down by its length.
        test::ExpectNear(draw.Min(), {540 - 9, 660});
        test::ExpectNear(draw.Max(), {540 + 9, 660 + c.length});
        for (const Vertex& v : draw.vertices) {
            const bool top = v.position.y < 660 + c.length / 2;
            EXPECT_NEAR(v.uv.y, top ? 0 : c.shownShare, 1e-4f);
        }
    }
}

}  // namespace
