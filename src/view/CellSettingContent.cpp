/*
 * Builds a settings row from code: one button stretched over the row, with the icon, title and
 * optional arrow as its children. AddSwitch can then add a switch at the right end, so it needs a
 * row whose button is already set. Both work from the same inset and switch size, which keeps the
 * title clear of the row's end.
 */
#include "view/CellSettingContent.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "view/BtnSwitch.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr float kIconBgSize = 108;
constexpr float kCellIconSize = 70;
constexpr float kInset = 22;
constexpr Vec2 kSwitchSize{150, 86};
constexpr Color kCellTitleColor = Color::FromHex(0x2B3550);

}  // namespace

CellSettingContent* CellSettingContent::Build(Node& parent, std::string name, const Style& style) {
    Node* root = parent.AddChild(std::move(name));
    root->SetSizeDelta(CellSize);
    auto* cell = root->AddComponent<CellSettingContent>();

    Node* btn = root->AddChild("Btn");
    btn->SetStretch();
    btn->AddComponent<Image>(std::string(SpriteNames::SettingCell));
    cell->Btn = btn->AddComponent<Button>();

    Node* iconBg = btn->AddChild("IconBg");
    iconBg->SetAnchors({0, 0.5f}, {0, 0.5f});
    iconBg->SetSizeDelta({kIconBgSize, kIconBgSize});
    // Measured from the left edge: 22 + 108 / 2 = 76, which leaves the inset free before the
    // icon's background.
    iconBg->SetAnchoredPosition({kInset + kIconBgSize / 2, 3});
    cell->IconBg = iconBg->AddComponent<Image>(style.iconBg);
    Node* icon = iconBg->AddChild("Icon");
    icon->SetSizeDelta({kCellIconSize, kCellIconSize});
    icon->SetAnchoredPosition({0, 2});
    cell->Icon = icon->AddComponent<Image>(style.icon);
    cell->Icon->SetPreserveAspect(true);

    Node* title = btn->AddChild("TextTitle");
    title->SetStretch();
    // The title starts at 22 + 108 + 30 = 160 and stops 150 + 2 * 22 = 194 before the right edge,
    // leaving 426 of the 780 width. The room for a switch is kept in every row, with or without
    // one.
    title->SetOffsetMin({kInset + kIconBgSize + 30, 0});
    title->SetOffsetMax({-(kSwitchSize.x + 2 * kInset), 0});
    cell->TextTitle = title->AddComponent<TextBase>();
    cell->TextTitle->SetColorType(TextBase::TextColor::Other);
    cell->TextTitle->SetColor(kCellTitleColor);
    cell->TextTitle->SetFontSize(52);
    cell->TextTitle->SetFace(TextFace::Display);
    cell->TextTitle->SetBold(true);
    cell->TextTitle->SetAlignment(TextAlign::MiddleLeft);

    if (style.arrow) {
        Node* arrow = btn->AddChild("ImgArrow");
        arrow->SetAnchors({1, 0.5f}, {1, 0.5f});
        arrow->SetSizeDelta({48, 48});
        arrow->SetAnchoredPosition({-kInset - 34, 3});
        arrow->AddComponent<Image>(std::string(SpriteNames::Arrow));
    }
    return cell;
}

BtnSwitch* CellSettingContent::AddSwitch(std::string name) {
    Node* btn = Btn->GetNode();
    BtnSwitch* sw = BtnSwitch::Build(*btn, std::move(name), kSwitchSize);
    Node* node = sw->GetNode();
    node->SetAnchors({1, 0.5f}, {1, 0.5f});
    // Mirrors the icon's placement from the right edge: -22 - 150 / 2 = -97.
    node->SetAnchoredPosition({-kInset - kSwitchSize.x / 2, 3});
    sw->ImgOn()->GetComponent<Image>()->SetSprite(std::string(SpriteNames::SwitchOn));
    sw->ImgOff()->GetComponent<Image>()->SetSprite(std::string(SpriteNames::SwitchOff));
    // The switch's own button is turned off so that it does not act on a tap itself; its state is
    // left to the caller, who gets the switch back.
    sw->Btn()->SetEnabled(false);
    return sw;
}

}  // namespace flasko
