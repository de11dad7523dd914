/*
 * Takes the launch from the splash to the game screen. OnOpen starts the managers and a timer; the
 * timer or the permission event then calls RunLaunchPopStep, which works through the queue by
 * chaining on each pop-up's close callback. An empty queue leads to OpenGame and from there to
 * EnterGame, which swaps the screens. Both triggers may fire, so _gameOpened lets just the first
 * one through.
 */
#include "view/PanelPreload.h"

#include "ads/AdManager.h"
#include "control/EnterManager.h"
#include "control/GameManager.h"
#include "engine/EventBus.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/PanelManager.h"
#include "engine/Text.h"
#include "profile/ExtraTubeManager.h"
#include "profile/PlatformUtil.h"
#include "profile/StatusManager.h"
#include "view/PanelGame.h"

namespace flasko {

void PanelPreload::OnOpen() {
    Input::Instance().SetDragThreshold(20);
    EnterManager::InitManager();
    // The flag mirrors the event registration, so the handler is registered once and OnClose
    // removes it only if it is there.
    if (!_registered) {
        EventBus::Register(this, &PanelPreload::OnIdfaEnd);
        _registered = true;
    }
    // The theme screen's video coins are there at once after every launch.
    StatusManager::SetLastRVCoinGetTime(DateTime::MinValue());
    const float wait = StatusManager::LaunchTime() == 1 ? FirstLaunchDelay : 0;
    _timers->Delay(wait, [this] {
        _launchPopList->clear();  // no start-up pop-up is queued in this game
        RunLaunchPopStep();
    });
}

void PanelPreload::OnClose() {
    if (_registered) EventBus::UnRegister(this, &PanelPreload::OnIdfaEnd);
    _registered = false;
    // Drops a wait that is still pending. If the permission answer comes after 0.5 s of the 2 s
    // wait, the game opens then and the remaining 1.5 s must not call back into a closed splash.
    _timers->StopAll();
    AdManager::Instance().ShowBanner();
}

void PanelPreload::OnIdfaEnd(const GEvent_IDFA_End&) {
    RunLaunchPopStep();
}

void PanelPreload::RunLaunchPopStep() {
    if (_launchPopList->empty()) {
        OpenGame(0);
        return;
    }
    // A copy, because the entry is erased from the queue while its data is still needed by the
    // close callback.
    const PopInfo pop = _launchPopList->front();
    Panel* panel = PanelManager::Instance().Open(pop.PopName, PanelLayer::PopUp, pop.Data);
    if (!panel) {
        // A pop-up that cannot open must not hold the game back.
        _launchPopList->erase(_launchPopList->begin());
        RunLaunchPopStep();
        return;
    }
    panel->AddCloseCallback([this, pop] {
        if (pop.Callback) pop.Callback();
        // The rest of the queue is left unplayed here: with A and B queued and Countinue false on
        // A, closing A opens the game and B is not shown.
        if (!pop.Countinue) {
            OpenGame(0);
            return;
        }
        // The entry stays at the front while its pop-up is open and leaves only after its own
        // Callback has run.
        if (!_launchPopList->empty()) _launchPopList->erase(_launchPopList->begin());
        RunLaunchPopStep();
    });
}

void PanelPreload::OpenGame(float delay) {
    if (_gameOpened) return;
    // Set before the delay starts, so a second call during the wait is turned away too.
    _gameOpened = true;
    // One-time profile upgrade: older profiles get a fuller undo allowance once.
    if (!StatusManager::update_111()) {
        // This replaces the count rather than adding to it. The flag set next keeps later launches
        // from resetting what the player has used since.
        StatusManager::SetUndoCount(10);
        StatusManager::SetUpdate_111(true);
    }
    ExtraTubeManager::Instance().Init();
    if (delay <= 0) {
        EnterGame();
    } else {
        _timers->Delay(delay, [this] { EnterGame(); });
    }
}

void PanelPreload::EnterGame() {
    if (!StatusManager::FirstAskedNotification()) StatusManager::SetFirstAskedNotification(true);
    // The game screen opens before the splash closes, so there is no moment without a base screen.
    PanelManager::Instance().Open<PanelGame>(PanelLayer::Base);
    PlatformUtil::InstallReferer();
    Close(true);
    if (GameManager* game = GameManager::Instance()) game->SetIsEnterGamed(true);
}

}  // namespace flasko

namespace flasko {

void PanelPreload::BuildTemplate(Node& root, PanelPreload&) {
    // Added first, so the logo and the title are drawn over it.
    Node* bg = root.AddChild("ImgPreloadBg");
    bg->SetStretch();
    bg->AddComponent<Image>("img_preload_bg");

    Node* logo = root.AddChild("ImgPreloadLogo");
    logo->SetSizeDelta({600, 420});
    logo->SetAnchoredPosition({0, 200});
    logo->AddComponent<Image>("img_preload_logo")->SetRaycastTarget(false);

    Node* title = root.AddChild("TextPreloadTitle");
    title->SetSizeDelta({900, 200});
    title->SetAnchoredPosition({0, -160});
    auto* text = title->AddComponent<Text>("Flasko");
    text->SetFontSize(170);
    text->SetBold(true);
    text->SetFace(TextFace::Display);
    text->SetOutlineColor(Color::FromHex(0x22305E, 0.85f));
    text->SetOutlineWidth(8);
}

}  // namespace flasko
