#pragma once
// The frame loop. Each frame runs, in this order:
//   1. Input hooks (scripts and other feeders), platform events, the input step, the back key
//      and Space or Enter (delivered to the top panel);
//   2. the main-thread queue;
//   3. delayed calls, routines and tweens (FrameDriver), then timer hooks;
//   4. component Start and Update, then update hooks;
//   5. component LateUpdate, then late-update hooks;
//   6. deferred destruction and layout rebuild;
//   7. drawing (skipped while nothing changed), then pending screenshots;
//   8. end-of-frame waits (FrameDriver), then end-of-frame hooks.
// Run() paces real time at the target frame rate and sleeps between frames; Step(dt) advances one
// frame deterministically (tests, --fast). While paused (window hidden or minimised) only the
// input hooks run and game time stands still.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/BrioSingleton.h"
#include "engine/Listeners.h"
#include "engine/RenderDevice.h"
#include "engine/SceneRenderer.h"

namespace flasko {

enum class FramePhase { Input, Timers, Update, LateUpdate, EndOfFrame };

struct FrameTime {
    float deltaTime = 0;          // scaled game time
    float unscaledDeltaTime = 0;  // real (or nominal, when stepping) time
};

// Turns platform events into input and window calls on the app.
class PlatformEvents {
public:
    virtual ~PlatformEvents() = default;
    virtual void Poll() = 0;
    virtual void SetTextInput(bool on) { (void)on; }
    // Sleeps until an event comes, something is posted to the main-thread queue, or the timeout.
    virtual void WaitFor(double seconds);
};

class App : public BrioSingleton<App> {
public:
    using Hook = std::function<void(const FrameTime&)>;

    // Either may be null: no device = nothing drawn, no events = input only from code.
    void Init(std::unique_ptr<RenderDevice> device, std::unique_ptr<PlatformEvents> events);
    RenderDevice* Device() const { return _device.get(); }

    // Real-time loop until Quit(); returns the exit code. With fast stepping, frames advance by
    // the nominal frame time back to back, without sleeping. While nothing moves (no tween, no
    // frame wait, no clip or particles, no hook, nothing changed in the last frame) the loop
    // sleeps until input, a post to the main-thread queue, or the next timer.
    int Run();
    // Whether the next frame has work before the next timer (see Run).
    bool NeedsFrames() const;
    // Real seconds until a timer or a tween has work (0: now; infinity: nothing scheduled).
    double SecondsUntilWork() const;
    void SetFastStepping(bool on) { _fast = on; }
    void Step(float unscaledDelta);
    // As Step, when `idleSeconds` of the time since the last frame went by with nothing to do
    // (a loop that sleeps elsewhere, as the page's): that time really passed and is not cut short
    // like a stall.
    void Step(float unscaledDelta, float idleSeconds);
    void Quit(int exitCode = 0);
    bool QuitRequested() const { return _quit; }
    int ExitCode() const { return _exitCode; }

    int TargetFrameRate() const { return _targetFps; }
    void SetTargetFrameRate(int fps) { _targetFps = fps > 0 ? fps : 60; }
    float NominalFrameTime() const { return 1.0f / static_cast<float>(_targetFps); }

    // --- pause and resume (the window's visibility, or scripts) ---
    void Pause();
    void Resume();
    bool IsPaused() const { return _paused; }
    // Listeners hear true when the app pauses and false when it resumes.
    ListenerId AddPauseListener(std::function<void(bool paused)> fn) { return _pause.Add(std::move(fn)); }
    bool RemovePauseListener(ListenerId id) { return _pause.Remove(id); }
    // Window closed: the pause step runs first (the game saves), then the loop ends.
    void RequestClose();

    // --- hooks ---
    ListenerId AddHook(FramePhase phase, Hook hook);
    void RemoveHook(ListenerId id);

    // --- drawing ---
    // The next frame is drawn whole (the window was uncovered or resized; pictures of a scene).
    void RequestRedraw() { _redraw = true; }
    // Offscreen, where nobody sees a frame unless it is saved: frames are drawn only for screenshots.
    void SetDrawOnlyForScreenshots(bool on) { _drawOnlyForShots = on; }
    // Written after the next drawn frame; `done` hears whether it worked.
    void RequestScreenshot(std::filesystem::path path, std::function<void(bool ok)> done = {});
    Color ClearColor() const { return _clear; }
    void SetClearColor(Color c) { _clear = c; }
    uint64_t FramesDrawn() const { return _framesDrawn; }
    const SceneRenderer& Renderer() const { return _renderer; }

    // Tears the scene down and drops the device (end of run, tests).
    void Shutdown();

private:
    friend class BrioSingleton<App>;
    App() = default;
    void RunHooks(FramePhase phase, const FrameTime& t);
    void Advance(float unscaledDelta);
    void Draw();

    std::unique_ptr<RenderDevice> _device;
    std::unique_ptr<PlatformEvents> _events;
    SceneRenderer _renderer;
    struct HookEntry {
        ListenerId id;
        FramePhase phase;
        Hook hook;
        bool removed = false;
    };
    // Shared so a phase can run a snapshot while hooks are added or removed, without copying
    // the callbacks every frame.
    std::vector<std::shared_ptr<HookEntry>> _hooks;
    std::vector<std::shared_ptr<HookEntry>> _running;
    ListenerId _nextHook = 1;
    Listeners<bool> _pause;
    struct Shot {
        std::filesystem::path path;
        std::function<void(bool)> done;
    };
    std::vector<Shot> _shots;

    int _targetFps = 60;
    bool _fast = false;
    bool _quit = false;
    int _exitCode = 0;
    bool _paused = false;
    bool _redraw = true;
    bool _changedLastFrame = true;
    bool _drawOnlyForShots = false;
    bool _textInput = false;
    Color _clear = Color::Black();
    uint64_t _framesDrawn = 0;
};

}  // namespace flasko
