/*
 * Runs the game loop: Run paces the frames against a steady clock, and Advance carries each one
 * through input, timers, scene updates, drawing and end-of-frame work in a fixed order. Hooks run
 * at set points between those steps. Draw renders only when something changed, a redraw is due or
 * a screenshot waits, and NeedsFrames and SecondsUntilWork let Run sleep through idle stretches.
 * While paused, a frame ends after the input hooks and the event poll. Init takes over the device
 * and the event source, and Shutdown releases them and resets the run's state.
 */
#include "engine/App.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/AppShell.h"
#include "engine/Canvas.h"
#include "engine/FrameDriver.h"
#include "engine/GameClock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/PanelManager.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/TweenManager.h"

namespace flasko {

namespace {
constexpr float kMaxFrameTime = 1.0f / 3.0f;  // a stall (debugger, disk) is not a leap in game time
constexpr uint64_t kReleaseEvery = 600;       // drawn frames between texture cache sweeps
constexpr double kLongestSleep = 0.5;         // an idle loop still looks around (a quit signal)
}  // namespace

// Either pointer may be null: without a device nothing is drawn and screenshots fail, without
// events the loop waits on the main-thread queue.
void App::Init(std::unique_ptr<RenderDevice> device, std::unique_ptr<PlatformEvents> events) {
    _device = std::move(device);
    _events = std::move(events);
    PanelManager::Instance();  // installs the input's top-dialog rule
    if (_device) {
        Canvas::Instance().SetScreenSize(_device->OutputWidth(), _device->OutputHeight());
        AppShell::SetScreenSize(_device->OutputWidth(), _device->OutputHeight());
        // The action captures this, so Shutdown replaces it with an empty one before the device
        // goes.
        AppShell::SetMinimizeAction([this] {
            if (_device) _device->MinimizeWindow();
        });
    }
    _quit = false;
    _exitCode = 0;
    _redraw = true;
}

ListenerId App::AddHook(FramePhase phase, Hook hook) {
    // Entries are shared so that the list a running phase holds keeps a hook alive even if the
    // hook removes itself.
    _hooks.push_back(std::make_shared<HookEntry>(HookEntry{_nextHook, phase, std::move(hook), false}));
    return _nextHook++;
}

void App::RemoveHook(ListenerId id) {
    for (auto& h : _hooks) {
        // The flag reaches the copies in _running, so a hook removed by an earlier one in the same
        // phase is skipped.
        if (h->id == id) h->removed = true;
    }
    _hooks.erase(std::remove_if(_hooks.begin(), _hooks.end(), [](const auto& h) { return h->removed; }),
                 _hooks.end());
}

void App::RunHooks(FramePhase phase, const FrameTime& t) {
    // The hooks present when the phase began run, minus any removed meanwhile.
    _running.clear();
    for (const auto& h : _hooks) {
        if (h->phase == phase) _running.push_back(h);
    }
    for (const auto& h : _running) {
        if (!h->removed) h->hook(t);
    }
    _running.clear();
}

void App::Pause() {
    // Listeners hear only real changes; a repeated call does nothing.
    if (_paused) return;
    _paused = true;
    _pause.Invoke(true);
}

void App::Resume() {
    if (!_paused) return;
    _paused = false;
    // Nothing is drawn while paused, so the first frame afterwards is rendered in full.
    _redraw = true;
    _pause.Invoke(false);
}

void App::RequestClose() {
    // Pausing first lets the pause listeners run before the loop ends. Passing _exitCode back
    // keeps a code that was set earlier.
    Pause();
    Quit(_exitCode);
}

void App::Quit(int exitCode) {
    _quit = true;
    _exitCode = exitCode;
}

void App::RequestScreenshot(std::filesystem::path path, std::function<void(bool ok)> done) {
    // Only queued here; the next Draw saves it and calls done. A paused frame never reaches Draw,
    // so the request waits for Resume.
    _shots.push_back({std::move(path), std::move(done)});
}

void PlatformEvents::WaitFor(double seconds) {
    MainThreadQueue::Instance().WaitFor(seconds);
}

void App::Step(float unscaledDelta) {
    Advance(std::clamp(unscaledDelta, 0.0f, kMaxFrameTime));
}

void App::Step(float unscaledDelta, float idleSeconds) {
    // Only the busy part is capped, and idle time passes in full. A delta of 6 s with 5 s idle
    // advances 5.33 s; with no idle time it advances 0.33 s.
    const float idle = std::clamp(idleSeconds, 0.0f, std::max(unscaledDelta, 0.0f));
    Advance(std::clamp(unscaledDelta - idle, 0.0f, kMaxFrameTime) + idle);
}

void App::Advance(float unscaledDelta) {
    SceneManager& scene = SceneManager::Instance();
    Input& input = Input::Instance();

    if (_device) {
        const auto [w, h] = _device->OutputSize();
        Canvas::Instance().SetScreenSize(w, h);
        // The canvas gets the size on each frame, AppShell only when it differs from the one it
        // holds.
        if (w != AppShell::ScreenWidth() || h != AppShell::ScreenHeight()) AppShell::SetScreenSize(w, h);
    }
    // The game clock stands still and hooks get a delta of 0, but events are still polled so that
    // input can end the pause or close the game.
    if (_paused) {
        const FrameTime idle{0, unscaledDelta};
        RunHooks(FramePhase::Input, idle);
        if (_events) _events->Poll();
        return;
    }

    // Must come before DeltaTime is read below, or the whole frame would run on the previous
    // frame's delta.
    GameClock::Advance(unscaledDelta);
    const FrameTime t{GameClock::DeltaTime(), unscaledDelta};

    RunHooks(FramePhase::Input, t);
    if (_events) _events->Poll();
    input.ProcessFrame();
    // One call for each press, so two presses within a frame are handled as two steps back.
    for (int i = input.BackPressesThisFrame(); i > 0; --i)
        PanelManager::Instance().HandleBack();
    for (const KeyPress& press : input.KeyPressesThisFrame()) {
        if (press.IsConfirm()) PanelManager::Instance().HandleConfirm();
    }
    // The platform is told only when the wish changes, not on every frame.
    if (_events && input.WantsTextInput() != _textInput) {
        _textInput = input.WantsTextInput();
        _events->SetTextInput(_textInput);
    }

    // Posted callbacks run ahead of the timers and the scene update, so what they change is seen
    // within this frame.
    MainThreadQueue::Instance().Drain();
    FrameDriver::Update(t.deltaTime, t.unscaledDeltaTime);
    RunHooks(FramePhase::Timers, t);

    scene.StartPending();
    scene.RunUpdate(t.deltaTime);
    RunHooks(FramePhase::Update, t);
    scene.RunLateUpdate(t.deltaTime);
    RunHooks(FramePhase::LateUpdate, t);

    // Destroyed objects are flushed before layouts are rebuilt and the frame is drawn. The second
    // flush below takes those destroyed during end-of-frame work.
    scene.FlushDestroyed();
    scene.RebuildLayouts();

    Draw();

    FrameDriver::EndOfFrame();
    RunHooks(FramePhase::EndOfFrame, t);
    scene.FlushDestroyed();
}

void App::Draw() {
    SceneManager& scene = SceneManager::Instance();
    // Consumed before the early returns, so the mark is taken even when there is no device or the
    // frame is not drawn.
    const bool changed = scene.ConsumeChanged();
    // NeedsFrames reads this, so a change is followed by at least one more frame before the loop
    // may go idle.
    _changedLastFrame = changed || _redraw || !_shots.empty();
    if (!_device) {
        for (auto& shot : _shots) {
            Log::Error("App: no screenshot without a render device (" + shot.path.string() + ")");
            if (shot.done) shot.done(false);
        }
        _shots.clear();
        return;
    }
    if (!changed && !_redraw && _shots.empty()) return;
    if (_drawOnlyForShots && _shots.empty()) return;  // the next drawn frame catches up with all of it
    const bool full = _redraw;
    _redraw = false;
    Canvas& canvas = Canvas::Instance();
    // A frame that would look like the one on screen is not drawn; a screenshot then saves that one.
    const bool drawn = _renderer.Render(*_device, canvas.Root(), canvas.CanvasToScreenMatrix(), _clear, full,
                                        GameClock::FrameCount());
    // Marked after the flag was consumed above, so the next frame draws again instead of being
    // skipped as unchanged.
    if (_renderer.ShowedCoarseSprites()) scene.MarkChanged();
    if (drawn) {
        ++_framesDrawn;
        // Counts drawn frames only: the sweep comes at 600, 1200 and so on, and an idle screen
        // never triggers it.
        if (_framesDrawn % kReleaseEvery == 0) _device->ReleaseUnused();
    }
    std::vector<Shot> shots;
    // A done callback may request another screenshot. After the swap it lands in _shots for the
    // next Draw and does not disturb this loop.
    shots.swap(_shots);
    for (auto& shot : shots) {
        const bool ok = _device->SavePng(shot.path);
        if (shot.done) shot.done(ok);
    }
}

bool App::NeedsFrames() const {
    // A single registered hook of any phase keeps the loop at its full rate, since hooks expect to
    // run on each frame.
    if (_changedLastFrame || _redraw || !_shots.empty() || !_hooks.empty()) return true;
    if (MainThreadQueue::Instance().Pending() > 0) return true;
    if (SceneManager::Instance().AnyNeedsFrames()) return true;
    return SecondsUntilWork() <= 0;
}

double App::SecondsUntilWork() const {
    // The earlier of the next scheduled call and the next tween change counts, both measured at
    // the current time scale.
    const float scale = GameClock::TimeScale();
    return std::min(Scheduler::Instance().SecondsUntilDue(scale),
                    TweenManager::Instance().SecondsUntilChange(scale));
}

namespace {

// The type a signal handler may portably write. The handler sets only this flag, and Run does the
// real work outside signal context.
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int) {
    gQuitSignal = 1;
}

// SIGTERM and SIGINT ask the loop to close like the window's close button, in every mode
// (window, headless, scripts, the bot), so the level in progress is saved and the run exits 0.
class QuitSignals {
public:
    QuitSignals() {
        // Cleared before the handlers are installed, so a signal left from an earlier run does not
        // end this one at once.
        gQuitSignal = 0;
        struct sigaction on {};
        on.sa_handler = OnQuitSignal;
        sigemptyset(&on.sa_mask);
        sigaction(SIGTERM, &on, &_term);
        sigaction(SIGINT, &on, &_int);
    }
    ~QuitSignals() {
        sigaction(SIGTERM, &_term, nullptr);
        sigaction(SIGINT, &_int, nullptr);
    }
    // A copy would restore the saved handlers a second time.
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    struct sigaction _term {};
    struct sigaction _int {};
};

}  // namespace

