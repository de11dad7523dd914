/*
 * Lets the player edit one yes-or-no choice about ads and save it. BuildTemplate lays the card out
 * from top to bottom without binding any listener; OnPopOpen reads the stored choice into GDPR,
 * binds the taps and sets the texts. The switch changes only GDPR, so the choice is a draft until
 * OnBtnSaveClick stores it, runs the opener's action and closes. Data().fromGdpr decides whether
 * the back button shows and whether this dialog itself tells the ad SDK and analytics.
 */
#include "view/PanelPopPersonalize.h"

#include <string>

#include "ads/AdManager.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"
#include "view/BtnCommon.h"
#include "view/BtnSwitch.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"
#include "view/TextLink.h"
#include "view/UIExtension.h"

namespace flasko {

namespace {

constexpr float kPersonalizeCardWidth = 900;
constexpr float kPersonalizeTitleBand = 150;  // the common card's title band
constexpr float kContentTop = kPersonalizeTitleBand + 36;
constexpr float kPersonalizeCardFoot = 70;  // the card's rim below its paper
constexpr Vec2 kParagraphSize{800, 400};
constexpr Vec2 kToggleRowSize{780, 140};
constexpr Vec2 kLinkSize{780, 64};
constexpr Vec2 kHyperlinkSize{780, 100};  // two lines for the longer translations
constexpr Vec2 kSaveSize{460, 150};
constexpr Color kPersonalizeBodyColor = Color::FromHex(0x4A5670);
constexpr Color kPersonalizeTitleColor = Color::FromHex(0x2B3550);
constexpr Color kPersonalizeLinkColor = Color::FromHex(0x3F6BDD);

// Hangs a node by the middle of its top edge, `top` units below the top edge of its parent. The
// offset is negated because y grows upwards. Returns the node so that a call can wrap AddChild.
Node* PlaceRowTop(Node& node, float top) {
    node.SetAnchors({0.5f, 1}, {0.5f, 1});
    node.SetPivot({0.5f, 1});
    node.SetAnchoredPosition({0, -top});
    return &node;
}

TextBase* ColouredText(Node& node, Color color, float fontSize) {
    auto* text = node.AddComponent<TextBase>();
    text->SetColorType(TextBase::TextColor::Other);
    text->SetColor(color);
    text->SetFontSize(fontSize);
    return text;
}

// A tappable text naming one of the policy pages.
TextBase* Link(Node& parent, const char* name, TextLink::Page page) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(kLinkSize);
    TextBase* text = ColouredText(*n, kPersonalizeLinkColor, 38);
    text->SetBold(true);
    text->SetRaycastTarget(true);
    n->AddComponent<TextLink>(page);
    n->AddComponent<Button>();
    return text;
}

// Needs both a link and a button on the node; with either one lacking, the node gets no listener.
// The listener holds a plain pointer to the link, which sits on the same node as the button that
// calls it.
void BindLink(Node& node) {
    auto* link = node.GetComponent<TextLink>();
    auto* button = node.GetComponent<Button>();
    if (!link || !button) return;
    button->AddClickListener([link] {
        SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
        link->Open();
    });
}

}  // namespace

void PanelPopPersonalize::OnPopOpen() {
    GDPR = StatusManager::GDPROn();
    if (BtnToggle) {
        BtnToggle->SetOn(GDPR);
        // The switch touches only the draft, so going back drops the change.
        BtnToggle->OnSwitchClick = [this](bool on) { GDPR = on; };
    }
    if (BtnBack) {
        BtnBack->GetNode()->SetActive(Data().fromGdpr);
        BtnBack->AddClickListener([this] {
            SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
            Close();
        });
    }
    Node* hyperlink = HyperlinkTextContent ? HyperlinkTextContent->GetNode() : nullptr;
    if (hyperlink) BindLink(*hyperlink);
    if (Content) {
        for (TextLink* link : Content->GetComponentsInChildren<TextLink>(true)) {
            // The hyperlink lies under Content too, so the search finds it again. Without this
            // test it would get two listeners, and one tap would open its page twice.
            if (link->GetNode() != hyperlink) BindLink(*link->GetNode());
        }
    }
    if (BtnSave) BtnSave->AddClickListener([this] { OnBtnSaveClick(); });

    SetTitleKey(GLanguageKey::personalize_title);
    if (TextToggle) UIExtension::LocalizationText(*TextToggle, GLanguageKey::personalize_toggle);
    if (HyperlinkTextContent)
        UIExtension::LocalizationText(*HyperlinkTextContent, GLanguageKey::personalize_link);
    if (BtnSave && BtnSave->TextTitle())
        UIExtension::LocalizationText(*BtnSave->TextTitle(), GLanguageKey::common_save);
    if (Content) {
        // The node is looked up by the name BuildTemplate gave it. Renaming it in one place only
        // leaves the text unset without an error, because a failed search is skipped; a node that
        // is found must carry a TextBase.
        if (Node* p = Content->FindDeep("TextContent"))
            UIExtension::LocalizationText(*p->GetComponent<TextBase>(), GLanguageKey::personalize_content);
        if (Node* terms = Content->FindDeep("TextTermLink"))
            UIExtension::LocalizationText(*terms->GetComponent<TextBase>(), GLanguageKey::about_term);
    }
    AnalyticManager::Instance().LogEvent(GAnalyticKey::show_sdk_consent_option);
}

