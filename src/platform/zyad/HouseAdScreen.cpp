/*
 * Turns the panel's open, update and close into OnShow, Tick and OnHide, giving Tick the summed
 * unscaled time.
 */
#include "platform/zyad/HouseAdScreen.h"

#include "engine/Button.h"
#include "engine/GameClock.h"

namespace flasko {

void HouseAdScreen::OnOpen() {
    _elapsed = 0;
    if (BtnAdClose) BtnAdClose->AddClickListener([this] { OnCloseButton(); });
    if (BtnAdClick) BtnAdClick->AddClickListener([this] { OnAdClick(); });
    SetWantsUpdate(true);
    OnShow();
    // Sets the state for time 0 without waiting for an update.
    Tick(0);
}

void HouseAdScreen::OnClose() {
    SetWantsUpdate(false);
    OnHide();
}

void HouseAdScreen::Update(float) {
    _elapsed += GameClock::UnscaledDeltaTime();
    Tick(_elapsed);
}

}  // namespace flasko
