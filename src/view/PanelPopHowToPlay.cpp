/*
 * Fills the explanation dialog from a fixed table with one row per mechanic. Opening finds the row
 * for the dialog data's type, puts its picture and texts into the parts and logs the row's open
 * event; closing finds the row again and logs the close event. The template makes the parts with
 * empty texts and a starting picture, so what the player reads is decided at opening.
 */
#include "view/PanelPopHowToPlay.h"

#include <string_view>

#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "engine/Image.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

// The views own no characters, so a row must point at constants that live as long as the table.
struct Guide {
    HowToPlayType type;
    std::string_view image, title, content;
    bool showTimes;
    std::string_view openEvent, closeEvent;  // empty: none
};

// Found by type, so the order of the rows is free. ReversalTurn is the one row that shows the
// counter caption, and its empty event names mean that neither opening nor closing logs anything.
constexpr Guide kGuides[] = {
    {HowToPlayType::Restricted, SpriteNames::GuideRestricted, GLanguageKey::game_guide_limit,
     GLanguageKey::game_guide_limit_content_1, false, GAnalyticKey::limiting_tutorial_show,
     GAnalyticKey::limiting_tutorial_close},
    {HowToPlayType::KeyLock, SpriteNames::GuideKeyLock, GLanguageKey::game_guide_key,
     GLanguageKey::game_guide_key_content, false, GAnalyticKey::keylock_tutorial_show,
     GAnalyticKey::keylock_tutorial_close},
    {HowToPlayType::ReversalTurn,
     SpriteNames::GuideReversal,
     GLanguageKey::game_guide_rotate,
     GLanguageKey::game_guide_rotate_content,
     true,
     {},
     {}},
};

// Gives null for a type without a row, such as None, so both callers test the result.
const Guide* GuideFor(HowToPlayType type) {
    for (const Guide& g : kGuides)
        if (g.type == type) return &g;
    return nullptr;
}

void SetKey(TextBase* text, std::string_view key) {
    if (text) text->SetText(LanguageManager::Instance().GetText(key));
}

}  // namespace

void PanelPopHowToPlay::OnPopOpen() {
    SetTitleKey(GLanguageKey::common_how_to_play);
    const Guide* guide = GuideFor(Data().tutorialType);
    if (!guide) return;  // another type leaves the parts as they are
    if (ImgGuide) ImgGuide->SetSprite(std::string(guide->image));
    SetKey(TextGuideTitle, guide->title);
    SetKey(TextGuideContent, guide->content);
    if (TextTimes) {
        // Switched both ways, so a caption left visible is hidden again for a guide without one.
        TextTimes->GetNode()->SetActive(guide->showTimes);
        if (guide->showTimes) SetKey(TextTimes, GLanguageKey::game_guide_img_times);
    }
    if (Content) Content->SetActive(true);
    if (LimitContent) LimitContent->SetActive(false);
    if (!guide->openEvent.empty()) AnalyticManager::Instance().LogEvent(guide->openEvent);
}

// A type without a row logs nothing here, just as it logged nothing on opening.
void PanelPopHowToPlay::OnPopClose() {
    const Guide* guide = GuideFor(Data().tutorialType);
    if (guide && !guide->closeEvent.empty()) AnalyticManager::Instance().LogEvent(guide->closeEvent);
}

void PanelPopHowToPlay::BuildTemplate(Node& root, PanelPopHowToPlay& panel) {
    BuildFrame(root, panel, {.size = {900, 1000}});
    Node& content = *panel.Content;

    Node* guide = content.AddChild("ImgGuide");
    guide->SetSizeDelta({560, 400});
    guide->SetAnchoredPosition({0, 140});
    // A starting picture only; OnPopOpen replaces it with the one of the guide found.
    panel.ImgGuide = guide->AddComponent<Image>(std::string(SpriteNames::GuideRestricted));
    // Keeps the proportions of whichever guide picture is set into the 560 by 400 box.
    panel.ImgGuide->SetPreserveAspect(true);

    // The caption of the counter in the turning-tube picture, under the picture.
    Node* times = guide->AddChild("TextTimes");
    times->SetSizeDelta({520, 56});
    times->SetAnchoredPosition({0, -212});
    panel.TextTimes = times->AddComponent<TextBase>("", TextBase::TextColor::Other);
    panel.TextTimes->SetColor(Color::FromHex(0xE0703A));
    panel.TextTimes->SetFontSize(36);
    panel.TextTimes->SetBold(true);
    // Hidden until OnPopOpen meets a guide with showTimes.
    times->SetActive(false);

    Node* title = content.AddChild("TextGuideTitle");
    title->SetSizeDelta({760, 80});
    title->SetAnchoredPosition({0, -140});
    panel.TextGuideTitle = title->AddComponent<TextBase>("", TextBase::TextColor::Brown);
    panel.TextGuideTitle->SetFontSize(54);
    panel.TextGuideTitle->SetFace(TextFace::Display);
    panel.TextGuideTitle->SetBold(true);

    Node* text = content.AddChild("TextGuideContent");
    text->SetSizeDelta({760, 220});
    text->SetAnchoredPosition({0, -300});
    panel.TextGuideContent = text->AddComponent<TextBase>("", TextBase::TextColor::Brown);
    panel.TextGuideContent->SetFontSize(42);
    // Lets a long explanation break into lines within the 760 width.
    panel.TextGuideContent->SetWrap(true);

    // A second layout the table never shows; kept hidden for the types that would use it.
    Node* limit = panel.PopRoot->AddChild("LimitContent");
    limit->SetStretch();
    limit->SetActive(false);
    panel.LimitContent = limit;
}

}  // namespace flasko
