#pragma once
// A stepped tween manager with a float value and a callback trace.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/TweenManager.h"

namespace flasko::testing {

class TweenFixture : public ::testing::Test {
protected:
    TweenManager tm;
    float x = 0;
    std::vector<std::string> trace;
    double now = 0;

    std::function<float()> GetX() {
        return [this] { return x; };
    }
    std::function<void(float)> SetX() {
        return [this](float v) { x = v; };
    }
    // A linear tween of x, so values are easy to predict.
    Tween MoveX(float to, float duration) {
        return tm.To<float>(GetX(), SetX(), to, duration).SetEase(Ease::Linear);
    }
    Tween Move(float& value, float to, float duration) {
        return tm.To<float>([&value] { return value; }, [&value](float v) { value = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { trace.push_back(what); };
    }
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            now += dt;
            tm.Update(dt, dt);
        }
    }
};

}  // namespace flasko::testing
