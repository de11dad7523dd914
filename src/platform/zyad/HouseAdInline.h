#pragma once
// The house ads that sit on the screen beside the game: the banner, a strip as wide as the
// reference canvas in the band the game screen keeps for it, and the MREC, a card. Each is one
// button: a tap on it is a click on the ad.
#include <functional>
#include <string_view>

#include "engine/Component.h"

namespace flasko {

class Button;

class HouseAdBanner : public Clonable<HouseAdBanner> {
public:
    static constexpr std::string_view TemplateName = "HouseAdBanner";
    static constexpr float Width = 1080;
    static constexpr float Height = 150;  // the band the game screen keeps free

    Part<Button> BtnAd{this};
    Fresh<std::function<void()>> OnClicked;

    static void BuildTemplate(Node& root);

protected:
    void Awake() override;
};

class HouseAdMrec : public Clonable<HouseAdMrec> {
public:
    static constexpr std::string_view TemplateName = "HouseAdMrec";
    static constexpr float Width = 788;  // 300 × 250 at the reference density
    static constexpr float Height = 656;

    Part<Button> BtnAd{this};
    Fresh<std::function<void()>> OnClicked;

    static void BuildTemplate(Node& root);

protected:
    void Awake() override;
};

}  // namespace flasko
