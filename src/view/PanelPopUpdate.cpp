/*
 * Fills the update notice from the data it was opened with and sends the player to the store when
 * the update button is tapped. BuildTemplate lays out the icon, the text and the button; OnPopOpen
 * then sets the captions, the body text and the click listener. OnUpdateClick only opens the store
 * page and leaves the notice on screen.
 */
#include "view/PanelPopUpdate.h"

#include <string>

#include "engine/AppShell.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "view/BtnCommon.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

// Taken about their centres, the icon spans 90 to 310 in height, the text -210 to 90 and the
// button -385 to -245. The icon thus touches the text box and 35 units stay free above the button,
// so changing one height means moving its neighbours.
constexpr Vec2 kUpdateCardSize{900, 1000};
constexpr Vec2 kUpdateIconSize{220, 220};
constexpr float kIconY = 200;
constexpr Vec2 kUpdateContentSize{780, 300};  // the studio's text, five lines of it
constexpr float kUpdateContentY = -60;
constexpr Vec2 kUpdateSize{460, 140};
constexpr float kUpdateY = -315;
constexpr Color kUpdateBodyColor = Color::FromHex(0x4A5670);

}  // namespace

void PanelPopUpdate::OnPopOpen() {
    const auto& info = Data().FirebaseUpdateInfo;
    SetTitleKey(GLanguageKey::common_upgrade);
    if (TextContent) TextContent->SetText(info.UpdateText);
    // The close button is set both ways rather than only hidden, so its state follows CanClose
    // whatever it was before.
    if (BtnClose) BtnClose->GetNode()->SetActive(info.CanClose);
    SetIgnoreBackKey(true);
    if (BtnUpdate) {
        BtnUpdate->TextTitle()->SetText(LanguageManager::Instance().GetText(GLanguageKey::common_upgrade));
        BtnUpdate->AddClickListener([this] { OnUpdateClick(); });
    }
}

void PanelPopUpdate::OnUpdateClick() {
    AppShell::OpenUrl(GameConfig::URL_Store());
}

void PanelPopUpdate::BuildTemplate(Node& root, PanelPopUpdate& panel) {
    // The frame comes first because it provides Content, which the next line dereferences.
    BuildFrame(root, panel, {.size = kUpdateCardSize});
    Node& content = *panel.Content;

    Node* icon = content.AddChild("ImgIcon");
    icon->SetSizeDelta(kUpdateIconSize);
    icon->SetAnchoredPosition({0, kIconY});
    icon->AddComponent<Image>(std::string(SpriteNames::AppIcon))->SetRaycastTarget(false);
    panel.ImgIcon = icon;

    Node* text = content.AddChild("TextContent");
    text->SetSizeDelta(kUpdateContentSize);
    text->SetAnchoredPosition({0, kUpdateContentY});
    panel.TextContent = text->AddComponent<TextBase>();
    panel.TextContent->SetColorType(TextBase::TextColor::Other);
    panel.TextContent->SetColor(kUpdateBodyColor);
    panel.TextContent->SetFontSize(44);
    panel.TextContent->SetWrap(true);

    BtnCommon::Style update;
    update.color = BtnCommon::Color::Green;
    update.size = BtnCommon::Size::Middle;
    update.rectSize = kUpdateSize;
    panel.BtnUpdate = BtnCommon::Build(content, "BtnUpdate", update);
    panel.BtnUpdate->GetNode()->SetAnchoredPosition({0, kUpdateY});
}

}  // namespace flasko
