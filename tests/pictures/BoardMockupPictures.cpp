// A board drawn offscreen with the packaged art, as the game screen builds it: tubes of every
// length with liquid, one tilted mid-pour with its level liquid cut to the glass by convex masks,
// one completed with its plug, the icons of the special mechanics, the tutorial hand, the move
// marks and the bottom bar over the background. The frame is kept as "board_mockup.png" in the
// working folder for a person to look at; a few pixels are checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/ConvexMask.h"
#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/RenderDevice.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "profile/TemplateManager.h"
#include "support/HeadlessDevice.h"
#include "view/GameColors.h"
#include "view/PourGeometry.h"
#include "view/SpriteNames.h"
#include "view/TubeEffects.h"
#include "view/TubeGeometry.h"

using namespace flasko;

namespace {

std::string Skin(std::string_view pattern, int index) {
    std::string s(pattern);
    return s.replace(s.find("{0}"), 3, std::to_string(index));
}

std::string TubeSprite(int length) {
    return Skin(length == 3   ? SpriteNames::TubeThree
                : length == 4 ? SpriteNames::Tube
                              : SpriteNames::TubeFive,
                SpriteNames::BoardTubeSet);
}

// Anchored y of the plug and of the icon holder, and local y of the holder, per length.
struct Layout {
    float cover, topHolder, tubeHolder;
};
Layout LayoutFor(int length) {
    if (length == 3) return {193, 153, -60};
    if (length == 4) return {295, 265, 0};
    return {395, 375, 53};
}

Image* AddImage(Node& parent, const char* name, std::string_view sprite, Vec2 size, Vec2 at = {},
                Color color = Color::White()) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(at);
    auto* img = n->AddComponent<Image>(std::string(sprite));
    img->SetColor(color);
    return img;
}

struct TubeSpec {
    int length = 4;
    std::vector<int> contain;
    int lockType = 0, keyType = 0, inType = 0, reversal = 0;
    int hidden = 0;  // mystery layers from the bottom
    bool complete = false;
};

struct BuiltTube {
    Node* tube = nullptr;
    Node* holder = nullptr;
    Node* tubeMask = nullptr;
    Node* waterMask = nullptr;
};

