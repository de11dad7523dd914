/*
 * Fills and places a small notice card: BuildTemplate creates its two texts, and OnPopOpen sets
 * their localised words and raises the card.
 */
#include "view/PanelPopFirstSpecialTips.h"

#include "engine/Image.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"
#include "view/TextBase.h"

namespace flasko {

void PanelPopFirstSpecialTips::OnPopOpen() {
    LanguageManager& language = LanguageManager::Instance();
    if (TextTipsInfo) TextTipsInfo->SetText(language.GetText(GLanguageKey::sp_tip_unlock));
    if (TextSpecialTitle) TextSpecialTitle->SetText(language.GetText(GLanguageKey::common_level_special));
    // The card sits above where it was built, clear of the reward dialog's middle.
    if (PopRoot) {
        // kRaise is 329, so a world y of 0 gives an anchored y of 329; x is carried over.
        const Vec3 world = PopRoot->WorldPosition();
        PopRoot->SetAnchoredPosition({world.x, world.y + kRaise});
    }
}

void PanelPopFirstSpecialTips::BuildTemplate(Node& root, PanelPopFirstSpecialTips& panel) {
    // The frame's own title is switched off, as TextSpecialTitle takes its place. The frame must
    // still be built first, because it provides Content.
    BuildFrame(root, panel, {.size = {900, 640}, .title = false});
    Node& content = *panel.Content;

    Node* title = content.AddChild("TextSpecialTitle");
    title->SetAnchors({0, 1}, {1, 1});
    title->SetPivot({0.5f, 1});
    // The title stretches with its parent, so -260 leaves a margin of 130 on each side.
    title->SetSizeDelta({-260, 130});
    title->SetAnchoredPosition({0, -8});
    panel.TextSpecialTitle = title->AddComponent<TextBase>("", TextBase::TextColor::White);
    panel.TextSpecialTitle->SetFontSize(62);
    panel.TextSpecialTitle->SetFace(TextFace::Display);
    panel.TextSpecialTitle->SetBold(true);
    panel.TextSpecialTitle->SetOutlineColor(Color::FromHex(0x2E3C86));
    panel.TextSpecialTitle->SetOutlineWidth(5);

    Node* info = content.AddChild("TextTipsInfo");
    info->SetSizeDelta({760, 360});
    info->SetAnchoredPosition({0, -70});
    panel.TextTipsInfo = info->AddComponent<TextBase>("", TextBase::TextColor::Brown);
    panel.TextTipsInfo->SetFontSize(48);
    panel.TextTipsInfo->SetWrap(true);
}

}  // namespace flasko
