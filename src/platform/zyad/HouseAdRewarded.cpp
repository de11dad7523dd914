/*
 * Works everything out from one number, the seconds on screen that the base class passes to Tick:
 * countdown, progress bar and tube motion. When it reaches VideoSeconds, Tick sets _rewarded,
 * shows the end card and reports the reward, and after that changes nothing more. BuildTemplate
 * makes the nodes and hands them to the panel's parts, which Tick and Animate then move. OnHide
 * reports the close with or without a reward.
 */
#include "platform/zyad/HouseAdRewarded.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "platform/zyad/HouseAdArt.h"

namespace flasko {

using namespace HouseAdArt;

namespace {

constexpr float kFrameSize = 1000;
constexpr float kFrameY = 140;
constexpr float kTubeSpacing = 230;
constexpr float kTubeRestY = -60;
constexpr Color kPlayerBlack = Color::FromHex(0x0B0714);

}  // namespace

void HouseAdRewarded::Tick(float elapsed) {
    // A negative length counts as zero; the Tick(0) on opening then grants the reward straight
    // away.
    const float length = std::max(Data().VideoSeconds, 0.0f);
    if (!_rewarded) {
        Animate(elapsed);
        // Length is tested before dividing by it, and the cap at 1 keeps a late frame from pushing
        // the fill past the bar. At 6 of 15 s the fill is 384 of 960 wide.
        const float done = length > 0 ? std::min(elapsed / length, 1.0f) : 1.0f;
        if (ImgAdProgress) ImgAdProgress->SetSizeDelta({ProgressWidth * done, ImgAdProgress->SizeDelta().y});
        // Rounded up, so 14.2 s left reads as 15 and 0 is reached only at the end.
        const int left = static_cast<int>(std::ceil(std::max(length - elapsed, 0.0f)));
        // The text is rewritten only when the whole second changes. _shownSeconds starts at -1,
        // which no count can equal, so the first tick writes it.
        if (left != _shownSeconds && TextAdCountdown) {
            _shownSeconds = left;
            TextAdCountdown->SetText("Reward in " + std::to_string(left) + " s");
        }
        if (elapsed < length) return;
        // Set before OnRewarded runs, so the reward is given once and the back key already works
        // during the callback.
        _rewarded = true;
        if (TextAdCountdown) TextAdCountdown->SetText("Reward earned");
        // The video has ended: its end card takes the frame's place.
        for (Node* tube : ImgAdTubes)
            if (tube) tube->SetActive(false);
        if (AdEndCard) AdEndCard->SetActive(true);
        if (Data().OnRewarded) Data().OnRewarded();
    }
}

// The "video": three tubes bobbing out of step while the middle one tips over and back.
void HouseAdRewarded::Animate(float elapsed) {
    for (size_t i = 0; i < ImgAdTubes.size(); ++i) {
        Node* tube = ImgAdTubes[i];
        if (!tube) continue;
        // The tubes are 2.1 radians apart in the same sine, each moving between y -78 and -42.
        const float phase = elapsed * 2.4f + static_cast<float>(i) * 2.1f;
        const float x = (static_cast<float>(i) - 1.0f) * kTubeSpacing;
        tube->SetAnchoredPosition({x, kTubeRestY + 18.0f * std::sin(phase)});
        // The negative half of the sine is cut to 0: the tube tips over and back for about 2.4 s,
        // then stands upright for as long.
        if (i == 1) tube->SetLocalRotation(-38.0f * std::max(0.0f, std::sin(elapsed * 1.3f)));
    }
}

void HouseAdRewarded::OnHide() {
    if (Data().OnClosed) Data().OnClosed();
}

void HouseAdRewarded::OnAdClick() {
    if (Data().OnClicked) Data().OnClicked();
}

void HouseAdRewarded::OnBack() {
    if (_rewarded) Close(true);
}

void HouseAdRewarded::BuildTemplate(Node& root, HouseAdRewarded& panel) {
    Node* backdrop = Backdrop(root, "");
    backdrop->GetComponent<Image>()->SetColor(kPlayerBlack);

    Node* frame =
        Sprite(root, "ImgAdVideo", VideoBackground, {0.5f, 0.5f}, {kFrameSize, kFrameSize}, {0, kFrameY});
    for (size_t i = 0; i < Tubes.size(); ++i) {
        Node* tube = Sprite(*frame, "ImgAdTube" + std::to_string(i), Tubes[i], {0.5f, 0.5f}, {150, 430},
                            {(static_cast<float>(i) - 1.0f) * kTubeSpacing, kTubeRestY});
        // Animate relies on this order: index 0 stands at x -230 and index 1, the one that tips,
        // at 0.
        panel.ImgAdTubes.push_back(tube);
    }

    // The bar's y is 140 - 500 - 40 = -400, which is 40 below the frame's lower edge.
    Node* bar =
        Place(root, "ImgAdProgressBg", {0.5f, 0.5f}, {ProgressWidth, 16}, {0, kFrameY - kFrameSize / 2 - 40});
    bar->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0.22f));
    Node* fill = Place(*bar, "ImgAdProgress", {0, 0.5f}, {0, 16});
    fill->AddComponent<Image>()->SetColor(Color::FromHex(0xFFC35C));
    panel.ImgAdProgress = fill;

    Node* end = Place(*frame, "AdEndCard", {0.5f, 0.5f}, {kFrameSize, kFrameSize});
    end->AddComponent<Image>()->SetColor(Color::FromHex(0x10081E, 0.72f));
    Sprite(*end, "ImgAdGift", Gift, {0.5f, 0.5f}, {380, 380}, {0, 110});
    Label(*end, "TextAdEarned", "Reward earned!", 84, Color::White(), true, {0.5f, 0.5f}, {900, 120},
          {0, -170});
    Label(*end, "TextAdEarnedHint", "Close the ad to collect it", 44, Color::FromHex(0xFFE3A3), false,
          {0.5f, 0.5f}, {900, 70}, {0, -260});
    end->SetActive(false);
    panel.AdEndCard = end;

    Node* footer = root.AddChild("BtnAdClick");
    // Anchored across the whole bottom edge, so a width delta of 0 means the parent's full width.
    footer->SetAnchors({0, 0}, {1, 0});
    footer->SetPivot({0.5f, 0});
    footer->SetSizeDelta({0, 330});
    footer->AddComponent<Image>()->SetColor(Color::FromHex(0x1B1030));
    panel.BtnAdClick = footer->AddComponent<Button>();
    Sprite(*footer, "ImgAdIcon", AppIcon, {0, 0.5f}, {170, 170}, {50, 10});
    Label(*footer, "TextAdTitle", "Flasko", 60, Color::White(), true, {0, 0.5f}, {420, 80}, {250, 40},
          TextAlign::MiddleLeft);
    Label(*footer, "TextAdBody", "Colour sorting puzzles", 35, Color::FromHex(0xD9C8F5), false, {0, 0.5f},
          {470, 60}, {250, -30}, TextAlign::MiddleLeft);
    CtaPill(*footer, "ImgAdCta", "PLAY", {1, 0.5f}, {300, 120}, {-50, 10});

    Node* top = Place(root, "AdTopBar", {0.5f, 1}, {1080, 150});
    AdBadge(*top, {0, 0.5f}, {40, 0});
    panel.TextAdCountdown = Label(*top, "TextAdCountdown", "Reward in 15 s", 46, Color::White(), true,
                                  {0, 0.5f}, {640, 80}, {150, 0}, TextAlign::MiddleLeft);
    panel.BtnAdClose = CloseButton(*top, {1, 0.5f}, {-40, 0});
}

}  // namespace flasko
