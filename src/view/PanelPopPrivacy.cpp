/*
 * Shows a short notice with two tappable page names and an OK button. BuildTemplate creates the
 * parts at fixed offsets from the middle of the card; OnPopOpen fills in the texts from
 * LanguageManager and binds the taps. The two links open their pages and leave the dialog up,
 * while OK goes through OnOkClick, which reports the tap and closes.
 */
#include "view/PanelPopPrivacy.h"

#include <string>

#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "engine/AppShell.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/SoundManager.h"
#include "view/BtnCommon.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr Vec2 kPrivacyCardSize{900, 1080};
constexpr Vec2 kPrivacyContentSize{780, 400};  // eight lines of the longest translation
// The y values are box centres measured upwards from the middle. The text spans 380 to -20, the
// terms link -40 to -110, the privacy link -120 to -190 and OK -230 to -370, so a taller box needs
// its neighbours moved.
constexpr float kPrivacyContentY = 180;
constexpr Vec2 kPrivacyLinkSize{780, 70};
constexpr float kTermY = -75;
constexpr float kPrivacyY = -155;
constexpr Vec2 kOkSize{420, 140};
constexpr float kOkY = -300;
constexpr float kPrivacyTitleWidth = 840;  // no close button: the title takes the band's width
constexpr float kPrivacyTitleFont = 52;    // two lines of the longest translation fit the band
constexpr Color kPrivacyBodyColor = Color::FromHex(0x4A5670);
constexpr Color kPrivacyLinkColor = Color::FromHex(0x3F6BDD);

// A tappable page name.
Button* Link(Node& parent, const char* name, float y, Part<TextBase>& text) {
    Node* node = parent.AddChild(name);
    node->SetSizeDelta(kPrivacyLinkSize);
    node->SetAnchoredPosition({0, y});
    // `text` refers to the panel's own part, so this assignment fills it; the button for the other
    // part is the return value.
    text = node->AddComponent<TextBase>();
    text->SetColorType(TextBase::TextColor::Other);
    text->SetColor(kPrivacyLinkColor);
    text->SetFontSize(38);
    text->SetBold(true);
    // The node has no image, so the text itself has to catch the tap for the button.
    text->SetRaycastTarget(true);
    return node->AddComponent<Button>();
}

}  // namespace

void PanelPopPrivacy::OnPopOpen() {
    LanguageManager& language = LanguageManager::Instance();
    SetTitleKey(GLanguageKey::about_privacy);
    if (TextContent) TextContent->SetText(language.GetText(GLanguageKey::privacy_content));
    if (TextTerm) TextTerm->SetText(language.GetText(GLanguageKey::about_term));
    if (TextPrivacy) TextPrivacy->SetText(language.GetText(GLanguageKey::about_privacy));
    if (BtnTerm)
        BtnTerm->AddClickListener([] {
            SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
            // The address is asked for at the tap, not when the dialog opens.
            AppShell::OpenUrl(GameConfig::URL_Terms());
        });
    if (BtnPrivacy)
        BtnPrivacy->AddClickListener([] {
            SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
            AppShell::OpenUrl(GameConfig::URL_Privacy());
        });
    if (BtnOk) {
        BtnOk->TextTitle()->SetText(language.GetText(GLanguageKey::common_ok));
        BtnOk->AddClickListener([this] { OnOkClick(); });
    }
}

void PanelPopPrivacy::OnOkClick() {
    // A second tap while the dialog is closing would log the event again.
    if (IsClosing()) return;
    AnalyticManager::Instance().LogEvent(GAnalyticKey::privacy_click);
    Close();
}

void PanelPopPrivacy::BuildTemplate(Node& root, PanelPopPrivacy& panel) {
    BuildFrame(root, panel, {.size = kPrivacyCardSize, .closeButton = false});
    // The title's width is given as a difference from the card's: 840 - 900 = -60. The height
    // stays as BuildFrame set it, so this must come after that call.
    panel.TextTitle->GetNode()->SetSizeDelta(
        {kPrivacyTitleWidth - kPrivacyCardSize.x, panel.TextTitle->GetNode()->SizeDelta().y});
    panel.TextTitle->SetFontSize(kPrivacyTitleFont);
    panel.TextTitle->SetWrap(true);
    Node& content = *panel.Content;

    Node* text = content.AddChild("TextContent");
    text->SetSizeDelta(kPrivacyContentSize);
    text->SetAnchoredPosition({0, kPrivacyContentY});
    panel.TextContent = text->AddComponent<TextBase>();
    panel.TextContent->SetColorType(TextBase::TextColor::Other);
    panel.TextContent->SetColor(kPrivacyBodyColor);
    panel.TextContent->SetFontSize(40);
    panel.TextContent->SetWrap(true);

    panel.BtnTerm = Link(content, "BtnTerm", kTermY, panel.TextTerm);
    panel.BtnPrivacy = Link(content, "BtnPrivacy", kPrivacyY, panel.TextPrivacy);

    BtnCommon::Style ok;
    ok.color = BtnCommon::Color::Green;
    ok.size = BtnCommon::Size::Middle;
    ok.rectSize = kOkSize;
    panel.BtnOk = BtnCommon::Build(content, "BtnOk", ok);
    panel.BtnOk->GetNode()->SetAnchoredPosition({0, kOkY});
}

}  // namespace flasko