int App::Run() {
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;
    // Lives as long as the loop: the previous handlers return when Run is left, by an exception
    // too.
    const QuitSignals signals;
    auto last = Clock::now();
    double slept = 0;  // of the time since the last frame, how long the loop slept with nothing to do
    while (!_quit) {
        if (gQuitSignal) {
            gQuitSignal = 0;
            Log::Write("Quit requested by a signal");
            RequestClose();
            break;
        }
        const auto frameStart = Clock::now();
        double dt = Seconds(frameStart - last).count();
        last = frameStart;
        // Fast mode steps by a fixed nominal time and never sleeps, so game time does not depend
        // on the wall clock.
        if (_fast) {
            Step(NominalFrameTime());
            continue;
        }
        // A stall is not a leap in game time, but an idle sleep is time that really passed.
        const double busy = std::clamp(dt - slept, 0.0, static_cast<double>(kMaxFrameTime));
        // With dt 0.52 and slept 0.5 the busy part is 0.02 and the game moves on 0.52 s. A stall
        // of 5 s without sleep moves it only a third of a second.
        Advance(static_cast<float>(busy + std::min(slept, dt)));
        slept = 0;
        // The frame may have asked to quit; leaving here avoids one last wait.
        if (_quit) break;
        const double period = _paused ? 0.05 : 1.0 / _targetFps;
        // Measured from the start of the frame, so its own work counts: at 60 frames a second, 10
        // ms of work leaves about 6.7 ms to wait.
        double wait =
            Seconds(frameStart + std::chrono::duration_cast<Clock::duration>(Seconds(period)) - Clock::now())
                .count();
        if (!_paused && !NeedsFrames()) {
            // An idle wait may be longer than a frame but ends when the next timer or tween is
            // due, or after half a second.
            wait = std::max(wait, std::min(SecondsUntilWork(), kLongestSleep));
        }
        if (wait <= 0) continue;
        const auto before = Clock::now();
        // Ordinary pacing takes the plain sleep below; paused and idle waits can be cut short.
        if (_paused || wait > period) {
            // Woken early by input or a post.
            if (_events) {
                _events->WaitFor(wait);
            } else {
                MainThreadQueue::Instance().WaitFor(wait);
            }
            // Only idle sleep is recorded. Time spent paused stays under the stall cap, so
            // resuming does not leap ahead.
            if (!_paused) slept = Seconds(Clock::now() - before).count();
        } else {
            std::this_thread::sleep_for(Seconds(wait));
        }
    }
    return _exitCode;
}

void App::Shutdown() {
    // Panels and scene are taken down while the device and the event source still exist; those are
    // released only afterwards.
    PanelManager::Instance().CloseAll(true);
    SceneManager::Instance().Reset();
    Input::Instance().Reset();
    _hooks.clear();
    _pause.Clear();
    _shots.clear();
    _events.reset();
    if (_device) AppShell::SetMinimizeAction({});
    _device.reset();
    _paused = false;
    _quit = false;
    _exitCode = 0;
    _fast = false;
    _textInput = false;
    _framesDrawn = 0;
}

}  // namespace flasko
