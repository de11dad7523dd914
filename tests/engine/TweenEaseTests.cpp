/*
 * Pins down the easing curves as plain functions of progress from 0 to 1: exact ends, known values
 * in between, monotonic rise, symmetry and overshoot. The tests loop over a shared list of curves
 * or a table of samples, and SCOPED_TRACE names the curve that fails. Curves of the Back family
 * leave the 0 to 1 range on purpose, so the monotonic check passes over them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/TweenEase.h"

using namespace flasko;

namespace {

// Kept by hand: a new curve gets the end point and monotonic checks only once it is listed here.
const std::vector<Ease> kAll = {Ease::Linear,    Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,
                                Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic, Ease::InQuint,
                                Ease::OutQuint,  Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
                                Ease::InOutExpo, Ease::InBack,     Ease::OutBack,    Ease::InOutBack};

bool IsBack(Ease e) {
    return e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack;
}

}  // namespace

TEST(TweenEase, EveryCurveIsExactAtBothEndsAndClampsOutside) {
    for (Ease e : kAll) {
        SCOPED_TRACE(std::string(EaseName(e)));
        // Equality is exact because a finished curve has to land on its end value. A plain 2^(10(t
        // - 1)) would give about 0.001 at 0, which is also why the near-end checks below allow
        // 2e-3.
        EXPECT_EQ(EaseValue(e, 0), 0.0f);
        EXPECT_EQ(EaseValue(e, 1), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        // Near the ends the curves approach their end points continuously.
        EXPECT_NEAR(EaseValue(e, 1e-4f), 0.0f, 2e-3f);
        EXPECT_NEAR(EaseValue(e, 1 - 1e-4f), 1.0f, 2e-3f);
    }
}

TEST(TweenEase, ShapesAtTheMidpoints) {
    struct Case {
        Ease ease;
        float at;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},      {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(EaseValue(c.ease, c.at), c.expected, 1e-5f);
    }
}

TEST(TweenEase, NonBackCurvesRiseMonotonicallyAndInOutCurvesAreSymmetric) {
    for (Ease e : kAll) {
        if (IsBack(e)) continue;
        SCOPED_TRACE(std::string(EaseName(e)));
        float previous = 0;
        for (int i = 1; i <= 100; ++i) {
            const float v = EaseValue(e, i / 100.0f);
            EXPECT_GE(v, previous);
            previous = v;
        }
    }
    // Symmetry means f(t) + f(1 - t) = 1; InOutQuad gives 0.18 at 0.3 and 0.82 at 0.7. InOutBack
    // belongs here too, since its dip and its overshoot cancel out.
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuint, Ease::InOutExpo, Ease::InOutBack}) {
        SCOPED_TRACE(std::string(EaseName(e)));
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1.0f, 1e-5f);
    }
}

TEST(TweenEase, BackOvershootsByTheGivenAmount) {
    // InBack dips below 0 early, OutBack passes 1 late; no overshoot makes them plain cubics.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InOutBack, 0.1f), 0.0f);
    EXPECT_GT(EaseValue(Ease::InOutBack, 0.9f), 1.0f);
    // The third argument is the overshoot; at 0 both sides are 1 - 0.5^3 = 0.875.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0), EaseValue(Ease::OutCubic, 0.5f), 1e-6f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f, 3.0f), EaseValue(Ease::OutBack, 0.8f));
    // The standard overshoot peaks about 10 % past the end.
    float peak = 0;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, EaseValue(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.005f);
}