class BoardMockup : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Instance().Reset();
        auto device = test::HeadlessDevice();
        ASSERT_NE(device, nullptr);
        App::Instance().Init(std::move(device), nullptr);
        App::Instance().SetClearColor(Color::Black());
        Canvas::Instance().SetScreenSize(1080, 1920);
    }
    void TearDown() override {
        App::Instance().Shutdown();
        SceneManager::Instance().Reset();
    }
    Node& Root() { return Canvas::Instance().Root(); }

    // The liquid of a tube: TubeMask clips to the glass, ImgWaterMask (level, from the bottom
    // centre) to the fill height, the bands are 2000 wide slots stacked in it.
    void AddLiquid(BuiltTube& t, const TubeSpec& s) {
        const TubeGeometry& g = TubeGeometryFor(s.length);
        Node* water = t.holder->AddChild("WaterObj");
        water->SetStretch();
        t.tubeMask = water->AddChild("TubeMask");
        t.tubeMask->SetSizeDelta(g.holderSize);
        t.tubeMask->AddComponent<ConvexMask>(g.Inside());
        t.tubeMask->AddComponent<Image>(Skin(SpriteNames::TubeMask, 1))->SetEnabled(false);
        t.waterMask = t.tubeMask->AddChild("ImgWaterMask");
        t.waterMask->SetPivot({0.5f, 0});
        t.waterMask->SetSizeDelta({1000, g.cellHeight * static_cast<float>(s.contain.size())});
        t.waterMask->SetAnchoredPosition({0, g.bottomY});
        t.waterMask->AddComponent<ConvexMask>();
        for (size_t i = 0; i < s.contain.size(); ++i) {
            Node* band = t.waterMask->AddChild("WaterItem" + std::to_string(i));
            band->SetAnchors({0.5f, 0}, {0.5f, 0});
            band->SetPivot({0.5f, 0});
            band->SetSizeDelta({2000, g.cellHeight});
            band->SetAnchoredPosition({0, g.cellHeight * static_cast<float>(i)});
            band->AddComponent<Image>(std::string(SpriteNames::WaterBand))
                ->SetColor(GameColors::Of(s.contain[i]));
            if (static_cast<int>(i) < s.hidden) {
                AddImage(*band, "ImgGray", SpriteNames::MysteryCover, {2000, g.cellHeight}, {},
                         GameColors::MysteryCover());
                AddImage(*band, "ImgQuestion", SpriteNames::Question, {64, 64});
            }
        }
    }

    BuiltTube AddTube(Node& row, Vec2 at, const TubeSpec& s) {
        const TubeGeometry& g = TubeGeometryFor(s.length);
        const Layout l = LayoutFor(s.length);
        BuiltTube t;
        t.tube = row.AddChild("Tube");
        t.tube->SetSizeDelta({200, 535});
        t.tube->SetAnchoredPosition(at);
        Node* rtHolder = t.tube->AddChild("RTTubeHolder");
        rtHolder->SetLocalPosition({0, l.tubeHolder, 0});
        t.holder = rtHolder->AddChild("ImgTubeHolder");
        t.holder->SetSizeDelta(g.holderSize);
        AddLiquid(t, s);
        if (s.inType) {
            auto* wash = AddImage(*t.holder, "ImgInTypeMask", SpriteNames::InTypeMask,
                                  {190, 107.0f * static_cast<float>(s.length)},
                                  {0, g.bottomY + 53.5f * static_cast<float>(s.length)},
                                  GameColors::Of(s.inType).WithAlpha(0.2f));
            (void)wash;
        }
        AddImage(*t.holder, "ImgTubeImg", TubeSprite(s.length), g.holderSize);
        if (s.complete) AddImage(*t.tube, "ImgCover", "img_plug_9", {150, 90}, {0, l.cover});
        Node* top = t.tube->AddChild("RTTopHolder");
        top->SetAnchoredPosition({0, l.topHolder});
        if (s.lockType) {
            auto* bg = AddImage(*top, "ImgLockBg", SpriteNames::LockBg, {120, 120}, {0, 40});
            AddImage(*bg->GetNode(), "ImgLock", SpriteNames::Lock, {76, 76}, {0, -2},
                     GameColors::Of(s.lockType));
        }
        if (s.keyType) {
            auto* bg = AddImage(*top, "ImgKeyBg", SpriteNames::KeyBg, {110, 110}, {0, 40});
            AddImage(*bg->GetNode(), "ImgKey", SpriteNames::Key, {72, 72}, {}, GameColors::Of(s.keyType));
        }
        if (s.inType) {
            auto* bg = AddImage(*top, "ImgInTypeBg", SpriteNames::InTypeBg, {100, 100}, {0, 40});
            AddImage(*bg->GetNode(), "ImgInType", SpriteNames::InType, {60, 60}, {},
                     GameColors::Of(s.inType));
        }
        if (s.reversal) {
            auto* icon = AddImage(*top, "ImgReversal", SpriteNames::Reversal, {100, 100}, {0, 40});
            Node* digit = icon->GetNode()->AddChild("Text");
            digit->SetSizeDelta({100, 100});
            auto* text = digit->AddComponent<Text>(std::to_string(s.reversal));
            text->SetFontSize(46);
            text->SetBold(true);
            text->SetColor(Color::FromHex(0x2B3A67));
        }
        return t;
    }

    // Tilts a tube about its lip corner on the pouring side and holds `cells` of liquid level in
    // it: every band boundary is the level line of the cells below it.
    void Tilt(BuiltTube& t, const TubeSpec& s, float degrees, float cells, bool left) {
        const TubeGeometry& g = TubeGeometryFor(s.length);
        const Vec2 pivot = left ? TubeGeometry::LeftPourPivot : TubeGeometry::RightPourPivot;
        t.holder->SetPivot(pivot);
        t.holder->SetAnchoredPosition({(pivot.x - 0.5f) * g.holderSize.x, (pivot.y - 0.5f) * g.holderSize.y});
        const float z = left ? degrees : -degrees;
        t.holder->SetLocalRotation(z);
        // The level frame: pivot at the top centre, on the surface, world rotation 0.
        const float a = DegreesToRadians(degrees);
        const Vec2 down{left ? -std::sin(a) : std::sin(a), -std::cos(a)};
        const Vec2 lip{left ? -g.innerHalfWidth : g.innerHalfWidth, g.lipY};
        const float below = PourGeometry::LevelBelowLip(g, cells, degrees);
        Node* m = t.waterMask;
        m->SetPivot({0.5f, 1});
        m->SetSizeDelta({1000, 1000});
        m->SetAnchoredPosition(lip + down * below);
        m->SetLocalRotation(-z);
        for (size_t i = 0; i < m->ChildCount(); ++i) {
            Node* band = m->Child(i);
            const float lower =
                i == 0 ? 1000 : PourGeometry::LevelBelowLip(g, static_cast<float>(i), degrees) - below;
            const float upper =
                PourGeometry::LevelBelowLip(g, std::min(cells, static_cast<float>(i + 1)), degrees) - below;
            band->SetAnchors({0.5f, 1}, {0.5f, 1});
            band->SetPivot({0.5f, 1});
            band->SetAnchoredPosition({0, -upper});
            band->SetSizeDelta({2000, std::max(0.0f, lower - upper)});
        }
    }
};

