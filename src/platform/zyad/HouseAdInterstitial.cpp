/*
 * Runs a full-screen ad that can't be closed until its countdown ends. Tick compares the elapsed
 * time with the data's limit and swaps the timer for the close button; the back key obeys the same
 * flag. Clicks and the hiding of the panel go out through the callbacks in the data.
 */
#include "platform/zyad/HouseAdInterstitial.h"

#include <cmath>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "platform/zyad/HouseAdArt.h"

namespace flasko {

using namespace HouseAdArt;

void HouseAdInterstitial::Tick(float elapsed) {
    const float left = Data().CloseAfterSeconds - elapsed;
    const bool closable = left <= 0;
    // The negative start value of _shownSeconds forces this on the first tick. Without it,
    // closable and _closeShown would both be false and the close button would not be hidden.
    if (closable != _closeShown || _shownSeconds < 0) {
        _closeShown = closable;
        if (BtnAdClose) BtnAdClose->GetNode()->SetActive(closable);
        if (ImgAdTimer) ImgAdTimer->SetActive(!closable);
    }
    // Rounded up, so the count doesn't show 0 while time is left: with a limit of 5, an elapsed
    // 3.2 leaves 1.8 and shows 2.
    const int seconds = closable ? 0 : static_cast<int>(std::ceil(left));
    if (seconds != _shownSeconds) {
        _shownSeconds = seconds;
        if (TextAdTimer && !closable) TextAdTimer->SetText(std::to_string(seconds));
    }
}

void HouseAdInterstitial::OnHide() {
    if (Data().OnClosed) Data().OnClosed();
}

void HouseAdInterstitial::OnAdClick() {
    if (Data().OnClicked) Data().OnClicked();
}

void HouseAdInterstitial::OnBack() {
    if (_closeShown) Close(true);
}

void HouseAdInterstitial::BuildTemplate(Node& root, HouseAdInterstitial& panel) {
    Backdrop(root, FullBackground);
    Node* creative = root.AddChild("BtnAdClick");
    creative->SetStretch();
    // Keeps 220 free at the top, so the close button, which reaches 160 down, lies outside the
    // click area.
    creative->SetOffsetMin({0, 120});
    creative->SetOffsetMax({0, -220});
    creative->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0));
    panel.BtnAdClick = creative->AddComponent<Button>();
    Sprite(*creative, "ImgAdArt", Scene, {0.5f, 0.5f}, {860, 860}, {0, 170});
    Text* title = Label(*creative, "TextAdTitle", "Flasko", 128, Color::White(), true, {0.5f, 0.5f},
                        {980, 160}, {0, -360});
    title->SetOutlineColor(Color::FromHex(0x2A1457, 0.8f));
    title->SetOutlineWidth(8);
    Label(*creative, "TextAdBody", "Pour, sort and unwind.\nTwo thousand calm colour puzzles.", 50,
          Color::FromHex(0xFFF1DE), false, {0.5f, 0.5f}, {940, 150}, {0, -510});
    CtaPill(*creative, "ImgAdCta", "PLAY NOW", {0.5f, 0}, {560, 150}, {0, 40});

    AdBadge(root, {0, 1}, {40, -70});
    // Same corner, size and offset as the close button, so one takes the other's place.
    Node* timer = Sprite(root, "ImgAdTimer", Timer, {1, 1}, {110, 110}, {-40, -50});
    panel.ImgAdTimer = timer;
    panel.TextAdTimer = Label(*timer, "TextAdTimer", "5", 46, Color::White(), true, {0.5f, 0.5f}, {110, 110});
    panel.BtnAdClose = CloseButton(root, {1, 1}, {-40, -50});
}

}  // namespace flasko
