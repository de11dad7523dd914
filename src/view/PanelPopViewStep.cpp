/*
 * Binds each of the two buttons on opening, either to a plain click when its solution is already
 * unlocked or to a rewarded video when it is not. Both ways meet in StartViewing, which announces
 * the viewing and closes the panel. The _started flag is shared by both buttons, so one opening
 * starts at most one viewing, whichever button or video result comes first.
 */
#include "view/PanelPopViewStep.h"

#include <string>

#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "engine/Image.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"
#include "profile/StatusManager.h"
#include "view/BtnCommon.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

// The stored index counts from 0 and players count from 1, so index 0 reads "1". The same text
// goes into the title and the analytics events.
std::string LevelText() {
    return std::to_string(StatusManager::NowLevelIndex() + 1);
}

}  // namespace

void PanelPopViewStep::OnPopOpen() {
    // Cleared on opening, since a flag left over from an earlier viewing would make both buttons
    // ignore their taps and rewards.
    _started = false;
    LanguageManager& language = LanguageManager::Instance();
    if (TextTitle)
        TextTitle->SetText(std::string(language.GetText(GLanguageKey::common_level)) + " " + LevelText());
    if (TextDes) TextDes->SetText(language.GetText(GLanguageKey::view_step_des));
    if (BtnTenStep) {
        BtnTenStep->TextTitle()->SetText(language.GetText(GLanguageKey::view_ten_step));
        BindButton(*BtnTenStep, Data().tenViewd, false);
    }
    if (BtnAllStep) {
        BtnAllStep->TextTitle()->SetText(language.GetText(GLanguageKey::view_all_step));
        BindButton(*BtnAllStep, Data().allViewd, true);
    }
}

// The reward listeners capture this panel, so both are taken off when it closes.
void PanelPopViewStep::OnPopClose() {
    if (BtnTenStep) BtnTenStep->RemoveRewardedVideoListener();
    if (BtnAllStep) BtnAllStep->RemoveRewardedVideoListener();
}

// Sets one button up for this opening; `all` picks the whole solution over the short one. With
// tenViewd true and allViewd false, the short button loses its ad icon and plays at once, while
// the other keeps the icon and needs a video. The old reward listener goes first, so a free button
// is not left with a video behind its click.
void PanelPopViewStep::BindButton(BtnCommon& button, bool viewed, bool all) {
    button.RemoveRewardedVideoListener();
    button.SetShowAdIcon(!viewed);
    if (viewed) {
        // Unlocked in this level play: watching again is free.
        button.Interactable(true);
        button.AddClickListener([this, all] {
            // A second tap, or one during closing, is dropped before the logging, so a free click
            // is logged only when it starts a viewing.
            if (_started || IsClosing()) return;
            AnalyticManager::Instance().LogEvent(
                all ? GAnalyticKey::viewallstep_click : GAnalyticKey::view8step_click, "lv", LevelText());
            StartViewing(all);
        });
        return;
    }
    button.AddRewardedVideoListener(
        all ? RewardedVideoType::ViewAllStep : RewardedVideoType::ViewEightStep,
        [this, all](bool rewarded) { all ? OnViewAllStepClick(rewarded) : OnViewTenStepClick(rewarded); },
        false);
}

// Runs with the video's result; a free replay goes straight to StartViewing and skips this. The
// click is logged even without a reward, but the view counter and the prop_get event need one. The
// _started check stands before the counter, so a late second reward is not counted.
void PanelPopViewStep::OnViewTenStepClick(bool rewarded) {
    AnalyticManager::Instance().LogEvent(GAnalyticKey::view8step_click, "lv", LevelText());
    if (!rewarded || _started) return;
    StatusManager::SetView8step(StatusManager::View8step() + 1);
    AnalyticManager::Instance().LogEvent(
        GAnalyticKey::prop_get, AnalyticParams{{"way", "iaa"}, {"type", "view8step"}, {"amount", 1}});
    StartViewing(false);
}

// Works as OnViewTenStepClick does, with the whole solution's own counter and events.
void PanelPopViewStep::OnViewAllStepClick(bool rewarded) {
    AnalyticManager::Instance().LogEvent(GAnalyticKey::viewallstep_click, "lv", LevelText());
    if (!rewarded || _started) return;
    StatusManager::SetViewallstep(StatusManager::Viewallstep() + 1);
    AnalyticManager::Instance().LogEvent(
        GAnalyticKey::prop_get, AnalyticParams{{"way", "iaa"}, {"type", "viewallstep"}, {"amount", 1}});
    StartViewing(true);
}

// The flag goes up before anything is sent, so a tap or reward arriving while the event is handled
// finds the viewing already started. The event is sent before Close.
void PanelPopViewStep::StartViewing(bool all) {
    _started = true;
    AnalyticManager::Instance().LogEvent(all ? GAnalyticKey::viewallstep_show : GAnalyticKey::view8step_show,
                                         "lv", LevelText());
    GEvent_Game_View_Step message;
    message.viewAll = all;
    EventBus::Send(message);
    Close();
}

void PanelPopViewStep::BuildTemplate(Node& root, PanelPopViewStep& panel) {
    BuildFrame(root, panel, {.size = {900, 1000}});
    Node& content = *panel.Content;

    Node* picture = content.AddChild("ImgPicture");
    picture->SetSizeDelta({420, 320});
    picture->SetAnchoredPosition({0, 190});
    panel.ImgPicture = picture->AddComponent<Image>(std::string(SpriteNames::ViewStepPicture));
    panel.ImgPicture->SetPreserveAspect(true);

    Node* des = content.AddChild("TextDes");
    des->SetSizeDelta({760, 170});
    des->SetAnchoredPosition({0, -70});
    panel.TextDes = des->AddComponent<TextBase>("", TextBase::TextColor::Brown);
    panel.TextDes->SetFontSize(46);
    panel.TextDes->SetWrap(true);
    panel.TextDes->SetBestFit(30);

    // At 380 wide and centred on -200 and 200, the buttons span -390 to -10 and 10 to 390, which
    // leaves a gap of 20 between them.
    BtnCommon::Style ten;
    ten.color = BtnCommon::Color::Yellow;
    ten.size = BtnCommon::Size::Middle;
    ten.type = BtnCommon::Type::Text;
    ten.rectSize = {380, 140};
    panel.BtnTenStep = BtnCommon::Build(content, "BtnTenStep", ten);
    panel.BtnTenStep->GetNode()->SetAnchoredPosition({-200, -330});

    // Copied from the first style so that size, type and rectangle stay equal; only the colour
    // differs.
    BtnCommon::Style all = ten;
    all.color = BtnCommon::Color::Green;
    panel.BtnAllStep = BtnCommon::Build(content, "BtnAllStep", all);
    panel.BtnAllStep->GetNode()->SetAnchoredPosition({200, -330});
    for (BtnCommon* button : {panel.BtnTenStep, panel.BtnAllStep})
        button->TextTitle()->SetFontSize(46);  // the longer captions of other languages fit
}

}  // namespace flasko
