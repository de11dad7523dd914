#include "engine/web/WebFrameLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <exception>

#include "engine/Log.h"

namespace flasko {

namespace {

struct LoopState {
    App* app = nullptr;
    double last = 0;       // ms of the last step; 0 before the first and after a return to the page
    double due = 0;        // ms at which the next step is due
    double idleSince = 0;  // ms since which frames were skipped with nothing to do; 0: not idle
    double wakeAt = 0;     // ms at which an idle loop steps anyway (the next timer or tween)
    uint64_t steps = 0;
    bool stopped = false;
    std::function<void(const char*)> onStopped;
};

constexpr double kLongestIdleMs = 500;  // an idle page still steps now and then
constexpr double kPausedPeriodMs = 50;  // a paused app only looks at its events

LoopState& WebLoopState() {
    static LoopState state;
    return state;
}

// The page reports its visibility itself, at once (SetHidden); SDL's copies of it would reach the
// app only with the next frame and pause it a second time.
int DropVisibilityEvents(void*, SDL_Event* e) {
    if (e->type != SDL_WINDOWEVENT) return 1;
    return e->window.event == SDL_WINDOWEVENT_HIDDEN || e->window.event == SDL_WINDOWEVENT_SHOWN ? 0 : 1;
}

void Stop(const char* what) {
    LoopState& s = WebLoopState();
    s.stopped = true;
    emscripten_cancel_main_loop();
    Log::Error(std::string("stopped: ") + what);
    if (s.onStopped) s.onStopped(what);
    EM_ASM(
        {
            if (Module.flaskoStopped) Module.flaskoStopped(UTF8ToString($0));
        },
        what);
}

// As the desktop's loop sleeps while nothing moves, the page skips its animation frames then:
// until input or a post to the main-thread queue arrives, or the next timer or tween is due.
bool Idle(LoopState& s, double now) {
    App& app = *s.app;
    if (app.IsPaused() || app.NeedsFrames() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return false;
    if (s.idleSince == 0) {
        s.idleSince = now;
        s.wakeAt = now + std::min(app.SecondsUntilWork() * 1000, kLongestIdleMs);
    }
    return now < s.wakeAt;
}

void Frame() {
    LoopState& s = WebLoopState();
    if (s.stopped) return;
    const double now = emscripten_get_now();
    const double period = s.app->IsPaused() ? kPausedPeriodMs : 1000.0 / s.app->TargetFrameRate();
    // Screens faster than the target frame rate skip animation frames; 2 ms absorb the jitter
    // of a 60 Hz screen.
    if (s.last > 0 && now + 2 < s.due) return;
    if (s.last > 0 && Idle(s, now)) return;
    const float dt = s.last > 0 ? static_cast<float>((now - s.last) / 1000.0) : s.app->NominalFrameTime();
    const float idle = s.idleSince > 0 ? static_cast<float>((now - s.idleSince) / 1000.0) : 0.0f;
    s.due = std::max(s.due + period, now);
    s.last = now;
    s.idleSince = 0;
    ++s.steps;
    try {
        s.app->Step(dt, idle);
    } catch (const std::exception& e) {
        Stop(e.what());
    }
}

}  // namespace

void WebFrameLoop::Start(App& app, std::function<void(const char* what)> onStopped) {
    LoopState& s = WebLoopState();
    s.app = &app;
    s.onStopped = std::move(onStopped);
    SDL_SetEventFilter(DropVisibilityEvents, nullptr);
    emscripten_set_main_loop(Frame, 0, 0);
}

uint64_t WebFrameLoop::Steps() {
    return WebLoopState().steps;
}

void WebFrameLoop::SetHidden(bool hidden) {
    LoopState& s = WebLoopState();
    if (!s.app || s.stopped) return;
    try {
        if (hidden) {
            s.app->Pause();
        } else {
            s.last = 0;  // the time away is no frame time
            s.idleSince = 0;
            s.app->Resume();
        }
    } catch (const std::exception& e) {
        Stop(e.what());
    }
}

}  // namespace flasko

// Called by the page (page.js) on visibilitychange and pagehide.
extern "C" EMSCRIPTEN_KEEPALIVE void flasko_web_set_hidden(int hidden) {
    flasko::WebFrameLoop::SetHidden(hidden != 0);
}
