/*
 * Runs the extra-tube offer, which can be paid for in two ways that share the _paid flag. A
 * rewarded video leads through OnRVClick to a short delay, then the tube event and the closing;
 * coins lead through OnCoinClick to the price check, the deduction, the event and the closing at
 * once. While open, the dialog also listens for loaded videos to start or stop the free button's
 * breathing. OnPopClose undoes the listeners that OnPopOpen set up.
 */
#include "view/PanelPopExtraTube.h"

#include <string>

#include "engine/EventBus.h"
#include "engine/Image.h"
#include "engine/Scheduler.h"
#include "profile/CoinManager.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/StatusManager.h"
#include "view/BreatheAni.h"
#include "view/BtnCommon.h"
#include "view/RewardedVideoAds.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"
#include "view/ToastManager.h"

namespace flasko {

void PanelPopExtraTube::OnPopOpen() {
    // Makes the offer payable again when the panel is opened another time.
    _paid = false;
    LanguageManager& language = LanguageManager::Instance();
    SetTitleKey(GLanguageKey::extra_tube_title);
    if (TextAddTubeDes) TextAddTubeDes->SetText(language.GetText(GLanguageKey::extra_tube_des));
    if (BtnRV) {
        BtnRV->TextTitle()->SetText(language.GetText(GLanguageKey::common_free));
        BtnRV->AddRewardedVideoListener(
            RewardedVideoType::GameAddTube, [this](bool reward) { OnRVClick(reward); }, false);
    }
    if (BtnCoin) {
        BtnCoin->TextTitle()->SetText(std::string(language.GetText(GLanguageKey::common_cost)) + " " +
                                      std::to_string(GameConfig::ExtraTubePrice));
        BtnCoin->AddClickListener([this] { OnCoinClick(); });
    }
    // Keeps the handler from being registered twice; OnPopClose clears the flag when it takes the
    // handler off.
    if (!_registered) {
        EventBus::Register(this, &PanelPopExtraTube::OnRewardedVideoLoaded);
        _registered = true;
    }
    // The event reports only videos that load from now on, so one that is ready already has to be
    // looked for here.
    RefreshBreathe();
    CoinManager::Instance().RefreshShowState(true, false);
}

void PanelPopExtraTube::OnPopClose() {
    if (_registered) {
        EventBus::UnRegister(this, &PanelPopExtraTube::OnRewardedVideoLoaded);
        _registered = false;
    }
    if (BtnRV) BtnRV->RemoveRewardedVideoListener();
    if (BtnRVBreathe) BtnRVBreathe->StopBreatheAni();
    // Closed at once, without the pop-out: the counter follows the panel now on top.
    CoinManager::Instance().RefreshShowState(true, true);
}

void PanelPopExtraTube::PlayCloseAnimation(std::function<void()> done) {
    // Done as the pop-out starts, so the counter does not wait for the animation to end.
    // OnPopClose repeats it for a close that skips this method.
    CoinManager::Instance().RefreshShowState(true, true);
    PanelPopBase::PlayCloseAnimation(std::move(done));
}

void PanelPopExtraTube::OnRewardedVideoLoaded(const GEvent_Ad_Rewarded_Video_Loaded&) {
    RefreshBreathe();
}

void PanelPopExtraTube::RefreshBreathe() {
    if (!BtnRVBreathe) return;
    if (RewardedVideoAds::Instance().RewardedVideoLoaded()) {
        BtnRVBreathe->PlayBreatheAni();
    } else {
        BtnRVBreathe->StopBreatheAni();
    }
}

void PanelPopExtraTube::OnRVClick(bool reward) {
    // Without a reward nothing changes, so the player can try again or pay with coins.
    if (!reward || _paid) return;
    // Set before the delay, so that a tap on the coin button in that 0.1 s does not charge for the
    // same tube.
    _paid = true;
    // Not on the dialog's own timers: the tube was paid for and comes even if the dialog has
    // gone by then.
    const NodeHandle self = GetNode()->Handle();
    Scheduler::Instance().Delay(kRewardDelay, [this, self] {
        EventBus::Send(GEvent_Game_Extra_Tube{});
        // The handle has to be tested first, as IsOpen and IsClosing read the panel itself. The
        // player may have closed the dialog during the delay, and then there is nothing left to
        // close.
        if (self && IsOpen() && !IsClosing()) Close();
    });
}

void PanelPopExtraTube::OnCoinClick() {
    // The buttons can still be tapped while the card pops out, so a purchase is refused then too.
    if (_paid || IsClosing()) return;
    const int price = GameConfig::ExtraTubePrice;
    // Having exactly the price is enough. The dialog stays open after the toast, with the video
    // still on offer.
    if (StatusManager::Coin() < price) {
        ToastManager::Instance().ShowToast(GLanguageKey::toast_no_coin);
        return;
    }
    // Set before the coins and the event, so that a call coming back in from either stops at the
    // first test.
    _paid = true;
    CoinManager::Instance().AddCoin(-price, CoinPath::addtube, false, {}, true, CoinGetPath::none);
    EventBus::Send(GEvent_Game_Extra_Tube{});
    Close();
}

void PanelPopExtraTube::BuildTemplate(Node& root, PanelPopExtraTube& panel) {
    // The parts below are placed from the card's middle, so on this height of 1000 the lower edge
    // is at -500 and the buttons, 140 high at -340, end at -410.
    BuildFrame(root, panel, {.size = {900, 1000}});
    Node& content = *panel.Content;

    Node* picture = content.AddChild("ImgPicture");
    picture->SetSizeDelta({420, 360});
    picture->SetAnchoredPosition({0, 170});
    panel.ImgPicture = picture->AddComponent<Image>(std::string(SpriteNames::ExtraTubePicture));
    panel.ImgPicture->SetPreserveAspect(true);

    Node* des = content.AddChild("TextAddTubeDes");
    des->SetSizeDelta({760, 170});
    des->SetAnchoredPosition({0, -105});
    panel.TextAddTubeDes = des->AddComponent<TextBase>("", TextBase::TextColor::Brown);
    panel.TextAddTubeDes->SetFontSize(46);
    panel.TextAddTubeDes->SetWrap(true);
    panel.TextAddTubeDes->SetBestFit(30);

    BtnCommon::Style free;
    free.color = BtnCommon::Color::Green;
    free.size = BtnCommon::Size::Middle;
    free.type = BtnCommon::Type::Text;
    free.rectSize = {380, 140};
    panel.BtnRV = BtnCommon::Build(content, "BtnRV", free);
    panel.BtnRV->GetNode()->SetAnchoredPosition({-200, -340});
    panel.BtnRV->SetShowAdIcon(true);
    // Sits on the button's own node, so the breathing moves the whole button and not just its
    // label.
    panel.BtnRVBreathe = panel.BtnRV->GetNode()->AddComponent<BreatheAni>();

    // Starts as a copy of the free button's style, so the two keep the same size. At 380 wide and
    // 200 to either side of the middle, they leave a gap of 20.
    BtnCommon::Style coin = free;
    // Yellow also ranks it behind the green button when MainButton picks what Space or Enter
    // presses, so coins are not spent while the video button can be used.
    coin.color = BtnCommon::Color::Yellow;
    coin.titleIcon = std::string(SpriteNames::Coin);
    panel.BtnCoin = BtnCommon::Build(content, "BtnCoin", coin);
    panel.BtnCoin->GetNode()->SetAnchoredPosition({200, -340});
    panel.BtnCoin->SetShowTitleIcon(true);
}

}  // namespace flasko
