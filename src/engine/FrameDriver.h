#pragma once
// The two calls the app loop makes for animations and timers, in this order each frame:
// Update after input and game logic, EndOfFrame after the frame is drawn.
#include "engine/Scheduler.h"
#include "engine/TweenManager.h"

namespace flasko {

class FrameDriver {
public:
    // Delayed calls and routines first, then tweens, so a tween started by a routine step
    // already moves in that frame.
    static void Update(float scaledDt, float unscaledDt) {
        Update(Scheduler::Instance(), TweenManager::Instance(), scaledDt, unscaledDt);
    }
    static void EndOfFrame() { Scheduler::Instance().EndOfFrame(); }
    // Nothing animating and nothing scheduled: the loop may skip drawing and sleep.
    static bool IsIdle() { return IsIdle(Scheduler::Instance(), TweenManager::Instance()); }

    static void Update(Scheduler& scheduler, TweenManager& tweens, float scaledDt, float unscaledDt) {
        scheduler.Update(scaledDt, unscaledDt);
        tweens.Update(scaledDt, unscaledDt);
    }
    static bool IsIdle(const Scheduler& scheduler, const TweenManager& tweens) {
        return scheduler.RunningCount() == 0 && tweens.PlayingCount() == 0;
    }
};

}  // namespace flasko
