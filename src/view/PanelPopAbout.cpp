/*
 * Wires up, lays out and builds the about dialog. BuildTemplate makes the frame and then the icon,
 * name line and three link rows; OnPopOpen later attaches the click handlers, fills in the texts
 * and calls Layout, which stacks the parts and sets the card's height. Taps on the title, icon and
 * name feed OnEggCode, which compares them one by one with the code copied at opening and ends in
 * TurnOnDeveloperMode. The two vectors behind that check are started afresh on each opening.
 */
#include "view/PanelPopAbout.h"

#include <string>

#include "ads/AdManager.h"
#include "control/TestManager.h"
#include "engine/AppShell.h"
#include "engine/BrioLog.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PanelManager.h"
#include "engine/TextFormat.h"
#include "profile/GLanguageKey.h"
#include "profile/GStaticDefine.h"
#include "profile/GameConfig.h"
#include "profile/LaunchManager.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"
#include "view/PanelPopPersonalize.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"
#include "view/ToastManager.h"
#include "view/UIExtension.h"

namespace flasko {

namespace {

constexpr float kCardWidth = 900;
constexpr Vec2 kIconSize{260, 260};
// Equal to kBaseTitleBand in PanelPopBase.cpp, which is local to that file, so the two must be
// changed together. The icon then starts at 150 + 44 = 194 below the card's top.
constexpr float kTitleBand = 150;  // the common card's title band
constexpr float kIconTop = kTitleBand + 44;
constexpr float kCardFoot = 70;  // the card's rim below its paper
constexpr float kContentHeight = 80;
constexpr Vec2 kRowSize{780, 120};
constexpr float kRowGap = 18;
constexpr Color kAboutTitleColor = Color::FromHex(0x2B3550);
constexpr Color kLinkColor = Color::FromHex(0x3F6BDD);

// The Button gets its presses through the text's own rectangle, so the text has to take raycasts.
// No listener is added here; OnPopOpen finds the Button on the node and does that.
void Tappable(TextBase& text) {
    text.SetRaycastTarget(true);
    text.GetNode()->AddComponent<Button>();
}

// Anchor and pivot are both the middle of the top edge, and y grows upwards, hence the minus sign:
// a top of 194 puts the node's upper edge 194 below its parent's. The size is left as it was.
Node* PlaceTop(Node& node, float top) {
    node.SetAnchors({0.5f, 1}, {0.5f, 1});
    node.SetPivot({0.5f, 1});
    node.SetAnchoredPosition({0, -top});
    return &node;
}

// A white row with a link title and an arrow; the whole row is the button.
Button* LinkRow(Node& card, const char* name, const char* textName, Part<TextBase>& text) {
    Node* row = card.AddChild(name);
    row->SetSizeDelta(kRowSize);
    row->AddComponent<Image>(std::string(SpriteNames::SettingCell));
    auto* button = row->AddComponent<Button>();
    Node* label = row->AddChild(textName);
    label->SetStretch();
    // These insets leave the label 780 - 44 - 100 = 636 wide; the larger one on the right makes
    // room for the arrow.
    label->SetOffsetMin({44, 6});
    label->SetOffsetMax({-100, 0});
    text = label->AddComponent<TextBase>();
    text->SetColorType(TextBase::TextColor::Other);
    text->SetColor(kLinkColor);
    text->SetFontSize(42);
    text->SetBold(true);
    text->SetWrap(true);  // the longer translations take two lines
    text->SetAlignment(TextAlign::MiddleLeft);
    Node* arrow = row->AddChild("ImgArrow");
    arrow->SetAnchors({1, 0.5f}, {1, 0.5f});
    arrow->SetSizeDelta({48, 48});
    arrow->SetAnchoredPosition({-56, 3});
    arrow->AddComponent<Image>(std::string(SpriteNames::Arrow));
    return button;
}

}  // namespace

void PanelPopAbout::OnPopOpen() {
    if (BtnTerm) BtnTerm->AddClickListener([this] { OnBtnTermClick(); });
    if (BtnPrivacy) BtnPrivacy->AddClickListener([this] { OnBtnPrivacyClick(); });
    if (BtnGDPR) BtnGDPR->AddClickListener([this] { OnBtnGDPRClick(); });

    // A part that is missing gives a null node, which the loop skips, so the dialog still opens
    // without it.
    const std::pair<Node*, EggCode> eggs[] = {
        {TextTitle ? TextTitle->GetNode() : nullptr, EggCode::TitleClick},
        {ImgIcon, EggCode::IconClick},
        {TextContent ? TextContent->GetNode() : nullptr, EggCode::AppNameClick},
    };
    for (const auto& [node, code] : eggs) {
        if (!node) continue;
        if (auto* button = node->GetComponent<Button>())
            button->AddClickListener([this, c = code] { OnEggCode(c); });
    }
    // Copied as plain ints, the form OnEggCode stores taps in. Clearing the input means a
    // half-entered code does not carry over to the next opening.
    const auto& code = GameConfig::DeveloperCode();
    _eggCodeCheatPassword.assign(code.begin(), code.end());
    _eggCodeInput.clear();

    SetTitleKey(GLanguageKey::common_about);
    if (TextContent)
        TextContent->SetText(Format("{0} v{1}", LaunchManager::ProductName(), LaunchManager::AppVersion()));
    if (TextTerm) UIExtension::LocalizationText(*TextTerm, GLanguageKey::about_term);
    if (TextPrivacy) UIExtension::LocalizationText(*TextPrivacy, GLanguageKey::about_privacy);
    if (TextGDPR) UIExtension::LocalizationText(*TextGDPR, GLanguageKey::about_privacy_settings);
    // Both conditions are read at each opening, so the row can come or go between two openings of
    // the same panel.
    Layout(AdManager::Instance().IsSubjectToGdpr() && StatusManager::IsShowGdpr());
}

void PanelPopAbout::OnBtnTermClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    AppShell::OpenUrl(GameConfig::URL_Terms());
}

