#pragma once
// The first screen: a splash while the managers start, then the game screen. It runs the boot
// sequence when it opens, waits 2 s on the very first launch (or for the tracking-permission
// answer, whichever comes first), plays the start-up pop-up queue and opens the game screen
// exactly once.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "control/GameEvents.h"
#include "engine/Panel.h"
#include "engine/Scheduler.h"

namespace flasko {

struct PanelPreloadData : PanelData {};

// One queued start-up pop-up.
struct PopInfo {
    std::string PopName;    // panel type name
    bool Countinue = true;  // go on with the next pop-up after this one; false opens the game
    std::shared_ptr<PanelData> Data;
    std::function<void()> Callback;  // when the pop-up closes
};

class PanelPreload : public Clonable<PanelPreload, PanelOf<PanelPreloadData>> {
public:
    PanelPreload() = default;

    // Seconds the splash stays on the very first launch.
    static constexpr float FirstLaunchDelay = 2;

    const std::vector<PopInfo>& LaunchPopList() const { return _launchPopList; }
    bool GameOpened() const { return _gameOpened; }

    // The start-up pop-ups, one after another; the game opens after the last.
    void RunLaunchPopStep();
    // Opens the game screen `delay` seconds from now; only the first call of a launch does.
    void OpenGame(float delay);

    // Builds the splash under the panel's root (the template).
    static void BuildTemplate(Node& root, PanelPreload& panel);

protected:
    void OnOpen() override;
    void OnClose() override;
    void OnBack() override {}  // the splash ignores the back key

private:
    void OnIdfaEnd(const GEvent_IDFA_End&);
    void EnterGame();

    Fresh<std::vector<PopInfo>> _launchPopList;
    Fresh<bool> _gameOpened{false};
    Fresh<bool> _registered{false};
    Fresh<TimerScope> _timers;
};

}  // namespace flasko
