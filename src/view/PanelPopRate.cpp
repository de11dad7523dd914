/*
 * Asks for a star rating and sends the player on by it. BuildTemplate adds the stars to
 * BtnStarList from left to right, and that order carries the meaning: OnPopOpen binds each star to
 * its position, OnStarClick keeps the position in _btnIndex, and PaintStars and OnSubmitClick read
 * it from there. The rating only picks the branch; neither branch hands the number on.
 */
#include "view/PanelPopRate.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PanelManager.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/PlatformUtil.h"
#include "profile/SoundManager.h"
#include "view/BtnCommon.h"
#include "view/PanelPopFeedback.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr Vec2 kRateCardSize{900, 820};
constexpr Vec2 kRateContentSize{780, 230};  // three lines of the longest translation
constexpr float kRateContentY = 150;
constexpr float kStarSize = 130;
constexpr float kStarGap = 18;
constexpr float kStarsY = -70;
constexpr Vec2 kRateSubmitSize{420, 140};
constexpr float kSubmitY = -255;
constexpr Color kRateBodyColor = Color::FromHex(0x4A5670);

}  // namespace

void PanelPopRate::OnPopOpen() {
    // Cleared before PaintStars runs below, so the dialog opens with no star lit.
    _btnIndex = -1;
    SetTitleKey(GLanguageKey::common_rate_us);
    LanguageManager& language = LanguageManager::Instance();
    if (TextContent) TextContent->SetText(language.GetText(GLanguageKey::rate_content));
    for (size_t i = 0; i < BtnStarList.size(); ++i) {
        // The listener captures `i` by value; a reference would outlive the loop variable.
        if (Button* star = BtnStarList[i])
            star->AddClickListener([this, i] { OnStarClick(static_cast<int>(i)); });
    }
    PaintStars();
    if (BtnSubmit) {
        BtnSubmit->TextTitle()->SetText(language.GetText(GLanguageKey::common_submit));
        BtnSubmit->AddClickListener([this] { OnSubmitClick(); });
        BtnSubmit->Interactable(false);
    }
}

void PanelPopRate::OnStarClick(int index) {
    if (index < 0 || index >= static_cast<int>(BtnStarList.size())) return;
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    if (BtnSubmit) BtnSubmit->Interactable(true);
    // A later tap replaces the rating, higher or lower, until submit. It is stored before the
    // repaint, which reads it.
    _btnIndex = index;
    PaintStars();
}

void PanelPopRate::PaintStars() {
    for (size_t i = 0; i < BtnStarList.size(); ++i) {
        Button* star = BtnStarList[i];
        Image* image = star ? star->GetNode()->GetComponent<Image>() : nullptr;
        // Lights the tapped star and those before it. The cast keeps the comparison signed: as an
        // unsigned number, -1 would be huge and light the whole row.
        if (image) image->SetColor(static_cast<int>(i) <= _btnIndex ? StarOn : StarOff);
    }
}

void PanelPopRate::OnSubmitClick() {
    if (_btnIndex < 0 || IsClosing()) return;  // no rating yet, or already on its way out
    // Positions 0 to 3 go to the feedback form, position 4 to the store.
    if (_btnIndex < StarCount - 1) {
        PanelManager::Instance().Open<PanelPopFeedback>(PanelLayer::PopUp);
    } else {
        PlatformUtil::RateUs();
    }
    Close();
}

void PanelPopRate::BuildTemplate(Node& root, PanelPopRate& panel) {
    BuildFrame(root, panel, {.size = kRateCardSize});
    Node& content = *panel.Content;

    Node* text = content.AddChild("TextContent");
    text->SetSizeDelta(kRateContentSize);
    text->SetAnchoredPosition({0, kRateContentY});
    panel.TextContent = text->AddComponent<TextBase>();
    panel.TextContent->SetColorType(TextBase::TextColor::Other);
    panel.TextContent->SetColor(kRateBodyColor);
    panel.TextContent->SetFontSize(44);
    panel.TextContent->SetWrap(true);

    Node* stars = content.AddChild("Stars");
    // Five stars and four gaps: 5 * 130 + 4 * 18 = 722.
    stars->SetSizeDelta({StarCount * kStarSize + (StarCount - 1) * kStarGap, kStarSize});
    stars->SetAnchoredPosition({0, kStarsY});
    // The first star's centre: -4 * 148 / 2 = -296. The others follow at -148, 0, 148 and 296,
    // which centres the row.
    const float left = -(StarCount - 1) * (kStarSize + kStarGap) / 2;
    for (int i = 0; i < StarCount; ++i) {
        Node* star = stars->AddChild("BtnStar" + std::to_string(i + 1));
        star->SetSizeDelta({kStarSize, kStarSize});
        star->SetAnchoredPosition({left + i * (kStarSize + kStarGap), 0});
        star->AddComponent<Image>(std::string(SpriteNames::RateStar));
        // The place in the list is the rating less one, so the stars must be added in this order.
        panel.BtnStarList.push_back(star->AddComponent<Button>());
    }

    BtnCommon::Style submit;
    submit.color = BtnCommon::Color::Yellow;
    submit.size = BtnCommon::Size::Middle;
    submit.rectSize = kRateSubmitSize;
    panel.BtnSubmit = BtnCommon::Build(content, "BtnSubmit", submit);
    panel.BtnSubmit->GetNode()->SetAnchoredPosition({0, kSubmitY});
}

}  // namespace flasko
