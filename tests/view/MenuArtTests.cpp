// The art of the menu dialogs: every sprite is packaged at the size it is drawn at, and the row
// glyphs are white so that a row can tint them.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/RenderDevice.h"
#include "engine/RenderTestSupport.h"
#include "support/HeadlessDevice.h"
#include "view/SpriteNames.h"

using namespace flasko;

namespace {

// Draws menu sprites one at a time on a headless device and reads the pixels back. Each test gets
// its own device from SetUp, and DrawAlone turns a sprite name and size into a captured frame. The
// tests then judge that frame by its alpha and colour.
class MenuArt : public ::testing::Test {
protected:
    void SetUp() override {
        device = test::HeadlessDevice();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // device without checking it again.
        ASSERT_NE(device, nullptr);
    }
    // The result is empty when the device has no such sprite. The quad is centred at half its
    // size, so it starts at the frame's origin and pixel (x, y) of the frame belongs to the
    // sprite.
    std::optional<FrameImage> DrawAlone(std::string_view name, Vec2 size) {
        const Texture* t = device->Sprite(name, static_cast<int>(size.x), static_cast<int>(size.y));
        if (!t) return std::nullopt;
        // The frame starts fully transparent, so whatever alpha is read back comes from the
        // sprite.
        device->BeginFrame(Color::Clear());
        // A white tint leaves the sprite's colours as they are, which the whiteness test depends
        // on.
        test::DrawQuad(*device, t, size * 0.5f, size, Color::White());
        device->EndFrame();
        return device->CaptureFrame();
    }
    std::unique_ptr<RenderDevice> device;
};

TEST_F(MenuArt, EverySpriteIsPackagedAtItsSizeAndDrawsSomething) {
    const struct {
        std::string_view name;
        Vec2 size;
    } art[] = {
        {SpriteNames::PopBack, {110, 110}},         {SpriteNames::SettingCell, {780, 140}},
        {SpriteNames::MenuIconBgOn, {132, 132}},    {SpriteNames::MenuIconBgOff, {132, 132}},
        {SpriteNames::MenuIconBgAbout, {132, 132}}, {SpriteNames::IconSound, {96, 96}},
        {SpriteNames::IconVibrate, {96, 96}},       {SpriteNames::IconAbout, {96, 96}},
        {SpriteNames::IconContinue, {96, 96}},      {SpriteNames::Arrow, {48, 48}},
        {SpriteNames::SwitchOn, {150, 86}},         {SpriteNames::SwitchOff, {150, 86}},
        {SpriteNames::GameLogo, {520, 300}},        {SpriteNames::AppIcon, {260, 260}},
        {SpriteNames::IconColorBlind, {96, 96}},
    };
    // With the lookup in the loop, the equal count ties this table to SpriteNames::Menu. A sprite
    // added to that list fails here until it gets a row with its size.
    ASSERT_EQ(std::size(art), SpriteNames::Menu.size());
    for (const auto& a : art) {
        SCOPED_TRACE(std::string(a.name));
        EXPECT_NE(std::find(SpriteNames::Menu.begin(), SpriteNames::Menu.end(), a.name),
                  SpriteNames::Menu.end());
        const auto own = device->SpriteSize(a.name);
        // This has to be fatal, because the next line dereferences the size.
        ASSERT_TRUE(own) << "not packaged";
        EXPECT_EQ(*own, a.size);
        const auto frame = DrawAlone(a.name, a.size);
        ASSERT_TRUE(frame);
        int opaque = 0;
        // Every second pixel in each direction is enough to find something drawn: a 96 by 96 icon
        // still gives 48 * 48 = 2304 samples.
        for (int y = 0; y < static_cast<int>(a.size.y); y += 2)
            for (int x = 0; x < static_cast<int>(a.size.x); x += 2)
                opaque += frame->At(x, y).a > 0.5f;
        EXPECT_GT(opaque, 0) << "draws nothing";
    }
}

TEST_F(MenuArt, TheRowGlyphsAreWhiteSoARowCanTintThem) {
    // Tinting multiplies colours, so only a white glyph takes on exactly the tint of its row.
    for (std::string_view name : {SpriteNames::IconSound, SpriteNames::IconVibrate, SpriteNames::IconAbout,
                                  SpriteNames::IconContinue}) {
        SCOPED_TRACE(std::string(name));
        const auto frame = DrawAlone(name, {96, 96});
        ASSERT_TRUE(frame);
        // The glyph is what is fully opaque (its shadow is a faint dark copy below it).
        int glyph = 0;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                const Color c = frame->At(x, y);
                // Soft edges and the shadow are not fully opaque and may be darker, so they are
                // left out of the colour check.
                if (c.a < 0.99f) continue;
                ++glyph;
                // The tolerance is two steps of an 8-bit channel, which leaves room for rounding.
                test::ExpectColorNear(c, Color::White(), 2.0f / 255,
                                      "x " + std::to_string(x) + " y " + std::to_string(y));
                // Stops at the first wrong pixel, since a glyph of the wrong colour would
                // otherwise report thousands of them.
                if (::testing::Test::HasFailure()) return;
            }
        }
        // Without this count, a sprite with no opaque pixel would pass, as the loop would have
        // compared nothing.
        EXPECT_GT(glyph, 400);
    }
}

}  // namespace
