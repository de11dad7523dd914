#pragma once
// The level complete screen, over the game screen when a level is won: the "win" sound, a
// vibration and fireworks, the title popping in, the level's coins credited (10, or 15 without
// the extra tube) and flown into the counter, then the next button; with a rewarded video ready,
// a gift box beside it pays more coins for the video. Closing it hands back to the
// game controller, which runs the dialogs after a win and starts the next level. The back key does
// nothing here. The game in progress is cleared when it opens, so a restart of the app does not
// bring back the won level.
#include "engine/Listeners.h"
#include "engine/Scheduler.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class TextBase;

struct PanelPopGameCompleteData : PanelData {
    bool useAddTube = false;  // the extra tube was used in the won level
};

class PanelPopGameComplete
    : public Clonable<PanelPopGameComplete, PanelOf<PanelPopGameCompleteData, PanelPopBase>> {
public:
    static constexpr float TitlePopTime = 0.75f;
    static constexpr float ButtonsAfterCoins = 0.2f;
    static constexpr float CloseAfterInterstitial = 0.5f;
    static constexpr int FireworksSortingOrder = 5000;
    static constexpr float FireworkStagger = 0.4f;  // between one shell and the next

    // --- parts (set by the template) ---
    Part<Node> efx_starfirework{this};
    Part<Node> efx_starfirework_loop{this};
    Part<Node> TitleGroup{this};  // the parent of TextTitle
    Part<Node> ImgLight{this};
    Part<Node> ImgCoin{this};  // its first child is the reward text
    Part<Node> BtnHolder{this};
    Part<BtnCommon> BtnRv{this};
    Part<BtnCommon> BtnNext{this};  // its parent is the button row
    Part<BtnCommon> BtnNextSmall{this};

    PanelPopGameComplete() = default;

    // The level's coins for a win with or without the extra tube.
    static int RewardCoins(bool useAddTube);
    TextBase* RewardText() const;
    bool HasWatchVideo() const { return _HasWatchVideo; }
    bool NextClicked() const { return _nextClicked; }

    void OnNextClick();

    static void BuildTemplate(Node& root, PanelPopGameComplete& panel);

protected:
    void OnPopOpen() override;
    void OnPopClose() override;

private:
    void PlayOpenAnimation();
    void ShowButtons();
    void ShowGiftBox(bool show);
    void OnGiftBoxVideo(bool rewarded);

    Fresh<bool> _HasWatchVideo{false};
    Fresh<bool> _nextClicked{false};
    Fresh<TimerScope> _timers;
};

}  // namespace flasko
