#include "app/EngineDemo.h"

#include <string>

#include "engine/AppShell.h"
#include "engine/Collider.h"
#include "engine/HorizontalLayout.h"
#include "engine/Image.h"
#include "engine/PanelManager.h"
#include "engine/Text.h"
#include "engine/Tweens.h"

namespace flasko {

namespace {

struct PanelDemoData : PanelData {};

class PanelDemo : public Clonable<PanelDemo, PanelOf<PanelDemoData>> {
protected:
    // The device back key sends the app to the background, as on the game screen.
    void OnBack() override { AppShell::Minimize(); }
};

constexpr Color kLiquid[] = {Color::FromHex(0xDB1F0E), Color::FromHex(0xF7B638), Color::FromHex(0x2E86DE),
                             Color::FromHex(0x08A045)};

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

void Build(Node& root, PanelDemo&) {
    root.AddComponent<Image>()->SetColor(Color::FromHex(0x1E2A38));

    Node* title = root.AddChild("TextTitle");
    title->SetAnchors({0, 1}, {1, 1});
    title->SetPivot({0.5f, 1});
    title->SetSizeDelta({0, 200});
    title->SetAnchoredPosition({0, -160});
    auto* text = title->AddComponent<Text>("Flasko");
    text->SetFontSize(120);
    text->SetBold(true);
    text->SetOutlineColor(Color::FromHex(0x3A2311));
    text->SetOutlineWidth(6);

    Node* hint = root.AddChild("TextHint");
    hint->SetAnchors({0, 0}, {1, 0});
    hint->SetPivot({0.5f, 0});
    hint->SetSizeDelta({-120, 200});
    hint->SetAnchoredPosition({0, 160});
    auto* hintText = hint->AddComponent<Text>("Tap a tube to lift it");
    hintText->SetFontSize(48);
    hintText->SetColor(Color::White().WithAlpha(0.7f));

    Node* row = root.AddChild("TubeLayoutTop");
    row->SetSizeDelta({1080, 535});
    auto* layout = row->AddComponent<HorizontalLayout>();
    layout->SetChildAlignment(ChildAlignment::MiddleCenter);
    for (int i = 0; i < 4; ++i) {
        Node* tube = row->AddChild("Tube" + std::to_string(i));
        tube->SetSizeDelta({200, 535});
        tube->AddComponent<Collider>();
        Node* holder = tube->AddChild("RTTube");
        holder->SetStretch();
        Node* glass = holder->AddChild("ImgTubeImg");
        glass->SetSizeDelta({150, 480});
        glass->AddComponent<Image>()->SetColor(Color::White().WithAlpha(0.25f));
        for (int layer = 0; layer < 3; ++layer) {
            Node* band = glass->AddChild("WaterItem" + std::to_string(i) + ":" + std::to_string(layer));
            band->SetAnchors({0.5f, 0}, {0.5f, 0});
            band->SetPivot({0.5f, 0});
            band->SetSizeDelta({130, 107});
            band->SetAnchoredPosition({0, 10 + 107.0f * layer});
            band->AddComponent<Image>()->SetColor(kLiquid[(i + layer) % 4]);
        }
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
}

}  // namespace flasko
