#pragma once
// The app loop of the page. A page may not block, so instead of App::Run() the browser's animation
// frames call App::Step with the real time passed, at most at the app's target frame rate, and
// are skipped while nothing moves (the desktop's loop sleeps then). The page's visibility pauses
// and resumes the app at once (a hidden tab gets no frames, so it cannot wait for the next one),
// and the page then writes the profile to the browser's storage.
#include <cstdint>
#include <functional>

#include "engine/App.h"

namespace flasko {

class WebFrameLoop {
public:
    // Starts the frames and returns; they run until an exception leaves a frame, which stops them
    // and is reported to the page (`onStopped` hears it first).
    static void Start(App& app, std::function<void(const char* what)> onStopped = {});
    // Hidden: the app's pause step runs; shown again: its resume step.
    static void SetHidden(bool hidden);
    // The steps run so far (the benchmark counts those of an idle board).
    static uint64_t Steps();
};

}  // namespace flasko
