// The liquid colours must stay apart for every player. The measure is CIEDE2000: about 2 is a
// difference just seen side by side, and from about 10 two patches read as different colours at
// a glance rather than shades of one. Protanopia, deuteranopia and tritanopia are simulated at
// full severity (dichromacy, the hardest case; anomalous trichromats see more). The palette was
// found by searching for the largest smallest difference under all four visions, with the
// colours kept bright, saturated and off the gamut edge. Its figures: nearest pair 18.3 for
// normal vision, 11.4 protanopia, 11.4 deuteranopia, 11.7 tritanopia; nearest to the board
// (background, empty glass, mystery cover) 19.5, 16.3, 16.1 and 17.5. The thresholds sit just
// under those figures, one for each vision, so a change that makes any pair harder to tell apart
// shows up here. The two other backgrounds are held to the same figure.
// Colour alone leaves the nearest pairs of a dichromat at about 11, a difference seen side by
// side but easy to miss across a board of fourteen tubes. The colour-blind mode gives each colour
// its own symbol on every layer; the last test holds the twelve symbols apart by shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ColorVision.h"
#include "engine/RenderDevice.h"
#include "support/HeadlessDevice.h"
#include "view/GameColors.h"
#include "view/Palette.h"
#include "view/SpriteNames.h"

using namespace flasko;
using namespace flasko::test;

namespace {

// The nearest pair each vision may have.
double PairThreshold(Vision v) {
    switch (v) {
        case Vision::Normal:
            return 18;
        case Vision::Protanopia:
            return 11;
        case Vision::Deuteranopia:
            return 11;
        case Vision::Tritanopia:
            return 11.5;
    }
    return 0;
}
constexpr double kAgainstBoard = 15;
// The inside tint of the glass sprites ("img_tube_1*": #cfe6ff at 5 %).
constexpr Color kGlassTint = Color::FromHex(0xCFE6FF);
constexpr float kGlassTintAlpha = 0.05f;

std::string Hex(Color c) {
    char s[8];
    std::snprintf(s, sizeof s, "%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return s;
}

void DrawSprite(RenderDevice& device, std::string_view name, float x, float y, float w, float h) {
    const Texture* t = device.Sprite(name, static_cast<int>(w), static_cast<int>(h));
    ASSERT_NE(t, nullptr) << name;
    const std::array<Vertex, 4> v{
        Vertex{{x, y}, Color::White(), {0, 0}}, Vertex{{x + w, y}, Color::White(), {1, 0}},
        Vertex{{x + w, y + h}, Color::White(), {1, 1}}, Vertex{{x, y + h}, Color::White(), {0, 1}}};
    const std::array<int, 6> idx{0, 1, 2, 0, 2, 3};
    device.DrawGeometry(t, v, idx);
}

// What a liquid is seen against: every colour of the board background (drawn small), the same
// through the faint tint of an empty glass, and the cover of a hidden layer.
std::vector<Color> BoardColours(const std::string& background) {
    auto device = test::HeadlessDevice(108, 192);
    EXPECT_NE(device, nullptr);
    if (!device) return {};
    device->BeginFrame(Color::Black());
    DrawSprite(*device, background, 0, 0, 108, 192);
    device->EndFrame();
    const auto frame = device->CaptureFrame();
    EXPECT_TRUE(frame);
    std::vector<Color> out{GameColors::MysteryCover()};
    if (!frame) return out;
    // Every fourth pixel is plenty for smooth gradients; coarse dedupe keeps the check quick.
    std::vector<uint32_t> seen;
    for (int y = 0; y < frame->height; y += 2) {
        for (int x = 0; x < frame->width; x += 2) {
            const Color c = frame->At(x, y);
            const uint32_t key = (static_cast<uint32_t>(c.r * 63) << 12) |
                                 (static_cast<uint32_t>(c.g * 63) << 6) | static_cast<uint32_t>(c.b * 63);
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
            seen.push_back(key);
            out.push_back(c.WithAlpha(1));
            out.push_back(Lerp(c, kGlassTint, kGlassTintAlpha).WithAlpha(1));
        }
    }
    return out;
}

}  // namespace

TEST(ColorVision, MeasuresLikeThePublishedReferences) {
    // Pairs from Sharma, Wu and Dalal's CIEDE2000 test data.
    struct Pair {
        Lab a, b;
        double expected;
    };
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    };
    for (const Pair& p : pairs)
        EXPECT_NEAR(DeltaE2000(p.a, p.b), p.expected, 1e-4);
    // The simulations keep greys grey and white white.
    for (Vision v : kVisions) {
        for (Color grey : {Color(0.5f, 0.5f, 0.5f), Color::White()}) {
            const Lab l = LabSeenBy(grey, v);
            EXPECT_NEAR(l.a, 0, 0.5) << VisionName(v);
            EXPECT_NEAR(l.b, 0, 0.5) << VisionName(v);
        }
    }
    // Red and green collapse for a deuteranope, blue and green for a tritanope.
    const Color red = Color::FromHex(0xD62728), green = Color::FromHex(0x2CA02C),
                blue = Color::FromHex(0x1F77B4);
    EXPECT_LT(DeltaE2000(red, green, Vision::Deuteranopia), DeltaE2000(red, green, Vision::Normal) / 2);
    EXPECT_LT(DeltaE2000(blue, green, Vision::Tritanopia), DeltaE2000(blue, green, Vision::Normal) / 2);
}

