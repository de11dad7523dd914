#pragma once
// The interstitial house ad: a full-screen creative whose close button appears after a few
// seconds (a countdown shows in its place until then). A press on the creative is a click on
// the ad. The back key closes it once the close button is there, as on a phone.
#include <functional>
#include <string>

#include "platform/zyad/HouseAdScreen.h"

namespace flasko {

class Text;

struct HouseAdInterstitialData : PanelData {
    std::string UnitId;
    float CloseAfterSeconds = 5;
    std::function<void()> OnClicked;
    std::function<void()> OnClosed;
};

class HouseAdInterstitial
    : public Clonable<HouseAdInterstitial, PanelOf<HouseAdInterstitialData, HouseAdScreen>> {
public:
    Part<Node> ImgAdTimer{this};
    Part<Text> TextAdTimer{this};

    bool CloseShown() const { return _closeShown; }

    static void BuildTemplate(Node& root, HouseAdInterstitial& panel);

protected:
    void Tick(float elapsed) override;
    void OnHide() override;
    void OnAdClick() override;
    void OnBack() override;

private:
    Fresh<bool> _closeShown{false};
    Fresh<int> _shownSeconds{-1};
};

}  // namespace flasko