Text* AddLabel(Node& parent, const char* name, const std::string& text, Vec2 size, Vec2 at, float fontSize) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(at);
    auto* t = n->AddComponent<Text>(text);
    t->SetFontSize(fontSize);
    t->SetBold(true);
    t->SetOutlineColor(Color::FromHex(0x1B2440));
    t->SetOutlineWidth(fontSize / 12);
    return t;
}

TEST_F(BoardMockup, RendersTheBoard) {
    Node* screen = Root().AddChild("PanelGame");
    screen->SetStretch();
    AddImage(*screen, "ImgBaseBg", Skin(SpriteNames::Background, SpriteNames::BoardBackground), {1080, 1920});
    AddLabel(*screen, "TextLevelTitle", "Level 12", {600, 120}, {0, 840}, 76);
    auto* option = AddImage(*screen, "BtnOption", "bg_ic_menu", {132, 132}, {440, 840});
    AddImage(*option->GetNode(), "ImgIcon", SpriteNames::IconSetting, {84, 84});

    Node* board = screen->AddChild("ImgTotalTubeLayout");
    board->SetAnchoredPosition({0, 40});
    board->SetLocalScale(0.74f);

    // Short tubes: a lock, a key, the hand pointing at the first one.
    const std::vector<TubeSpec> shortRow{{3, {1, 2, 1}}, {3, {3, 3}, 5}, {3, {5, 4, 2}, 0, 5}, {3, {}}};
    std::vector<BuiltTube> a;
    for (size_t i = 0; i < shortRow.size(); ++i)
        a.push_back(AddTube(*board, {-330 + 220.0f * static_cast<float>(i), 703}, shortRow[i]));

    // Normal tubes: a completed one with its plug, one receiving a pour, one with the in-type.
    const std::vector<TubeSpec> normalRow{{4, {2, 2, 2, 2}, 0, 0, 0, 0, 0, true},
                                          {4, {7, 7}},
                                          {4, {4, 6, 3, 1}},
                                          {4, {8, 9, 10, 11}},
                                          {4, {12}, 0, 0, 12}};
    std::vector<BuiltTube> b;
    for (size_t i = 0; i < normalRow.size(); ++i)
        b.push_back(AddTube(*board, {-440 + 220.0f * static_cast<float>(i), 27}, normalRow[i]));

    // Long tubes: reversal, mystery layers, and one lifted by a tap.
    const std::vector<TubeSpec> longRow{
        {5, {9, 1, 6, 3}, 0, 0, 0, 3}, {5, {4, 11, 2, 10, 8}, 0, 0, 0, 0, 4}, {5, {6, 6, 10}}};
    std::vector<BuiltTube> c;
    for (size_t i = 0; i < longRow.size(); ++i)
        c.push_back(AddTube(*board, {-280 + 280.0f * static_cast<float>(i), -689}, longRow[i]));
    c[2].holder->SetAnchoredPosition({0, 60});

    const TubeGeometry& g4 = TubeGeometryFor(4);
    // The completed tube's sparkles, caught mid-burst.
    Node* efx = TubeEffects::BuildEfxComplete(*b[0].tube);
    efx->SetAnchoredPosition({0, LayoutFor(4).cover + 20});
    TubeEffects::SetCompleteColor(*efx, GameColors::Of(2));

    // The pour: [1, 5, 7] pours its 7 into the second normal tube, on the left, so it turns
    // counter-clockwise about its upper-left lip corner, above the receiver's mouth. Mid-pour:
    // half a cell has left, between the angles for one and for two empty cells.
    const Vec2 receiverMouth{-220, 27 + g4.lipY};
    const Vec2 pivot = receiverMouth + Vec2{40, 150};
    const float tilt = 75.5f;
    const Vec2 lipLocal{-g4.lipHalfWidth, g4.lipY};
    Node* stream = board->AddChild("ImgWaterFall");
    const Vec2 spout = pivot + Vec2{std::cos(DegreesToRadians(tilt)), std::sin(DegreesToRadians(tilt))} *
                                   (g4.lipHalfWidth - g4.innerHalfWidth);
    const float surface = 27 + g4.bottomY + 2 * g4.cellHeight;
    stream->SetPivot({0.5f, 1});
    stream->SetSizeDelta({28, spout.y - surface + 10});
    stream->SetAnchoredPosition({spout.x, spout.y});
    stream->AddComponent<Image>(std::string(SpriteNames::WaterFall))->SetColor(GameColors::Of(7));
    // The receiver shows its rising surface and its bubbles.
    Node* rising = b[1].tubeMask->AddChild("ImgWaterSurface");
    rising->SetPivot({0.5f, 0});
    rising->SetSizeDelta({1650, 30});
    rising->SetAnchoredPosition({0, g4.bottomY + 2 * g4.cellHeight});
    rising->AddComponent<Image>(std::string(SpriteNames::WaterSurface))->SetColor(GameColors::Of(7));
    Node* bubbles = TubeEffects::BuildEfxBubble(*b[1].waterMask, 4);
    TubeEffects::SetBubbleShapeLength(*bubbles, 0.5f);

    const TubeSpec pouring{4, {1, 5, 7}};
    Node* pullLayer = board->AddChild("ImgTubePullLayout");
    BuiltTube p = AddTube(*pullLayer, pivot - lipLocal, pouring);
    Tilt(p, pouring, tilt, 2.5f, true);

    // The move marks over the tubes a lifted tube could pour into, and the tutorial hand.
    AddImage(*board, "MarkYes", SpriteNames::MarkYes, {80, 80}, {330, 703 + 230});
    AddImage(*board, "MarkNo", SpriteNames::MarkNo, {80, 80}, {-330, 703 + 230});
    AddImage(*board, "ImgHand", SpriteNames::Hand, {170, 200}, {-250, 703 - 310});

    // The bottom bar.
    Node* bar = screen->AddChild("BottomBtnGroup");
    bar->SetAnchoredPosition({0, -830});
    const std::pair<std::string_view, const char*> buttons[] = {{SpriteNames::IconReplay, "Replay"},
                                                                {SpriteNames::IconUndo, "Undo"},
                                                                {SpriteNames::IconHint, "Hint"},
                                                                {SpriteNames::IconAddTube, "Tube"}};
    for (int i = 0; i < 4; ++i) {
        auto* btn =
            AddImage(*bar, "Btn", "btn_small_green", {170, 170}, {-330 + 220.0f * static_cast<float>(i), 0});
        AddImage(*btn->GetNode(), "ImgIcon", buttons[i].first, {96, 96}, {0, 16});
        AddLabel(*btn->GetNode(), "Txt", buttons[i].second, {170, 40}, {0, -50}, 30);
    }

    App::Instance().Step(1.0f / 60);
    for (int i = 0; i < 14; ++i) {
        if (i == 0) {
            efx->SetActive(true);
            bubbles->SetActive(true);
        }
        App::Instance().Step(1.0f / 60);
    }
    auto frame = App::Instance().Device()->CaptureFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(App::Instance().Device()->SavePng("board_mockup.png"));

    // The tilted tube's liquid stays inside its glass: past the wall on the level of the liquid
    // the background shows, inside the wall the liquid does.
    auto at = [&](const Node& n, Vec2 local) {
        const Vec2 px = Canvas::Instance().CanvasToScreen(n.LocalToWorld(local));
        return frame->At(static_cast<int>(px.x), static_cast<int>(px.y));
    };
    // The deepest part of the tilted tube is along its left wall, where the bottom layer lies.
    // (Tube geometry is about the holder's centre; the holder's own space is about its pivot.)
    const Vec2 centre = (Vec2{0.5f, 0.5f} - TubeGeometry::LeftPourPivot) * 1.0f;
    const Vec2 toLocal{centre.x * g4.holderSize.x, centre.y * g4.holderSize.y};
    const Color inside =
        at(*p.holder, toLocal + Vec2{-g4.innerHalfWidth + 8, g4.bottomY + g4.innerHalfWidth});
    const Color outside =
        at(*p.holder, toLocal + Vec2{-g4.innerHalfWidth - 40, g4.bottomY + g4.innerHalfWidth});
    EXPECT_GT(inside.r, inside.g + 0.3f) << "the bottom layer shows through the glass";
    EXPECT_LT(std::fabs(outside.r - outside.b), 0.3f) << "nothing red past the wall";
    EXPECT_GT(outside.b, outside.r) << "the background, not liquid, past the wall";
}