void PanelPopPersonalize::OnBtnSaveClick() {
    if (_saved) return;  // one choice per opening
    _saved = true;
    if (!Data().fromGdpr) {
        AdManager::Instance().SetHasUserConsent(GDPR);
        AnalyticManager::Instance().LogEvent(GDPR ? GAnalyticKey::click_sdk_consent_save_accept
                                                  : GAnalyticKey::click_sdk_consent_save_reject);
    }
    // Stored before the action runs, so an opener that reads StatusManager there gets the new
    // choice.
    StatusManager::SetGDPROn(GDPR);
    if (Data().action) Data().action();
    Close();
}

void PanelPopPersonalize::BuildTemplate(Node& root, PanelPopPersonalize& panel) {
    // The height of 1200 is provisional: the card is resized below to the sum of its rows.
    BuildFrame(root, panel, {.size = {kPersonalizeCardWidth, 1200}, .closeButton = false});
    Node& card = *panel.Content;

    Node* back = panel.PopRoot->AddChild("BtnBack");
    back->SetAnchors({0, 1}, {0, 1});
    back->SetSizeDelta({110, 110});
    // 55 is half the button's size; 14 and 12 are the margins to the card's edges.
    back->SetAnchoredPosition({55 + 14, -55 - 12});  // where the close button sits, mirrored
    back->AddComponent<Image>(std::string(SpriteNames::PopBack));
    panel.BtnBack = back->AddComponent<Button>();

    float y = kContentTop;
    Node* content = PlaceRowTop(*card.AddChild("TextGroup"), y);
    Node* paragraph = PlaceRowTop(*content->AddChild("TextContent"), 0);
    paragraph->SetSizeDelta(kParagraphSize);
    TextBase* text = ColouredText(*paragraph, kPersonalizeBodyColor, 36);
    text->SetWrap(true);
    // The box fits the longest translation; shorter ones sit in its middle.
    text->SetAlignment(TextAlign::MiddleCenter);
    // `inner` runs down the text group and `y` down the card. The toggle row starts at 400 + 20 =
    // 420, the terms link at 420 + 140 + 24 = 584, and the group ends at 584 + 64 = 648.
    float inner = kParagraphSize.y + 20;

    Node* row = PlaceRowTop(*content->AddChild("ImgToggleRow"), inner);
    row->SetSizeDelta(kToggleRowSize);
    row->AddComponent<Image>(std::string(SpriteNames::SettingCell));
    Node* label = row->AddChild("TextToggle");
    label->SetStretch();
    label->SetOffsetMin({44, 6});
    // The right inset keeps the label off the switch, whose left edge is 22 + 150 = 172 from the
    // row's right edge.
    label->SetOffsetMax({-184, 0});
    panel.TextToggle = ColouredText(*label, kPersonalizeTitleColor, 40);
    panel.TextToggle->SetBold(true);
    panel.TextToggle->SetWrap(true);
    panel.TextToggle->SetAlignment(TextAlign::MiddleLeft);
    BtnSwitch* toggle = BtnSwitch::Build(*row, "BtnToggle", {150, 86});
    toggle->GetNode()->SetAnchors({1, 0.5f}, {1, 0.5f});
    toggle->GetNode()->SetAnchoredPosition({-22 - 75, 3});
    toggle->ImgOn()->GetComponent<Image>()->SetSprite(std::string(SpriteNames::SwitchOn));
    toggle->ImgOff()->GetComponent<Image>()->SetSprite(std::string(SpriteNames::SwitchOff));
    panel.BtnToggle = toggle;
    inner += kToggleRowSize.y + 24;

    PlaceRowTop(*Link(*content, "TextTermLink", TextLink::Page::Terms)->GetNode(), inner);
    inner += kLinkSize.y;
    content->SetSizeDelta({kPersonalizeCardWidth, inner});
    y += inner + 4;

    panel.HyperlinkTextContent = Link(card, "HyperlinkTextContent", TextLink::Page::Privacy);
    panel.HyperlinkTextContent->SetWrap(true);
    // Replaces the one-line size that Link gave the node.
    panel.HyperlinkTextContent->GetNode()->SetSizeDelta(kHyperlinkSize);
    PlaceRowTop(*panel.HyperlinkTextContent->GetNode(), y);
    y += kHyperlinkSize.y + 28;

    BtnCommon::Style save;
    save.color = BtnCommon::Color::Green;
    save.type = BtnCommon::Type::Text;
    save.rectSize = kSaveSize;
    panel.BtnSave = BtnCommon::Build(card, "BtnSave", save);
    PlaceRowTop(*panel.BtnSave->GetNode(), y);
    // In numbers: the hyperlink starts at 186 + 648 + 4 = 838, the save button at 838 + 100 + 28 =
    // 966, and the card ends at 966 + 150 + 70 = 1186.
    y += kSaveSize.y + kPersonalizeCardFoot;
    panel.PopRoot->SetSizeDelta({kPersonalizeCardWidth, y});
    // The background is chosen by card size, so it has to be picked again once the final height is
    // known.
    panel.ImgPopBg->SetSprite(std::string(CardSprite({kPersonalizeCardWidth, y})));
}

}  // namespace flasko