TEST(GameColors, TheLiquidsStayApartForEveryVision) {
    const auto& list = GameColors::List();
    EXPECT_EQ(list[0].a, 0) << "the empty colour draws nothing";
    std::ostringstream figures;
    for (Vision v : kVisions) {
        double nearest = 1e9;
        int a = 0, b = 0;
        for (int i = 1; i < GameColors::Count; ++i) {
            for (int j = i + 1; j < GameColors::Count; ++j) {
                const double d = DeltaE2000(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)], v);
                if (d < nearest) nearest = d, a = i, b = j;
            }
        }
        figures << VisionName(v) << " " << nearest << " (" << a << " " << Hex(GameColors::Of(a)) << ", " << b
                << " " << Hex(GameColors::Of(b)) << ")  ";
        EXPECT_GE(nearest, PairThreshold(v))
            << VisionName(v) << ": colours " << a << " and " << b << " are too close";
    }
    RecordProperty("nearest_pairs", figures.str());
}

TEST(GameColors, TheLiquidsStandClearOfTheBoard) {
    for (int index : {SpriteNames::BoardBackground, 0, 1}) {
        const std::string background =
            std::string(SpriteNames::Background)
                .replace(SpriteNames::Background.find("{0}"), 3, std::to_string(index));
        const std::vector<Color> board = BoardColours(background);
        ASSERT_GT(board.size(), 10u);
        const auto& list = GameColors::List();
        for (Vision v : kVisions) {
            double nearest = 1e9;
            int which = 0;
            Color against;
            for (int i = 1; i < GameColors::Count; ++i) {
                const Lab liquid = LabSeenBy(list[static_cast<size_t>(i)], v);
                for (Color c : board) {
                    const double d = DeltaE2000(liquid, LabSeenBy(c, v));
                    if (d < nearest) nearest = d, which = i, against = c;
                }
            }
            EXPECT_GE(nearest, kAgainstBoard) << background << ", " << VisionName(v) << ": colour " << which
                                              << " is close to " << Hex(against);
            RecordProperty(background + "_" + VisionName(v), std::to_string(nearest));
        }
    }
}

// The controller's palette, the game's and the views' lookups follow one rule: an index outside
// the list gives entry 0, the empty colour.
TEST(Palette, AnIndexOutsideTheListGivesTheEmptyColour) {
    const Palette custom({Color::FromHex(0x000000, 0), Color::FromHex(0xFF0000), Color::FromHex(0x00FF00)});
    const struct {
        int index;
        uint32_t hex;
        float alpha;
    } cases[] = {{0, 0x000000, 0}, {2, 0x00FF00, 1}, {3, 0x000000, 0}, {-1, 0x000000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const Color want = Color::FromHex(c.hex, c.alpha);
        const Color got = custom.Of(c.index);
        EXPECT_EQ(got.r, want.r);
        EXPECT_EQ(got.g, want.g);
        EXPECT_EQ(got.a, want.a);
    }
    EXPECT_EQ(Palette(std::vector<Color>{}).Colors().size(), GameColors::List().size());  // empty: the game's
    for (int i : {-1, 0, 5, GameColors::Count})
        EXPECT_EQ(GameColors::Of(i).b, Palette::Game().Of(i).b);
    EXPECT_EQ(GameColors::Of(GameColors::Count).a, GameColors::List()[0].a);
}

namespace {

// Where a symbol's white face is, at the size of a layer on a fourteen-tube board seen small.
std::vector<bool> SymbolFace(RenderDevice& device, int colour, int side) {
    const std::string name = std::string(SpriteNames::ColorSymbol)
                                 .replace(SpriteNames::ColorSymbol.find("{0}"), 3, std::to_string(colour));
    device.BeginFrame(Color::Black());
    DrawSprite(device, name, 0, 0, static_cast<float>(side), static_cast<float>(side));
    device.EndFrame();
    std::vector<bool> face(static_cast<size_t>(side * side));
    const auto frame = device.CaptureFrame();
    EXPECT_TRUE(frame);
    if (!frame) return face;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Color c = frame->At(x, y);
            face[static_cast<size_t>(y * side + x)] = c.r + c.g + c.b > 1.5f;
        }
    }
    return face;
}

}  // namespace

// In the colour-blind mode every colour carries its own symbol: twelve shapes, each clearly
// there and each differing from every other in at least a quarter of the area either covers,
// so two liquids that look alike to a player still read as two.
TEST(GameColors, EveryColourHasASymbolOfItsOwnShape) {
    constexpr int kSide = 32;
    RenderDeviceOptions o;
    o.headless = true;
    o.width = kSide;
    o.height = kSide;
    auto device = CreateSdlRenderDevice(o);
    ASSERT_NE(device, nullptr);
    std::vector<std::vector<bool>> faces;
    for (int colour = 1; colour < GameColors::Count; ++colour) {
        faces.push_back(SymbolFace(*device, colour, kSide));
        const auto covered = std::count(faces.back().begin(), faces.back().end(), true);
        EXPECT_GT(covered, kSide * kSide / 8) << "symbol " << colour << " is too small to see: " << covered;
    }
    for (size_t a = 0; a < faces.size(); ++a) {
        for (size_t b = a + 1; b < faces.size(); ++b) {
            int either = 0, differ = 0;
            for (size_t k = 0; k < faces[a].size(); ++k) {
                either += faces[a][k] || faces[b][k];
                differ += faces[a][k] != faces[b][k];
            }
            EXPECT_GE(differ * 4, either)
                << "symbols " << a + 1 << " and " << b + 1 << " look alike: " << differ << " of " << either;
        }
    }
}
