#pragma once
// Game time: scaled by the time scale (0 pauses the game's motion) and unscaled. The app loop
// advances it once per frame; everything else reads it.
#include <cstdint>

#include "engine/BrioSingleton.h"

namespace flasko {

class GameClock : public BrioSingleton<GameClock> {
public:
    static float DeltaTime() { return Instance()._delta; }
    static float UnscaledDeltaTime() { return Instance()._unscaledDelta; }
    static double Time() { return Instance()._time; }
    static double UnscaledTime() { return Instance()._unscaledTime; }
    static float TimeScale() { return Instance()._scale; }
    static void SetTimeScale(float scale) { Instance()._scale = scale < 0 ? 0 : scale; }
    static uint64_t FrameCount() { return Instance()._frames; }

    // One frame of `unscaledDelta` seconds.
    static void Advance(float unscaledDelta);
    static void Reset();

private:
    friend class BrioSingleton<GameClock>;
    GameClock() = default;
    float _delta = 0, _unscaledDelta = 0;
    double _time = 0, _unscaledTime = 0;
    float _scale = 1;
    uint64_t _frames = 0;
};

}  // namespace flasko
