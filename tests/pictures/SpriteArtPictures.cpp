// The widget art: every sprite is there at the size it is drawn at, rasterises, and has the
// rounded, opaque shape the widgets rely on (the grey overlay must hide the button under it, a
// corner must let the screen through). The sheet is kept as "widget_sprites.png" in the build
// folder for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/RenderDevice.h"
#include "engine/RenderTestSupport.h"
#include "support/HeadlessDevice.h"

using namespace flasko;

namespace {

struct Art {
    const char* name;
    Vec2 size;
    float opacity;  // of the middle
};

constexpr Art kArt[] = {
    {"btn_big_yellow", {460, 150}, 1},   {"btn_big_green", {460, 150}, 1}, {"btn_big_blue", {460, 150}, 1},
    {"btn_big_white", {460, 150}, 1},    {"btn_big_gray", {460, 150}, 1},  {"btn_small_green", {170, 170}, 1},
    {"btn_small_gray", {170, 170}, 1},   {"img_point", {64, 64}, 1},       {"ic_video", {64, 64}, 1},
    {"img_toast_bg", {820, 150}, 0.94f}, {"bg_ic_menu", {132, 132}, 1},    {"bg_menu_close", {132, 132}, 1},
};

struct Placed {
    const Art* art;
    Vec2 centre;
};

// Draws every sprite at its own size over `backdrop`, in rows.
std::vector<Placed> DrawSheet(RenderDevice& device, Color backdrop) {
    std::vector<Placed> placed;
    device.BeginFrame(backdrop);
    float x = 20, y = 20, rowHeight = 0;
    for (const Art& art : kArt) {
        if (x + art.size.x > 980) {
            x = 20;
            y += rowHeight + 24;
            rowHeight = 0;
        }
        const Texture* t =
            device.Sprite(art.name, static_cast<int>(art.size.x), static_cast<int>(art.size.y));
        if (!t) continue;
        const Vec2 centre{x + art.size.x / 2, y + art.size.y / 2};
        test::DrawQuad(device, t, centre, art.size, Color::White());
        placed.push_back({&art, centre});
        x += art.size.x + 24;
        rowHeight = std::max(rowHeight, art.size.y);
    }
    device.EndFrame();
    return placed;
}

TEST(WidgetArt, EverySpriteIsARoundedOpaqueShapeAtItsOwnSize) {
    auto device = test::HeadlessDevice(1000, 900);
    ASSERT_TRUE(device);
    for (const Art& art : kArt) {
        const auto own = device->SpriteSize(art.name);
        ASSERT_TRUE(own) << art.name << " is missing";
        EXPECT_EQ(*own, art.size) << art.name << " is made for the size it is drawn at";
    }

    const Color dark = Color::FromHex(0x1E2A38), light = Color::FromHex(0xE8F0F8);
    const std::vector<Placed> placed = DrawSheet(*device, light);
    const auto onLight = device->CaptureFrame();
    DrawSheet(*device, dark);
    const auto onDark = device->CaptureFrame();
    ASSERT_TRUE(onLight && onDark);
    ASSERT_EQ(placed.size(), std::size(kArt));
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.art->name);
        const Vec2 half = p.art->size * 0.5f;
        const int cx = static_cast<int>(p.centre.x), cy = static_cast<int>(p.centre.y);
        const int kx = static_cast<int>(p.centre.x - half.x + 2),
                  ky = static_cast<int>(p.centre.y - half.y + 2);
        test::ExpectColorNear(onLight->At(kx, ky), light, 2.0f / 255, "a corner shows what is under it");
        // What shows through the middle is (1 - opacity) of the difference of the backdrops.
        const float through = std::fabs(onLight->At(cx, cy).r - onDark->At(cx, cy).r) / (light.r - dark.r);
        EXPECT_NEAR(through, 1 - p.art->opacity, 0.02f) << "the middle's opacity";
    }
    DrawSheet(*device, Color::FromHex(0x5A7FA8));
    EXPECT_TRUE(device->SavePng("widget_sprites.png"));
}

}  // namespace
