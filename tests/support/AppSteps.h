#pragma once
// Stepping the running app in frames of 1/60 s, and until something that waits on the wall clock
// (a plugin's or a worker's short delay) has happened.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/App.h"

namespace flasko::test {

struct AppSteps {
    static constexpr float kFrame = 1.0f / 60;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            App::Instance().Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    // False after `wallSeconds`.
    bool StepUntil(const std::function<bool()>& done, float wallSeconds = 3) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Step();
        }
        return true;
    }
};

}  // namespace flasko::test
