/*
 * Builds the two inline ads as templates and passes a tap on them to whoever shows them. In each,
 * the root node carries the image, the ad component and the one button, while the pieces on top
 * are decoration.
 */
#include "platform/zyad/HouseAdInline.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "platform/zyad/HouseAdArt.h"

namespace flasko {

using namespace HouseAdArt;

void HouseAdBanner::Awake() {
    if (BtnAd)
        BtnAd->AddClickListener([this] {
            // The callback is looked up at the press, not when the listener is added, so the
            // overlay can replace it on each show without adding a second listener. An unset one
            // is skipped.
            if (*OnClicked) (*OnClicked)();
        });
}

void HouseAdBanner::BuildTemplate(Node& root) {
    root.SetSizeDelta({Width, Height});
    auto* banner = root.AddComponent<HouseAdBanner>();
    root.AddComponent<Image>(std::string(BannerStrip));
    banner->BtnAd = root.AddComponent<Button>();
    Sprite(root, "ImgAdIcon", AppIcon, {0, 0.5f}, {118, 118}, {28, 2});
    Label(root, "TextAdTitle", "Flasko", 46, Color::White(), true, {0, 0.5f}, {520, 60}, {170, 26},
          TextAlign::MiddleLeft);
    Label(root, "TextAdBody", "Pour the colours into place", 32, Color::FromHex(0xF3E6FF), false, {0, 0.5f},
          {560, 50}, {170, -28}, TextAlign::MiddleLeft);
    CtaPill(root, "ImgAdCta", "PLAY", {1, 0.5f}, {230, 92}, {-30, 2});
    // The scale shrinks the 84 by 48 badge to 63 by 36; its pivot is the top left corner, so it
    // stays in the banner's corner.
    AdBadge(root, {0, 1}, {0, 0})->SetLocalScale(0.75f);
}

void HouseAdMrec::Awake() {
    if (BtnAd)
        BtnAd->AddClickListener([this] {
            if (*OnClicked) (*OnClicked)();
        });
}

void HouseAdMrec::BuildTemplate(Node& root) {
    root.SetSizeDelta({Width, Height});
    auto* mrec = root.AddComponent<HouseAdMrec>();
    root.AddComponent<Image>(std::string(MrecCard));
    mrec->BtnAd = root.AddComponent<Button>();
    // The art stands 10 above the card's top edge.
    Sprite(root, "ImgAdArt", Scene, {0.5f, 1}, {430, 430}, {0, 10});
    Label(root, "TextAdTitle", "Flasko", 54, Ink, true, {0.5f, 0}, {700, 70}, {0, 162});
    Label(root, "TextAdBody", "Calm colour puzzles, one pour at a time", 32, Color::FromHex(0x6B4E8C), false,
          {0.5f, 0}, {700, 50}, {0, 118});
    CtaPill(root, "ImgAdCta", "PLAY NOW", {0.5f, 0}, {330, 92}, {0, 26});
    AdBadge(root, {0, 1}, {18, -18});
}

}  // namespace flasko