void PanelPopAbout::OnBtnPrivacyClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    AppShell::OpenUrl(GameConfig::URL_Privacy());
}

void PanelPopAbout::OnBtnGDPRClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    AdManager& ads = AdManager::Instance();
    // Asked again at the tap instead of reusing the answer that Layout was given.
    if (ads.IsSubjectToGdpr()) {
        const bool shown = ads.ShouldShowConsentDialog(true);
        BrioLog::Log(*this, "", "Will show consent dialog:{0}", shown);
    } else {
        PanelManager::Instance().Open<PanelPopPersonalize>(PanelLayer::PopUp);
    }
}

// Checks each tap as it comes, against the code's entry at the same position. With a code of 0, 1,
// 2, the taps 0, 1 are kept and a 2 completes it, while a 0 in third place empties the input.
void PanelPopAbout::OnEggCode(EggCode code) {
    _eggCodeInput.push_back(static_cast<int>(code));
    const size_t n = _eggCodeInput.size();
    // The length test comes first to keep the index inside the code. A wrong tap is dropped with
    // the rest and does not count as the first tap of a new try.
    if (n <= _eggCodeCheatPassword.size() && _eggCodeInput.back() != _eggCodeCheatPassword[n - 1]) {
        _eggCodeInput.clear();
        return;
    }
    // The input is kept after a match, so later taps make it longer than the code and neither test
    // fires again until the dialog is reopened. An empty code never matches, as n is at least 1
    // here.
    if (n == _eggCodeCheatPassword.size()) TurnOnDeveloperMode();
}

void PanelPopAbout::TurnOnDeveloperMode() {
    GStaticDefine::SetDeveloperMode(true);
    // With a TestManager present the log is switched on through it; otherwise the log is enabled
    // directly.
    if (TestManager* test = TestManager::Instance()) {
        test->SetShowLog(true);
    } else {
        Log::SetEnabled(true);
    }
    ToastManager::Instance().ShowToast(DeveloperModeToast);
}

// Icon, name, then the rows; the privacy settings row only where consent applies.
void PanelPopAbout::Layout(bool showGdpr) {
    // y runs down from the card's top: icon at 194, name at 194 + 260 + 12 = 466, first row at 466
    // + 80 + 30 = 576, and each further row 138 lower.
    float y = kIconTop;
    if (ImgIcon) PlaceTop(*ImgIcon, y);
    y += kIconSize.y + 12;
    if (TextContent) PlaceTop(*TextContent->GetNode(), y);
    y += kContentHeight + 30;
    for (Button* row : {BtnTerm, BtnPrivacy, BtnGDPR}) {
        if (!row) continue;
        Node* node = row->GetNode();
        // Set before the ActiveSelf test below, which then leaves a hidden row out of the stack so
        // that it takes no height.
        if (row == BtnGDPR) node->SetActive(showGdpr);
        if (!node->ActiveSelf()) continue;
        PlaceTop(*node, y);
        y += kRowSize.y + kRowGap;
    }
    // The last row added a gap that nothing follows, so it is taken off again. Three rows end at y
    // = 990 and give a height of 1042; two give 904.
    const Vec2 size{kCardWidth, y - kRowGap + kCardFoot};
    if (PopRoot) PopRoot->SetSizeDelta(size);
    // The height depends on the rows shown, so the sprite is chosen again for the new shape.
    if (ImgPopBg) ImgPopBg->SetSprite(std::string(CardSprite(size)));
}

void PanelPopAbout::BuildTemplate(Node& root, PanelPopAbout& panel) {
    // Must come first, since it sets the TextTitle and Content used below. The height of 900 is
    // provisional: Layout replaces it on opening.
    BuildFrame(root, panel, {.size = {kCardWidth, 900}});
    Tappable(*panel.TextTitle);
    Node& card = *panel.Content;

    Node* icon = card.AddChild("ImgIcon");
    icon->SetSizeDelta(kIconSize);
    icon->AddComponent<Image>(std::string(SpriteNames::AppIcon));
    // Only the node is kept in ImgIcon; OnPopOpen looks this Button up from it.
    icon->AddComponent<Button>();
    panel.ImgIcon = icon;

    Node* content = card.AddChild("TextContent");
    content->SetSizeDelta({700, kContentHeight});
    panel.TextContent = content->AddComponent<TextBase>();
    panel.TextContent->SetColorType(TextBase::TextColor::Other);
    panel.TextContent->SetColor(kAboutTitleColor);
    panel.TextContent->SetFontSize(56);
    panel.TextContent->SetBold(true);
    Tappable(*panel.TextContent);

    panel.BtnTerm = LinkRow(card, "BtnTerm", "TextTerm", panel.TextTerm);
    panel.BtnPrivacy = LinkRow(card, "BtnPrivacy", "TextPrivacy", panel.TextPrivacy);
    panel.BtnGDPR = LinkRow(card, "BtnGDPR", "TextGDPR", panel.TextGDPR);
}

}  // namespace flasko
