// The art of the menu dialogs: every sprite is packaged at the size it is drawn at, and the card's
// three slices join without a seam however tall the card is.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/RenderDevice.h"
#include "engine/RenderTestSupport.h"
#include "view/SpriteNames.h"

using namespace flasko;

namespace {

class MenuArt : public ::testing::Test {
protected:
    void SetUp() override {
        RenderDeviceOptions o;
        o.headless = true;
        o.width = 1080;
        o.height = 1920;
        device = CreateSdlRenderDevice(o);
        ASSERT_NE(device, nullptr);
    }
    std::optional<FrameImage> DrawAlone(std::string_view name, Vec2 size) {
        const Texture* t = device->Sprite(name, static_cast<int>(size.x), static_cast<int>(size.y));
        if (!t) return std::nullopt;
        device->BeginFrame(Color::Clear());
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
        {SpriteNames::DialogTop, {900, 200}},       {SpriteNames::DialogMiddle, {900, 40}},
        {SpriteNames::DialogBottom, {900, 100}},    {SpriteNames::DialogClose, {120, 120}},
        {SpriteNames::DialogBack, {120, 120}},      {SpriteNames::SettingCell, {780, 140}},
        {SpriteNames::MenuIconBgOn, {132, 132}},    {SpriteNames::MenuIconBgOff, {132, 132}},
        {SpriteNames::MenuIconBgAbout, {132, 132}}, {SpriteNames::IconSound, {96, 96}},
        {SpriteNames::IconVibrate, {96, 96}},       {SpriteNames::IconAbout, {96, 96}},
        {SpriteNames::IconContinue, {96, 96}},      {SpriteNames::Arrow, {48, 48}},
        {SpriteNames::SwitchOn, {150, 86}},         {SpriteNames::SwitchOff, {150, 86}},
        {SpriteNames::GameLogo, {520, 300}},        {SpriteNames::AppIcon, {260, 260}},
    };
    ASSERT_EQ(std::size(art), SpriteNames::Menu.size());
    for (const auto& a : art) {
        SCOPED_TRACE(std::string(a.name));
        EXPECT_NE(std::find(SpriteNames::Menu.begin(), SpriteNames::Menu.end(), a.name),
                  SpriteNames::Menu.end());
        const auto own = device->SpriteSize(a.name);
        ASSERT_TRUE(own) << "not packaged";
        EXPECT_EQ(*own, a.size);
        const auto frame = DrawAlone(a.name, a.size);
        ASSERT_TRUE(frame);
        int opaque = 0;
        for (int y = 0; y < static_cast<int>(a.size.y); y += 2)
            for (int x = 0; x < static_cast<int>(a.size.x); x += 2)
                opaque += frame->At(x, y).a > 0.5f;
        EXPECT_GT(opaque, 0) << "draws nothing";
    }
}

TEST_F(MenuArt, TheCardSlicesJoinWithoutASeam) {
    const auto top = DrawAlone(SpriteNames::DialogTop, {900, 200});
    const auto mid = DrawAlone(SpriteNames::DialogMiddle, {900, 40});
    const auto bottom = DrawAlone(SpriteNames::DialogBottom, {900, 100});
    ASSERT_TRUE(top && mid && bottom);
    for (int x : {1, 3, 6, 40, 450, 860, 894, 898}) {
        const std::string where = "x " + std::to_string(x);
        test::ExpectColorNear(top->At(x, 199), mid->At(x, 0), 2.0f / 255, where + ": top to middle");
        // The middle stretches to any height, so it must not change from its top to its bottom.
        test::ExpectColorNear(mid->At(x, 0), mid->At(x, 39), 1.0f / 255, where + ": middle");
        test::ExpectColorNear(mid->At(x, 39), bottom->At(x, 0), 2.0f / 255, where + ": middle to bottom");
    }
}

}  // namespace
