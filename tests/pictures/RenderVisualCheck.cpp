// Renders a small scene offscreen and keeps it as "render_check.png" in the working folder, for a
// person to look at: sprites at several sizes, tilted textured quads, liquid bands clipped to
// tilted tubes with a level surface, and text in Latin, Chinese and Japanese.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Geometry.h"
#include "engine/RenderDevice.h"
#include "engine/RenderTestSupport.h"
#include "support/HeadlessDevice.h"

using namespace flasko;
using namespace flasko::test;

namespace {

// The tube's inside in its own sprite pixels (190 x 428): straight walls and a round bottom.
std::vector<Vec2> TubeInterior() {
    std::vector<Vec2> p{{29, 34}, {161, 34}};
    for (int i = 0; i <= 12; ++i) {
        const float a = DegreesToRadians(180.0f * static_cast<float>(i) / 12);
        p.push_back({95 + 66 * std::cos(a), 353 + 66 * std::sin(a)});
    }
    return p;  // clockwise on screen; the clip helpers take either winding
}

float AreaBelow(std::span<const Vec2> poly, float level) {
    PolygonBuffer<32> out;
    out.count = ClipByHalfPlane(poly, {0, level}, {0, 1}, out.Storage());
    return std::fabs(SignedArea(out.View()));
}

// The screen y of a level surface that leaves `area` of liquid in `poly` (bisection).
float LevelForArea(std::span<const Vec2> poly, float area) {
    float top = poly[0].y, bottom = poly[0].y;
    for (Vec2 p : poly) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    for (int i = 0; i < 40; ++i) {
        const float mid = (top + bottom) / 2;
        (AreaBelow(poly, mid) > area ? top : bottom) = mid;
    }
    return (top + bottom) / 2;
}

void FillPolygon(RenderDevice& device, std::span<const Vec2> poly, Color color) {
    std::array<Vertex, 32> v{};
    std::array<int, 96> idx{};
    for (size_t i = 0; i < poly.size(); ++i)
        v[i] = {poly[i], color, {}};
    const size_t n = TriangulateConvex(poly.size(), 0, idx);
    device.DrawGeometry(nullptr, std::span(v).first(poly.size()), std::span(idx).first(n));
}

// One tube with its bands, turned by `degrees` about its top centre, in the scene at `place`.
void DrawTube(RenderDevice& device, Vec2 place, float degrees, const std::vector<Color>& bands, float scale) {
    const Affine2 toScene = Affine2::Translation(place) * Affine2::Rotation(DegreesToRadians(degrees)) *
                            Affine2::Scale({scale, scale}) * Affine2::Translation({-95, -30});
    std::vector<Vec2> inside = TubeInterior();
    TransformPoints(inside, toScene);
    const float total = std::fabs(SignedArea(inside));
    const float cell = total * 0.9f / 4;  // four cells fill the tube up to its shoulder
    float lower = 1e9f;                   // the bottom of the current band (screen y grows downwards)
    for (size_t k = 0; k < bands.size(); ++k) {
        const float upper = LevelForArea(inside, cell * static_cast<float>(k + 1));
        PolygonBuffer<32> below, band;
        below.count = ClipByHalfPlane(inside, {0, upper}, {0, 1}, below.Storage());
        band.count = ClipByHalfPlane(below.View(), {0, lower}, {0, -1}, band.Storage());
        if (band.count) FillPolygon(device, band.View(), bands[k]);
        lower = upper;
    }
    const Texture* glass =
        device.Sprite("test_tube", static_cast<int>(190 * scale), static_cast<int>(428 * scale));
    ASSERT_TRUE(glass);
    const Vec2 centre = toScene.Apply({95, 214});
    DrawQuad(device, glass, centre, {190 * scale, 428 * scale}, Color::White(), degrees);
}

void DrawText(RenderDevice& device, const TextRequest& r, Vec2 topLeft, Color tint = Color::White()) {
    const Texture* t = device.Text(r);
    ASSERT_TRUE(t) << r.text;
    const Vec2 size{static_cast<float>(t->Width()), static_cast<float>(t->Height())};
    DrawQuad(device, t, topLeft + size / 2, size, tint);
}

}  // namespace

