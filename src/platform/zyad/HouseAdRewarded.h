#pragma once
// The rewarded video house ad: a short "video" (tubes bobbing and pouring over a landscape) with a
// countdown and a progress bar; the reward is earned when it has played to its end, and the
// player closes it then. The close button is there all along: closing early earns nothing. As on
// a phone, the back key does nothing while the video plays and closes it after.
#include <functional>
#include <string>

#include "platform/zyad/HouseAdScreen.h"

namespace flasko {

class Text;

struct HouseAdRewardedData : PanelData {
    std::string UnitId;
    float VideoSeconds = 15;
    std::function<void()> OnClicked;
    std::function<void()> OnRewarded;
    std::function<void()> OnClosed;
};

class HouseAdRewarded : public Clonable<HouseAdRewarded, PanelOf<HouseAdRewardedData, HouseAdScreen>> {
public:
    static constexpr float ProgressWidth = 960;

    Part<Text> TextAdCountdown{this};
    Part<Node> ImgAdProgress{this};
    Part<Node> AdEndCard{this};
    PartList<Node> ImgAdTubes{this};

    bool Rewarded() const { return _rewarded; }

    static void BuildTemplate(Node& root, HouseAdRewarded& panel);

protected:
    void Tick(float elapsed) override;
    void OnHide() override;
    void OnAdClick() override;
    void OnBack() override;

private:
    void Animate(float elapsed);

    Fresh<bool> _rewarded{false};
    Fresh<int> _shownSeconds{-1};
};

}  // namespace flasko
