/*
 * Steps scaled and unscaled time together once per frame, and resets both.
 */
#include "engine/GameClock.h"

namespace flasko {

void GameClock::Advance(float unscaledDelta) {
    GameClock& c = Instance();
    // A negative step counts as zero, so time never runs backwards, yet the frame is still
    // counted.
    if (unscaledDelta < 0) unscaledDelta = 0;
    c._unscaledDelta = unscaledDelta;
    c._delta = unscaledDelta * c._scale;
    c._unscaledTime += unscaledDelta;
    c._time += c._delta;
    ++c._frames;
}

void GameClock::Reset() {
    GameClock& c = Instance();
    c._delta = c._unscaledDelta = 0;
    c._time = c._unscaledTime = 0;
    c._scale = 1;
    c._frames = 0;
}

}  // namespace flasko