TEST(RenderVisualCheck, SceneToPng) {
    RenderDataRoot data;
    auto device = test::HeadlessDevice(540, 1060);
    ASSERT_TRUE(device);

    device->BeginFrame(Color::FromHex(0x1B2A49));
    // A vertical gradient behind everything: per-vertex colours on flat geometry.
    const Color top = Color::FromHex(0x2C3E70), bottom = Color::FromHex(0x12192E);
    const std::array<Vertex, 4> bg{Vertex{{0, 0}, top, {}}, Vertex{{540, 0}, top, {}},
                                   Vertex{{540, 1060}, bottom, {}}, Vertex{{0, 1060}, bottom, {}}};
    const std::array<int, 6> quad{0, 1, 2, 0, 2, 3};
    device->DrawGeometry(nullptr, bg, quad);

    const std::vector<Color> liquid{Color::FromHex(0xE84A5F), Color::FromHex(0x2A9DF4),
                                    Color::FromHex(0xF7B638), Color::FromHex(0x3DDC84)};
    DrawTube(*device, {95, 90}, 0, liquid, 0.6f);
    DrawTube(*device, {265, 90}, 35, {liquid[1], liquid[1], liquid[2]}, 0.6f);
    DrawTube(*device, {300, 300}, -70, {liquid[3], liquid[0]}, 0.6f);

    // Stars: own size, scaled up, tinted and half transparent, and turned.
    DrawQuad(*device, device->Sprite("test_star", 0, 0), {70, 540}, {100, 100}, Color::White());
    DrawQuad(*device, device->Sprite("test_star", 160, 160), {200, 540}, {160, 160}, Color::White(), 15);
    DrawQuad(*device, device->Sprite("test_star", 100, 100), {330, 540}, {100, 100},
             Color(0.4f, 0.8f, 1, 0.5f));
    // Split sprites on tilted quads, stretched.
    for (int i = 0; i < 5; ++i) {
        DrawQuad(*device, device->Sprite("test_split", 80, 40), {420 + 20.0f * i, 500 + 18.0f * i}, {80, 40},
                 Color::White().WithAlpha(0.4f + 0.15f * i), -30.0f + 25.0f * i);
    }

    // A clipped region: only the part inside the clip shows.
    device->SetClip(RectI{20, 620, 500, 40});
    DrawQuad(*device, nullptr, {270, 640}, {400, 200}, Color::FromHex(0x6C5CE7), 10);
    device->SetClip(std::nullopt);

    TextRequest title;
    title.text = "Level 12";
    title.pixelSize = 56;
    title.bold = true;
    title.outlinePixels = 4;
    title.color = Color::FromHex(0xFFF3B0);
    title.outlineColor = Color::FromHex(0x7A3E00);
    DrawText(*device, title, {20, 680});

    TextRequest cn;
    cn.text = "关卡完成！获得 50 金币";
    cn.pixelSize = 36;
    DrawText(*device, cn, {20, 760}, Color::FromHex(0xFFFFFF));
    cn.outlinePixels = 3;
    cn.color = Color::FromHex(0x3DDC84);
    DrawText(*device, cn, {20, 810});

    TextRequest jp;
    jp.text = "チューブをタップして注ぎます";
    jp.pixelSize = 30;
    DrawText(*device, jp, {20, 865}, Color::FromHex(0xF7B638));

    TextRequest para;
    para.text = "Tap a tube, then another to pour. 把相同颜色的液体倒进同一个试管里。";
    para.pixelSize = 24;
    para.wrapWidth = 300;
    para.align = TextAlign::UpperCenter;
    DrawText(*device, para, {20, 910}, Color::White().WithAlpha(0.85f));
    device->EndFrame();

    ASSERT_TRUE(device->SavePng("render_check.png"));
    const auto frame = device->CaptureFrame();
    ASSERT_TRUE(frame);
    // The bottom band of the upright tube shows its red through the glass.
    const Color band = frame->At(95, 300);
    EXPECT_GT(band.r, band.g + 0.3f);
    EXPECT_GT(band.r, band.b + 0.3f);
}
