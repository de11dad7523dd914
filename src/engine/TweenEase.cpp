/*
 * Turns a time fraction into an eased fraction with plain stateless functions. EaseValue settles
 * the two ends itself, then picks a formula by curve; the power and Back families go through the
 * helpers, and the Expo curves are written in place. The helpers do no clamping and rely on
 * EaseValue to pass only a t strictly between 0 and 1.
 */
#include "engine/TweenEase.h"

#include <cmath>

namespace flasko {

namespace {

// Repeated multiplication, for small whole exponents; an n of 0 or less gives 1.
float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

float InPow(float t, int n) {
    return Pow(t, n);
}
// The In curve turned by half a turn: with n = 2 and t = 0.5 it gives 1 - 0.25 = 0.75, where InPow
// gives 0.25.
float OutPow(float t, int n) {
    return 1 - Pow(1 - t, n);
}
float InOutPow(float t, int n) {
    if (t < 0.5f) return Pow(2 * t, n) / 2;
    return 1 - Pow(2 - 2 * t, n) / 2;
}

// Negative while t is below s / (s + 1), which is about 0.63 for the default overshoot; an s of 0
// leaves a plain cubic.
float InBack(float t, float s) {
    return t * t * ((s + 1) * t - s);
}
float OutBack(float t, float s) {
    const float u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
float InOutBack(float t, float s) {
    const float k = s * 1.525f;
    if (t < 0.5f) {
        const float u = 2 * t;
        return u * u * ((k + 1) * u - k) / 2;
    }
    // Here u runs from -1 to 0. At t = 0.5 both branches give 0.5 whatever k is, so the halves
    // join without a jump.
    const float u = 2 * t - 2;
    return (u * u * ((k + 1) * u + k) + 2) / 2;
}

}  // namespace

// A NaN t fails the first comparison and yields 0. The overshoot matters to the Back curves only.
float EaseValue(Ease ease, float t, float overshoot) {
    // The end points are returned as such so that no curve lands next to its target.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            // Near t = 0 this tends to 2^-10, about 0.001, and not to 0, so the early return above
            // is what makes the start exact.
            return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return std::pow(2.0f, 20 * t - 10) / 2;
            return (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InBack:
            return InBack(t, overshoot);
        case Ease::OutBack:
            return OutBack(t, overshoot);
        case Ease::InOutBack:
            return InOutBack(t, overshoot);
    }
    // Reached only by a value outside the enumerators, which is treated as linear.
    return t;
}

// The views point at string literals, so they stay valid for the whole run of the program.
std::string_view EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
    }
    return "?";
}

}  // namespace flasko
