/*
 * Asks the player for ad consent and offers two ways to answer. OnAcceptClick stores a yes and
 * passes it to the ad manager at once. OnMoreClick opens the preferences and leaves this dialog
 * up; the callback it hands over passes on whatever choice is stored by then and closes the
 * dialog.
 */
#include "view/PanelPopGDPR.h"

#include "ads/AdManager.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "engine/Node.h"
#include "engine/PanelManager.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"
#include "profile/StatusManager.h"
#include "view/BtnCommon.h"
#include "view/PanelPopPersonalize.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr Vec2 kGdprCardSize{900, 1160};
constexpr Vec2 kGdprContentSize{780, 560};  // ten lines of the longest translation
// The text spans 420 down to -140, the accept button -155 to -295 and the one below it -330 to
// -470, so making one of them taller means moving its neighbours.
constexpr float kContentY = 140;
constexpr Vec2 kButtonSize{560, 140};
constexpr float kAcceptY = -225;
constexpr float kMoreY = -400;
constexpr float kTitleWidth = 840;  // no close button: the title takes the band's width
constexpr float kTitleFont = 52;    // two lines of the longest translation fit the band
constexpr Color kBodyColor = Color::FromHex(0x4A5670);

}  // namespace

void PanelPopGDPR::OnPopOpen() {
    LanguageManager& language = LanguageManager::Instance();
    SetTitleKey(GLanguageKey::about_privacy_settings);
    SetIgnoreBackKey(true);
    if (TextContent) TextContent->SetText(language.GetText(GLanguageKey::personalize_content));
    if (BtnAccept) {
        BtnAccept->TextTitle()->SetText(language.GetText(GLanguageKey::common_ok));
        BtnAccept->AddClickListener([this] { OnAcceptClick(); });
    }
    if (BtnMore) {
        BtnMore->TextTitle()->SetText(language.GetText(GLanguageKey::personalize_title));
        BtnMore->AddClickListener([this] { OnMoreClick(); });
    }
}

void PanelPopGDPR::OnAcceptClick() {
    // A tap that arrives while the dialog is closing would otherwise store and log the answer
    // again.
    if (IsClosing()) return;
    StatusManager::SetGDPROn(true);
    AdManager::Instance().SetHasUserConsent(true);
    AnalyticManager::Instance().LogEvent(GAnalyticKey::click_sdk_consent_accept);
    Close();
}

void PanelPopGDPR::OnMoreClick() {
    if (IsClosing()) return;
    PanelPopPersonalizeData more;
    more.fromGdpr = true;
    // This dialog may be gone when the callback runs, so the handle is tested before this is
    // touched. The consent is passed on ahead of that test and reaches the ad manager either way.
    const NodeHandle self = GetNode()->Handle();
    // The preferences leave the ad SDK to whoever opened them: the saved choice is our answer.
    more.action = [this, self] {
        AdManager::Instance().SetHasUserConsent(StatusManager::GDPROn());
        if (self && !IsClosing()) Close();
    };
    PanelManager::Instance().Open<PanelPopPersonalize>(PanelLayer::PopUp, std::move(more));
}

void PanelPopGDPR::BuildTemplate(Node& root, PanelPopGDPR& panel) {
    BuildFrame(root, panel, {.size = kGdprCardSize, .closeButton = false});
    // 840 - 900 = -60: the delta is taken relative to the card's width, while the height that
    // BuildFrame set is kept.
    panel.TextTitle->GetNode()->SetSizeDelta(
        {kTitleWidth - kGdprCardSize.x, panel.TextTitle->GetNode()->SizeDelta().y});
    panel.TextTitle->SetFontSize(kTitleFont);
    panel.TextTitle->SetWrap(true);
    Node& content = *panel.Content;

    Node* text = content.AddChild("TextContent");
    text->SetSizeDelta(kGdprContentSize);
    text->SetAnchoredPosition({0, kContentY});
    panel.TextContent = text->AddComponent<TextBase>();
    panel.TextContent->SetColorType(TextBase::TextColor::Other);
    panel.TextContent->SetColor(kBodyColor);
    panel.TextContent->SetFontSize(38);
    panel.TextContent->SetWrap(true);

    BtnCommon::Style accept;
    accept.color = BtnCommon::Color::Green;
    accept.size = BtnCommon::Size::Middle;
    accept.rectSize = kButtonSize;
    panel.BtnAccept = BtnCommon::Build(content, "BtnAccept", accept);
    panel.BtnAccept->GetNode()->SetAnchoredPosition({0, kAcceptY});
    // Copied after the size has been set, so the two buttons differ in colour alone.
    BtnCommon::Style more = accept;
    more.color = BtnCommon::Color::White;
    panel.BtnMore = BtnCommon::Build(content, "BtnMore", more);
    panel.BtnMore->GetNode()->SetAnchoredPosition({0, kMoreY});
}

}  // namespace flasko
