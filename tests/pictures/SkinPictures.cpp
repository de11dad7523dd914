// Picture test: contact sheets of every skin, drawn offscreen with the packaged art into
// "skin_pictures/" in the working folder for a person to judge side by side:
//   tube_sets.png     the normal-length glass of every tube set, with liquid, on background 2
//   tube_lengths.png  every set in its three lengths, on a light and a dark background
//   backgrounds.png   the small preview of every background, with a tube over its middle
//   plugs.png         every plug on the glass, the outside ones over the rim
// It checks what the sheets make checkable: every skin sprite is packaged, and the liquid in
// every tube set shows its own colour through the glass.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/ConvexMask.h"
#include "engine/Image.h"
#include "engine/RenderDevice.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "engine/TextFormat.h"
#include "profile/GameConfig.h"
#include "profile/TemplateManager.h"
#include "support/HeadlessDevice.h"
#include "view/GameColors.h"
#include "view/SpriteNames.h"
#include "view/TubeGeometry.h"

using namespace flasko;

namespace {

std::string TubeSprite(int set, int length, bool mask = false) {
    std::string_view p = length == 3   ? (mask ? SpriteNames::TubeMaskThree : SpriteNames::TubeThree)
                         : length == 4 ? (mask ? SpriteNames::TubeMask : SpriteNames::Tube)
                                       : (mask ? SpriteNames::TubeMaskFive : SpriteNames::TubeFive);
    return Format(p, set);
}

Image* AddSkinImage(Node& parent, const std::string& name, const std::string& sprite, Vec2 size,
                    Vec2 at = {}) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(at);
    return n->AddComponent<Image>(sprite);
}

void AddLabel(Node& parent, const std::string& text, Vec2 at, float size = 30) {
    Node* n = parent.AddChild("Label");
    n->SetSizeDelta({220, 44});
    n->SetAnchoredPosition(at);
    auto* t = n->AddComponent<Text>(text);
    t->SetFontSize(size);
    t->SetBold(true);
    t->SetOutlineColor(Color::FromHex(0x1B2440));
    t->SetOutlineWidth(3);
}

// A tube of `length` from set `set` with the given bands (bottom first), as the board draws
// it: the liquid clipped to the inside outline, the glass over it.
Node* AddTube(Node& parent, int set, int length, const std::vector<int>& bands, Vec2 at, float scale) {
    const TubeGeometry& g = TubeGeometryFor(length);
    Node* holder = parent.AddChild("Tube" + std::to_string(set) + "_" + std::to_string(length));
    holder->SetSizeDelta(g.holderSize);
    holder->SetAnchoredPosition(at);
    holder->SetLocalScale(scale);
    Node* mask = holder->AddChild("TubeMask");
    mask->SetSizeDelta(g.holderSize);
    mask->AddComponent<ConvexMask>(g.Inside());
    Node* water = mask->AddChild("ImgWaterMask");
    water->SetPivot({0.5f, 0});
    water->SetSizeDelta({1000, g.cellHeight * static_cast<float>(bands.size())});
    water->SetAnchoredPosition({0, g.bottomY});
    water->AddComponent<ConvexMask>();
    for (size_t i = 0; i < bands.size(); ++i) {
        Node* band = water->AddChild("Band" + std::to_string(i));
        band->SetAnchors({0.5f, 0}, {0.5f, 0});
        band->SetPivot({0.5f, 0});
        band->SetSizeDelta({2000, g.cellHeight});
        band->SetAnchoredPosition({0, g.cellHeight * static_cast<float>(i)});
        band->AddComponent<Image>(std::string(SpriteNames::WaterBand))->SetColor(GameColors::Of(bands[i]));
    }
    AddSkinImage(*holder, "ImgTubeImg", TubeSprite(set, length), g.holderSize);
    return holder;
}

class SkinPictures : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Instance().Reset();
        test::InitHeadlessApp();
        if (HasFatalFailure()) return;
        App::Instance().SetClearColor(Color::Black());
        Canvas::Instance().SetScreenSize(1080, 1920);
        std::filesystem::create_directories("skin_pictures");
    }
    void TearDown() override {
        App::Instance().Shutdown();
        SceneManager::Instance().Reset();
    }
    Node& Sheet(const std::string& background) {
        Node* sheet = Canvas::Instance().Root().AddChild("Sheet");
        sheet->SetStretch();
        AddSkinImage(*sheet, "Bg", background, {1080, 1920});
        return *sheet;
    }
    void Save(const std::string& name) {
        App::Instance().Step(1.0f / 60);
        ASSERT_TRUE(App::Instance().Device()->SavePng("skin_pictures/" + name));
        ClearSheets();
    }
    RenderDevice& Device() { return *App::Instance().Device(); }
    // Gone from the next frame on.
    static void ClearSheets() {
        Node& root = Canvas::Instance().Root();
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            Node* sheet = root.Child(i);
            sheet->SetActive(false);
            sheet->Destroy();
        }
    }
};

