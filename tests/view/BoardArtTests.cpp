// The packaged art as the board uses it: every sprite it names rasterises, the glass is the
// holder's size and see-through inside, and each mask is the glass's inside outline.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/RenderDevice.h"
#include "engine/TextFormat.h"
#include "profile/GameConfig.h"
#include "profile/TemplateManager.h"
#include "support/HeadlessDevice.h"
#include "view/SpriteNames.h"
#include "view/TubeGeometry.h"

using namespace flasko;

namespace {

class BoardArt : public ::testing::Test {
protected:
    void SetUp() override {
        device = test::HeadlessDevice();
        ASSERT_NE(device, nullptr);
    }
    // The sprite drawn alone at (0, 0) in its own size; nullopt when it is missing.
    std::optional<FrameImage> DrawAlone(const std::string& name, int w, int h) {
        const Texture* t = device->Sprite(name, w, h);
        if (!t) return std::nullopt;
        device->BeginFrame(Color::Clear());
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const std::array<Vertex, 4> v{
            Vertex{{0, 0}, Color::White(), {0, 0}}, Vertex{{fw, 0}, Color::White(), {1, 0}},
            Vertex{{fw, fh}, Color::White(), {1, 1}}, Vertex{{0, fh}, Color::White(), {0, 1}}};
        const std::array<int, 6> idx{0, 1, 2, 0, 2, 3};
        device->DrawGeometry(t, v, idx);
        device->EndFrame();
        return device->CaptureFrame();
    }
    std::unique_ptr<RenderDevice> device;
};

std::string Skin(std::string_view pattern, int index) {
    return Format(pattern, index);
}

std::vector<std::string> BoardSprites() {
    std::vector<std::string> names(SpriteNames::Fixed.begin(), SpriteNames::Fixed.end());
    for (auto p : {SpriteNames::Tube, SpriteNames::TubeThree, SpriteNames::TubeFive, SpriteNames::TubeMask,
                   SpriteNames::TubeMaskThree, SpriteNames::TubeMaskFive})
        names.push_back(Skin(p, SpriteNames::BoardTubeSet));
    for (int bg = 0; bg <= 2; ++bg)
        names.push_back(Skin(SpriteNames::Background, bg));
    for (const auto& [id, row] : TemplateManager::LoadTable<PlugTemplate>())
        names.push_back(row.name);
    return names;
}

}  // namespace

TEST_F(BoardArt, EverySpriteTheBoardNamesIsPackagedAndDrawsSomething) {
    const auto names = BoardSprites();
    EXPECT_EQ(names.size(), SpriteNames::Fixed.size() + 6 + 3 + 13);
    for (const std::string& name : names) {
        const auto size = device->SpriteSize(name);
        ASSERT_TRUE(size) << name << " is not packaged";
        const int w = std::min(static_cast<int>(size->x), 1080),
                  h = std::min(static_cast<int>(size->y), 1920);
        const auto frame = DrawAlone(name, w, h);
        ASSERT_TRUE(frame) << name << " does not rasterise";
        int opaque = 0;
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2)
                opaque += frame->At(x, y).a > 0.5f;
        EXPECT_GT(opaque, 0) << name << " draws nothing";
    }
}

// Every tube set: the liquid is clipped to the geometry's outline in code, so each skin's glass
// and mask must follow it.
TEST_F(BoardArt, GlassAndMasksFollowTheTubeGeometry) {
    for (int set = 0; set < GameConfig::TubeThemeCount; ++set)
        for (int length : {3, 4, 5}) {
            const TubeGeometry& g = TubeGeometryFor(length);
            const std::string suffix = length == 3 ? "_three" : length == 5 ? "_five" : "";
            const std::string base = "img_tube_" + std::to_string(set);
            const std::string glass = base + suffix, mask = base + "_mask" + suffix;
            for (const std::string& name : {glass, mask}) {
                const auto size = device->SpriteSize(name);
                ASSERT_TRUE(size) << name;
                EXPECT_EQ(*size, g.holderSize) << name << " must be the holder's size";
            }
            const int w = static_cast<int>(g.holderSize.x), h = static_cast<int>(g.holderSize.y);
            // Holder space (y up, centred) to sprite pixels.
            auto pixel = [&](Vec2 p) { return Vec2{p.x + g.holderSize.x / 2, g.holderSize.y / 2 - p.y}; };
            const auto inside = g.Inside();
            std::vector<Vec2> in(inside.begin(), inside.end()), out(inside.begin(), inside.end());
            const Vec2 centre{0, (g.bottomY + g.lipY) / 2};
            for (size_t i = 0; i < inside.size(); ++i) {
                const Vec2 d = inside[i] - centre;
                const Vec2 dir = d / d.Length();
                in[i] = inside[i] - dir * 3;
                out[i] = inside[i] + dir * 3;
            }
            const auto maskFrame = DrawAlone(mask, w, h);
            ASSERT_TRUE(maskFrame);
            for (size_t i = 0; i < inside.size(); ++i) {
                const Vec2 a = pixel(in[i]), b = pixel(out[i]);
                EXPECT_GT(maskFrame->At(static_cast<int>(a.x), static_cast<int>(a.y)).a, 0.9f)
                    << mask << " point " << i;
                if (b.y >= 0 && b.y < g.holderSize.y) {  // the open top has nothing above it
                    EXPECT_LT(maskFrame->At(static_cast<int>(b.x), static_cast<int>(b.y)).a, 0.1f)
                        << mask << " point " << i;
                }
            }
            // See-through glass: the liquid drawn behind shows in the middle of the inside.
            const auto glassFrame = DrawAlone(glass, w, h);
            ASSERT_TRUE(glassFrame);
            for (float y = g.bottomY + 40; y < g.lipY - 40; y += 60) {
                const Vec2 p = pixel({8, y});
                EXPECT_LT(glassFrame->At(static_cast<int>(p.x), static_cast<int>(p.y)).a, 0.2f)
                    << glass << " at y " << y;
            }
            // A rim at the lip, as wide as the lip corners.
            const Vec2 rim = pixel({g.lipHalfWidth - 4, g.lipY});
            EXPECT_GT(glassFrame->At(static_cast<int>(rim.x), static_cast<int>(rim.y)).a, 0.9f) << glass;
        }
}
