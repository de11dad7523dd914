#pragma once
// The ad placements and stages. Values are fixed; a member's name is also the placement text
// handed to the ad SDK.

namespace flasko {

enum class RewardedVideoType {
    None = 0,
    GameAddTube = 1,
    Undo = 2,
    Theme = 3,
    FirstVictory = 4,
    ViewEightStep = 5,
    ViewAllStep = 6,
    GameComplete = 7,
    MagicBall = 8,
};

enum class InterstitialType {
    None = 0,
    GameRePlay = 1,
    GameComplete = 2,
};

// The stage of a rewarded ad in the analytics catalogue.
enum class AdStatus {
    UIShow = 0,
    Ready = 1,
    Click = 2,
    Show = 3,
    Showing = 4,
    ClickAd = 5,
    End = 6,
};

}  // namespace flasko
