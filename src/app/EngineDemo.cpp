#include "app/EngineDemo.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/AppShell.h"
#include "engine/Collider.h"
#include "engine/Geometry.h"
#include "engine/HorizontalLayout.h"
#include "engine/Image.h"
#include "engine/PanelManager.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "view/BtnCommon.h"
#include "view/GameColors.h"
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

constexpr Color kBackground = Color::FromHex(0x1E2A38);
constexpr float kRimWidth = 7;
constexpr float kTubeScale = 0.85f;

// The part of a tube that lifts, as the game's tubes do: up 60 when selected, back down after.
void Lift(Node* holder, int index) {
    const std::string id = "DemoLift" + std::to_string(index);
    Tweens::Kill(id);
    const float target = holder->AnchoredPosition().y > 30 ? 0.0f : 60.0f;
    Tweens::To<float>([holder] { return holder->AnchoredPosition().y; },
                      [holder](float y) {
                          holder->SetAnchoredPosition({0, y});
                      },
                      target, 0.1f)
        .SetId(id)
        .SetTarget(holder);
}

std::vector<Vec2> ToVector(std::span<const Vec2> points) {
    return {points.begin(), points.end()};
}

// The inside outline grown by `by` units on every side (scaled about its middle).
std::vector<Vec2> Grown(const TubeGeometry& g, float by) {
    const float midY = (g.lipY + g.bottomY) / 2;
    const float halfH = (g.lipY - g.bottomY) / 2;
    const float sx = (g.innerHalfWidth + by) / g.innerHalfWidth;
    const float sy = (halfH + by) / halfH;
    std::vector<Vec2> out;
    for (Vec2 p : g.Inside())
        out.push_back({p.x * sx, midY + (p.y - midY) * sy});
    return out;
}

Image* Layer(Node& holder, const std::string& name, std::vector<Vec2> polygon, Color color) {
    Node* n = holder.AddChild(name);
    n->SetStretch();
    auto* image = n->AddComponent<Image>();
    image->SetPolygon(std::move(polygon));
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

float AreaBelow(std::span<const Vec2> inside, Vec2 up, float level) {
    PolygonBuffer<40> out;
    out.count = ClipByHalfPlane(inside, up * level, up * -1.0f, out.Storage());
    return std::fabs(SignedArea(out.View()));
}

// How far along `up` the surface lies when the tube holds `area` of liquid.
float LevelFor(std::span<const Vec2> inside, Vec2 up, float area) {
    float lo = 1e9f, hi = -1e9f;
    for (Vec2 p : inside) {
        const float d = p.x * up.x + p.y * up.y;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    for (int i = 0; i < 40; ++i) {
        const float mid = (lo + hi) / 2;
        (AreaBelow(inside, up, mid) < area ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// A glass tube drawn from polygons: a light rim, the dark inside, liquid bands from the bottom
// (each band holding one upright cell's worth), a highlight and the lip. `tilt` turns the tube;
// the bands stay level with the screen.
Node* BuildTube(Node& parent, const std::string& name, const std::vector<int>& colors, float tilt) {
    const TubeGeometry& g = TubeGeometryFor(4);
    Node* tube = parent.AddChild(name);
    tube->SetSizeDelta(g.holderSize);
    tube->AddComponent<Collider>();
    Node* holder = tube->AddChild("RTTube");
    holder->SetStretch();
    holder->SetLocalRotation(tilt);

    Layer(*holder, "ImgTubeRim", Grown(g, kRimWidth), Color::FromHex(0xDDEBFA, 0.85f));
    Layer(*holder, "ImgTubeInside", ToVector(g.Inside()), Color::FromHex(0x24364A));

    // Screen-up in the tube's own space. Each band is drawn as all the liquid below its surface,
    // top band first, so neighbouring bands overlap instead of leaving a seam between them.
    const float radians = DegreesToRadians(-tilt);
    const Vec2 up{-std::sin(radians), std::cos(radians)};
    const std::span<const Vec2> inside = g.Inside();
    for (size_t i = colors.size(); i-- > 0;) {
        const float cellTop = g.bottomY + g.cellHeight * static_cast<float>(i + 1);
        const float level = LevelFor(inside, up, AreaBelow(inside, {0, 1}, cellTop));
        PolygonBuffer<40> below;
        below.count = ClipByHalfPlane(inside, up * level, up * -1.0f, below.Storage());
        if (below.count < 3) continue;
        Layer(*holder, "WaterItem" + std::to_string(i), ToVector(below.View()), GameColors::Of(colors[i]));
    }

    const float x = -g.innerHalfWidth + 16;
    Layer(*holder, "ImgShine",
          {{x, g.bottomY + 70}, {x + 14, g.bottomY + 62}, {x + 14, g.lipY - 40}, {x, g.lipY - 30}},
          Color::White().WithAlpha(0.28f));
    Layer(*holder, "ImgLip",
          {{-g.lipHalfWidth, g.lipY - 6},
           {g.lipHalfWidth, g.lipY - 6},
           {g.lipHalfWidth + 4, g.lipY + 4},
           {g.lipHalfWidth, g.lipY + 14},
           {-g.lipHalfWidth, g.lipY + 14},
           {-g.lipHalfWidth - 4, g.lipY + 4}},
          Color::FromHex(0xEAF4FF));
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
    root.AddComponent<Image>()->SetColor(kBackground);

    TextBase* title = AddText(root, "TextTitle", "Flasko", 130, {0, 820}, {1000, 180});
    title->SetBold(true);
    title->SetColorType(TextBase::TextColor::Yellow);
    title->SetOutlineColor(Color::FromHex(0x3A2311));
    title->SetOutlineWidth(7);
    TextBase* chinese =
        AddText(root, "TextChinese", "把同一种颜色的水倒进同一支试管", 50, {0, 700}, {1000, 80});
    chinese->SetColor(Color::FromHex(0xCFE3F7));

    Node* row = root.AddChild("TubeLayoutTop");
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
