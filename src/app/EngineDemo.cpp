/*
 * Fills one panel with tubes of coloured liquid, text and buttons, all made in code from nodes and
 * components. Open registers Build with the panel manager and opens the panel, then finds the
 * upright tubes by name and gives each a press listener that runs Lift. BuildTube makes upright
 * and tilted tubes alike, asking LevelFor where each liquid surface lies; LevelFor searches for it
 * by measuring clipped areas with AreaBelow. Node names link the building code to Open, so a
 * rename has to be made on both sides.
 */
#include "app/EngineDemo.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/AppShell.h"
#include "engine/Collider.h"
#include "engine/ConvexMask.h"
#include "engine/Geometry.h"
#include "engine/HorizontalLayout.h"
#include "engine/Image.h"
#include "engine/PanelManager.h"
#include "engine/Text.h"
#include "engine/TextFormat.h"
#include "engine/Tweens.h"
#include "view/BtnCommon.h"
#include "view/GameColors.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"
#include "view/ToastManager.h"
#include "view/TubeGeometry.h"
#include "view/UIExtension.h"

namespace flasko {

namespace {

struct PanelDemoData : PanelData {};

class PanelDemo : public Clonable<PanelDemo, PanelOf<PanelDemoData>> {
protected:
    // The device back key sends the app to the background, as on the game screen.
    void OnBack() override { AppShell::Minimize(); }
};

// Shrinks both groups of tubes; a width meant in unscaled units has to be divided by it.
constexpr float kTubeScale = 0.85f;

// The part of a tube that lifts, as the game's tubes do: up 60 when selected, back down after.
void Lift(Node* holder, int index) {
    const std::string id = "DemoLift" + std::to_string(index);
    // The id is one per tube index, so a quick second tap ends this tube's own tween and not its
    // neighbours'. Otherwise two tweens would write the same y.
    Tweens::Kill(id);
    // The direction comes from the holder's present height, not a stored flag: a tap at y = 45
    // during the rise sends it back to 0, one at y = 20 sends it on to 60.
    const float target = holder->AnchoredPosition().y > 30 ? 0.0f : 60.0f;
    Tweens::To<float>([holder] { return holder->AnchoredPosition().y; },
                      [holder](float y) {
                          holder->SetAnchoredPosition({0, y});
                      },
                      target, 0.1f)
        .SetId(id)
        .SetTarget(holder);
}

// Area of the part of the polygon lying below `level` along `up`. `up` must have length 1, since
// the cut passes through up * level. The absolute value makes the result independent of winding,
// and the clipped outline has to fit in 40 points.
float AreaBelow(std::span<const Vec2> inside, Vec2 up, float level) {
    PolygonBuffer<40> out;
    out.count = ClipByHalfPlane(inside, up * level, up * -1.0f, out.Storage());
    return std::fabs(SignedArea(out.View()));
}

// How far along `up` the surface lies when the tube holds `area` of liquid.
float LevelFor(std::span<const Vec2> inside, Vec2 up, float area) {
    // `inside` needs at least one point, or this range stays inverted.
    float lo = 1e9f, hi = -1e9f;
    for (Vec2 p : inside) {
        const float d = p.x * up.x + p.y * up.y;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // The area only grows as the surface rises, so halving the range closes in on it. An area of 0
    // drives hi down to the lowest point; one above the whole polygon's drives lo up to the
    // highest.
    for (int i = 0; i < 40; ++i) {
        const float mid = (lo + hi) / 2;
        (AreaBelow(inside, up, mid) < area ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// A tube of the board's glass with its liquid: level bands, clipped to the inside of the glass
// by a convex mask that turns with the tube. `tilt` turns the tube; the bands stay level with
// the screen, each holding one upright cell's worth.
Node* BuildTube(Node& parent, const std::string& name, const std::vector<int>& colors, float tilt) {
    const TubeGeometry& g = TubeGeometryFor(4);
    const std::span<const Vec2> inside = g.Inside();
    Node* tube = parent.AddChild(name);
    tube->SetSizeDelta(g.holderSize);
    // The collider is on the outer node, which stays put while RTTube inside it lifts.
    tube->AddComponent<Collider>();
    Node* holder = tube->AddChild("RTTube");
    holder->SetStretch();
    holder->SetLocalRotation(tilt);

    Node* water = holder->AddChild("WaterObj");
    water->SetStretch();
    water->AddComponent<ConvexMask>(inside);
    // Screen-up in the tube's own space. Each band reaches from below the glass up to its own
    // surface and the bands are drawn top first, so neighbours overlap instead of leaving a seam.
    const float radians = DegreesToRadians(-tilt);
    // For a tilt of -55 degrees this is about (-0.82, 0.57).
    const Vec2 up{-std::sin(radians), std::cos(radians)};
    // Area 0 yields the lowest point of the glass; going 20 further keeps the bands' bottom edges
    // outside the mask.
    const float floor = LevelFor(inside, up, 0) - 20;
    // colors[0] is the bottom cell and is added last. An empty list makes no bands.
    for (size_t i = colors.size(); i-- > 0;) {
        const float cellTop = g.bottomY + g.cellHeight * static_cast<float>(i + 1);
        // The upright area up to this cell's top is the liquid in it and the cells beneath; the
        // same area is then sought along the tilted `up`. Without tilt this returns cellTop,
        // within rounding.
        const float level = LevelFor(inside, up, AreaBelow(inside, {0, 1}, cellTop));
        Node* band = water->AddChild("WaterItem" + std::to_string(i));
        band->SetPivot({0.5f, 0});
        band->SetSizeDelta({700, level - floor});
        band->SetLocalPosition(Vec3(up * floor));
        band->SetLocalRotation(-tilt);
        auto* image = band->AddComponent<Image>();
        image->SetColor(GameColors::Of(colors[i]));
        image->SetRaycastTarget(false);
    }

    // Added after the water so that the glass is drawn over it.
    Node* glass = holder->AddChild("ImgTubeImg");
    glass->SetStretch();
    glass->AddComponent<Image>(Format(SpriteNames::Tube, SpriteNames::BoardTubeSet))->SetRaycastTarget(false);
    return tube;
}

TextBase* AddText(Node& parent, const std::string& name, const std::string& text, float size, Vec2 at,
                  Vec2 rect) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(rect);
    n->SetAnchoredPosition(at);
    auto* t = n->AddComponent<TextBase>(text);
    t->SetFontSize(size);
    return t;
}

void Build(Node& root, PanelDemo&) {
    root.AddComponent<Image>(Format(SpriteNames::Background, SpriteNames::BoardBackground));

    TextBase* title = AddText(root, "TextTitle", "Flasko", 130, {0, 820}, {1000, 180});
    title->SetBold(true);
    title->SetColorType(TextBase::TextColor::Yellow);
    title->SetOutlineColor(Color::FromHex(0x3A2311));
    title->SetOutlineWidth(7);
    TextBase* chinese =
        AddText(root, "TextChinese", "把同一种颜色的水倒进同一支试管", 50, {0, 700}, {1000, 80});
    chinese->SetColor(Color::FromHex(0xCFE3F7));

    Node* row = root.AddChild("TubeLayoutTop");
    // 1000 / 0.85 is about 1176, which the scale below brings back to 1000.
    row->SetSizeDelta({1000 / kTubeScale, 600});
    row->SetAnchoredPosition({0, 390});
    row->SetLocalScale(kTubeScale);
    auto* layout = row->AddComponent<HorizontalLayout>();
    layout->SetChildAlignment(ChildAlignment::MiddleCenter);
    const std::array<std::vector<int>, 4> contents{{{1, 2, 3, 1}, {2, 4, 4}, {5, 3, 6, 7}, {}}};
    for (size_t i = 0; i < contents.size(); ++i)
        BuildTube(*row, "Tube" + std::to_string(i), contents[i], 0);

    Node* pouring = root.AddChild("TubePour");
    pouring->SetSizeDelta({1000, 600});
    pouring->SetAnchoredPosition({0, -300});
    pouring->SetLocalScale(kTubeScale);
    // This parent has no layout component, so its tubes are placed by hand.
    BuildTube(*pouring, "TubeTilted", {6, 6, 8}, -55)->SetAnchoredPosition({-170, 60});
    BuildTube(*pouring, "TubeUpright", {8, 8}, 0)->SetAnchoredPosition({230, -10});

    BtnCommon::Style next;
    BtnCommon* btnNext = BtnCommon::Build(root, "BtnNext", next);
    btnNext->GetNode()->SetAnchoredPosition({-250, -660});
    UIExtension::LocalizationText(*btnNext->TextTitle(), "common_next");

    BtnCommon::Style free;
    free.color = BtnCommon::Color::Green;
    BtnCommon* btnFree = BtnCommon::Build(root, "BtnRV", free);
    btnFree->GetNode()->SetAnchoredPosition({250, -660});
    UIExtension::LocalizationText(*btnFree->TextTitle(), "common_free");
    btnFree->SetShowAdIcon(true);
    btnFree->SetCount(3);

    Node* bar = root.AddChild("BottomBtnGroup");
    bar->SetSizeDelta({1000, 200});
    bar->SetAnchoredPosition({0, -850});
    auto* barLayout = bar->AddComponent<HorizontalLayout>();
    barLayout->SetChildAlignment(ChildAlignment::MiddleCenter);
    const std::array<const char*, 4> glyphs{"↺", "↶", "+", "?"};
    for (size_t i = 0; i < glyphs.size(); ++i) {
        BtnCommon::Style game;
        game.isGameBtn = true;
        BtnCommon* b = BtnCommon::Build(*bar, "BtnGame" + std::to_string(i), game);
        b->TextTitle()->SetText(glyphs[i]);
        b->TextTitle()->SetFontSize(90);
        b->TextTitle()->SetBold(true);
        if (i == 1) b->SetCount(5);
        if (i == 3) b->Interactable(false);
    }
}

}  // namespace

void EngineDemo::Open() {
    PanelManager& pm = PanelManager::Instance();
    pm.Register<PanelDemo>(Build);
    PanelDemo* panel = pm.Open<PanelDemo>(PanelLayer::Base);
    if (!panel) return;
    // Only this row's tubes get listeners; the pouring pair does not lift. Each child of the row
    // must be a tube from BuildTube, as its holder and collider are used directly.
    Node* row = panel->GetNode()->FindChild("TubeLayoutTop");
    for (size_t i = 0; i < row->ChildCount(); ++i) {
        Node* tube = row->Child(i);
        Node* holder = tube->FindChild("RTTube");
        const int index = static_cast<int>(i);
        tube->GetComponent<Collider>()->AddPressListener([holder, index] { Lift(holder, index); });
    }
    ToastManager::Instance().ShowToast("toast_no_coin");
}

}  // namespace flasko
