#pragma once
// Easing curves for tweens. Every curve maps 0 to 0 and 1 to 1 exactly; Back overshoots
// (goes below 0 or above 1 in between) by an amount set by the overshoot parameter.
#include <string_view>

namespace flasko {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

// How a tween with several loops plays them: each loop from the start again, or back and forth.
enum class LoopType { Restart, Yoyo };

// The overshoot of the Back curves when the caller gives none (about 10 %).
inline constexpr float DefaultOvershoot = 1.70158f;

// The eased fraction for a time fraction `t` (clamped to 0..1).
float EaseValue(Ease ease, float t, float overshoot = DefaultOvershoot);

std::string_view EaseName(Ease ease);

}  // namespace flasko
