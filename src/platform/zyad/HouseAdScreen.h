#pragma once
// What the full-screen house ads share: they lie on the ad layer above every dialog, take every
// press, run on real time (the game's time scale does not slow an ad), close at once, and have a
// close button named BtnAdClose and a creative that counts presses as clicks on the ad.
#include "engine/Panel.h"

namespace flasko {

class Button;

class HouseAdScreen : public Panel {
public:
    Part<Button> BtnAdClose{this};
    Part<Button> BtnAdClick{this};

    // Seconds on screen.
    float Elapsed() const { return _elapsed; }

protected:
    HouseAdScreen() = default;

    virtual void OnShow() {}
    virtual void Tick(float elapsed) { (void)elapsed; }
    virtual void OnHide() {}
    virtual void OnCloseButton() { Close(true); }
    virtual void OnAdClick() {}

    void OnOpen() final;
    void OnClose() final;
    void Update(float deltaTime) final;

private:
    Fresh<float> _elapsed{0};
};

}  // namespace flasko