TEST_F(SkinPictures, EveryTubeSetWithItsLiquid) {
    for (int set = 0; set < GameConfig::TubeThemeCount; ++set) {
        for (int length : {3, 4, 5}) {
            for (bool mask : {false, true})
                EXPECT_TRUE(Device().SpriteSize(TubeSprite(set, length, mask)))
                    << TubeSprite(set, length, mask) << " is not packaged";
        }
    }
    Node& sheet = Sheet(Format(SpriteNames::Background, SpriteNames::BoardBackground));
    const std::vector<int> bands{3, 12, 7, 2};  // a strong colour at the bottom, a light one above
    for (int set = 0; set < GameConfig::TubeThemeCount; ++set) {
        const Vec2 at{-432 + 216.0f * static_cast<float>(set % 5),
                      620 - 640.0f * static_cast<float>(set / 5)};
        AddTube(sheet, set, 4, bands, at, 0.95f);
        AddLabel(sheet, "set " + std::to_string(set), at + Vec2{0, -292});
    }
    App::Instance().Step(1.0f / 60);
    // The middle of the bottom band shows its own colour through every glass.
    const auto frame = Device().CaptureFrame();
    ASSERT_TRUE(frame);
    const TubeGeometry& g = TubeGeometryFor(4);
    for (int set = 0; set < GameConfig::TubeThemeCount; ++set) {
        const Vec2 at{-432 + 216.0f * static_cast<float>(set % 5),
                      620 - 640.0f * static_cast<float>(set / 5)};
        const Vec2 canvas = at + Vec2{10, (g.bottomY + g.cellHeight * 0.5f) * 0.95f};
        const Color c = frame->At(static_cast<int>(540 + canvas.x), static_cast<int>(960 - canvas.y));
        const Color band = GameColors::Of(3);
        EXPECT_NEAR(c.r, band.r, 0.12f) << "set " << set;
        EXPECT_NEAR(c.g, band.g, 0.12f) << "set " << set;
        EXPECT_NEAR(c.b, band.b, 0.12f) << "set " << set;
    }
    ASSERT_TRUE(Device().SavePng("skin_pictures/tube_sets.png"));
    ClearSheets();

    // Every length of every set, on a light-ish and on a dark background.
    for (int half = 0; half < 2; ++half) {
        Node& lengths = Sheet(Format(SpriteNames::Background, half == 0 ? 11 : 6));
        for (int k = 0; k < 8 && half * 8 + k < GameConfig::TubeThemeCount; ++k) {
            const int set = half * 8 + k;
            const float x = -405 + 270.0f * static_cast<float>(k % 4);
            const float y = k < 4 ? 470 : -480;
            AddTube(lengths, set, 3, {5, 9, 1}, {x - 80, y - 40}, 0.42f);
            AddTube(lengths, set, 4, {4, 10, 6, 8}, {x, y - 20}, 0.42f);
            AddTube(lengths, set, 5, {11, 2, 12, 3, 7}, {x + 80, y}, 0.42f);
            AddLabel(lengths, "set " + std::to_string(set), {x, y - 200});
        }
        Save(half == 0 ? "tube_lengths_a.png" : "tube_lengths_b.png");
    }
}

TEST_F(SkinPictures, EveryBackgroundAndItsPreview) {
    for (int bg = 0; bg < GameConfig::BgThemeCount; ++bg) {
        EXPECT_TRUE(Device().SpriteSize(Format(SpriteNames::Background, bg))) << "background " << bg;
        EXPECT_TRUE(Device().SpriteSize(Format(SpriteNames::BackgroundSmall, bg))) << "preview " << bg;
    }
    Node* sheet = Canvas::Instance().Root().AddChild("Sheet");
    sheet->SetStretch();
    AddSkinImage(*sheet, "Bg", "", {1080, 1920})->SetColor(Color::FromHex(0x20242C));
    for (int bg = 0; bg < GameConfig::BgThemeCount; ++bg) {
        const Vec2 at{-420 + 210.0f * static_cast<float>(bg % 5), 700 - 330.0f * static_cast<float>(bg / 5)};
        AddSkinImage(*sheet, "Preview", Format(SpriteNames::BackgroundSmall, bg), {192, 240}, at);
        AddTube(*sheet, 1, 4, {3, 12, 7, 2}, at + Vec2{0, 4}, 0.36f);
        AddLabel(*sheet, "bg " + std::to_string(bg), at + Vec2{0, -140});
    }
    Save("backgrounds.png");
}

TEST_F(SkinPictures, EveryPlugOnItsTube) {
    Node& sheet = Sheet(Format(SpriteNames::Background, 0));
    const TubeGeometry& g = TubeGeometryFor(4);
    int i = 0;
    for (const auto& [id, row] : TemplateManager::LoadTable<PlugTemplate>()) {
        const Vec2 at{-420 + 210.0f * static_cast<float>(i % 5), 560 - 620.0f * static_cast<float>(i / 5)};
        Node* tube = AddTube(sheet, 1, 4, {6, 6, 6, 6}, at, 0.7f);
        // The plug sits on the rim; one drawn outside goes in front of the glass.
        Image* plug = AddSkinImage(*tube, "ImgCover", row.name, {150, 90}, {0, g.lipY + 10});
        if (!row.isOutside) plug->GetNode()->SetSiblingIndex(0);
        // Order and kind, short enough for the 210-wide column.
        AddLabel(sheet, Format("plug {0}{1}", row.order, row.isOutside ? " out" : ""), at + Vec2{0, -230});
        ++i;
    }
    Save("plugs.png");
}

}  // namespace