// Every plug on a tube's rim, and the small sprites at twice their size, for a person to judge
// side by side ("sprite_sheet.png").
TEST_F(BoardMockup, RendersTheSpriteSheet) {
    Node* screen = Root().AddChild("Sheet");
    screen->SetStretch();
    AddImage(*screen, "Bg", Skin(SpriteNames::Background, SpriteNames::BoardBackground), {1080, 1920});
    const TubeGeometry& g = TubeGeometryFor(3);
    int i = 0;
    for (const auto& [id, row] : TemplateManager::LoadTable<PlugTemplate>()) {
        const Vec2 at{-420 + 210.0f * static_cast<float>(i % 5), 730 - 400.0f * static_cast<float>(i / 5)};
        Node* tube = screen->AddChild("Tube" + id);
        tube->SetAnchoredPosition(at);
        tube->SetLocalScale(0.7f);
        Node* glass = tube->AddChild("Glass");
        glass->SetSizeDelta(g.holderSize);
        glass->SetAnchoredPosition({0, -g.lipY});
        AddImage(*glass, "Img", Skin(SpriteNames::TubeThree, SpriteNames::BoardTubeSet), g.holderSize);
        const Layout l = LayoutFor(3);
        AddImage(*tube, "ImgCover", row.name, {150, 90}, {0, l.cover - (l.tubeHolder + g.lipY)});
        AddLabel(*tube, "Name", row.name, {200, 40}, {0, 100}, 26);
        ++i;
    }
    const std::pair<std::string_view, Vec2> icons[] = {
        {SpriteNames::LockBg, {120, 120}},   {SpriteNames::KeyBg, {110, 110}},
        {SpriteNames::InTypeBg, {100, 100}}, {SpriteNames::Reversal, {100, 100}},
        {SpriteNames::MarkYes, {80, 80}},    {SpriteNames::MarkNo, {80, 80}},
        {SpriteNames::Sparkle, {64, 64}},    {SpriteNames::Bubble, {32, 32}},
        {SpriteNames::Question, {64, 68}},   {SpriteNames::Hand, {170, 200}}};
    for (size_t k = 0; k < std::size(icons); ++k) {
        const Vec2 at{-420 + 210.0f * static_cast<float>(k % 5), -380 - 300.0f * static_cast<float>(k / 5)};
        auto* img = AddImage(*screen, "Icon", icons[k].first, icons[k].second * 1.5f, at);
        if (icons[k].first == SpriteNames::LockBg)
            AddImage(*img->GetNode(), "Glyph", SpriteNames::Lock, {114, 114}, {0, -3}, GameColors::Of(3));
        if (icons[k].first == SpriteNames::KeyBg)
            AddImage(*img->GetNode(), "Glyph", SpriteNames::Key, {108, 108}, {}, GameColors::Of(9));
        if (icons[k].first == SpriteNames::InTypeBg)
            AddImage(*img->GetNode(), "Glyph", SpriteNames::InType, {90, 90}, {}, GameColors::Of(12));
        if (icons[k].first == SpriteNames::Sparkle) img->SetColor(TubeEffects::Gold);
    }
    App::Instance().Step(1.0f / 60);
    ASSERT_TRUE(App::Instance().Device()->SavePng("sprite_sheet.png"));
}

}  // namespace
