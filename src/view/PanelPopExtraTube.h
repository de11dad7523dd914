#pragma once
// The extra-tube offer: one more empty tube for the rest of the level play, for a rewarded
// video or for coins. Paid, it sends GEvent_Game_Extra_Tube (the game screen adds the tube) and
// closes. The free button breathes while a video is ready; the coin counter shows while it is
// open.
//
// Parts on the common frame: TextTitle, ImgPicture, TextAddTubeDes, BtnRV, BtnCoin, BtnClose.
#include "control/GameEvents.h"
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BreatheAni;
class BtnCommon;
class Image;
class TextBase;

struct PanelPopExtraTubeData : PanelData {};

class PanelPopExtraTube : public Clonable<PanelPopExtraTube, PanelOf<PanelPopExtraTubeData, PanelPopBase>> {
public:
    // After the video's reward, so the tube appears once the video has gone.
    static constexpr float kRewardDelay = 0.1f;

    PanelPopExtraTube() = default;

    Part<Image> ImgPicture{this};
    Part<TextBase> TextAddTubeDes{this};
    Part<BtnCommon> BtnRV{this};
    Part<BreatheAni> BtnRVBreathe{this};
    Part<BtnCommon> BtnCoin{this};

    // The rewarded video's result, and the coin button.
    void OnRVClick(bool reward);
    void OnCoinClick();

    static void BuildTemplate(Node& root, PanelPopExtraTube& panel);

protected:
    void OnPopOpen() override;
    void OnPopClose() override;
    void PlayCloseAnimation(std::function<void()> done) override;

private:
    void OnRewardedVideoLoaded(const GEvent_Ad_Rewarded_Video_Loaded&);
    void RefreshBreathe();

    Fresh<bool> _registered{false};
    Fresh<bool> _paid{false};  // the tube is bought: a second tap must not pay again
};

}  // namespace flasko
