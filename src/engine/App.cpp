#include "engine/App.h"

#include <algorithm>
#include <chrono>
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

namespace flasko {

namespace {
constexpr float kMaxFrameTime = 1.0f / 3.0f;  // a stall (debugger, disk) is not a leap in game time
constexpr uint64_t kReleaseEvery = 600;       // drawn frames between texture cache sweeps
}  // namespace

void App::Init(std::unique_ptr<RenderDevice> device, std::unique_ptr<PlatformEvents> events) {
    _device = std::move(device);
    _events = std::move(events);
    PanelManager::Instance();  // installs the input's top-dialog rule
    if (_device) {
        Canvas::Instance().SetScreenSize(_device->OutputWidth(), _device->OutputHeight());
        AppShell::SetScreenSize(_device->OutputWidth(), _device->OutputHeight());
        AppShell::SetMinimizeAction([this] {
            if (_device) _device->MinimizeWindow();
        });
    }
    _quit = false;
    _exitCode = 0;
    _redraw = true;
}

ListenerId App::AddHook(FramePhase phase, Hook hook) {
    _hooks.push_back(std::make_shared<HookEntry>(HookEntry{_nextHook, phase, std::move(hook), false}));
    return _nextHook++;
}

void App::RemoveHook(ListenerId id) {
    for (auto& h : _hooks) {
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
    if (_paused) return;
    _paused = true;
    _pause.Invoke(true);
}

void App::Resume() {
    if (!_paused) return;
    _paused = false;
    _redraw = true;
    _pause.Invoke(false);
}

void App::RequestClose() {
    Pause();
    Quit(_exitCode);
}

void App::Quit(int exitCode) {
    _quit = true;
    _exitCode = exitCode;
}

void App::RequestScreenshot(std::filesystem::path path, std::function<void(bool ok)> done) {
    _shots.push_back({std::move(path), std::move(done)});
}

void App::Step(float unscaledDelta) {
    unscaledDelta = std::clamp(unscaledDelta, 0.0f, kMaxFrameTime);
    SceneManager& scene = SceneManager::Instance();
    Input& input = Input::Instance();

    if (_device) {
        const int w = _device->OutputWidth(), h = _device->OutputHeight();
        Canvas::Instance().SetScreenSize(w, h);
        if (w != AppShell::ScreenWidth() || h != AppShell::ScreenHeight()) AppShell::SetScreenSize(w, h);
    }
    if (_paused) {
        const FrameTime idle{0, unscaledDelta};
        RunHooks(FramePhase::Input, idle);
        if (_events) _events->Poll();
        return;
    }

    GameClock::Advance(unscaledDelta);
    const FrameTime t{GameClock::DeltaTime(), unscaledDelta};

    RunHooks(FramePhase::Input, t);
    if (_events) _events->Poll();
    input.ProcessFrame();
    for (int i = input.BackPressesThisFrame(); i > 0; --i)
        PanelManager::Instance().HandleBack();
    if (_events && input.WantsTextInput() != _textInput) {
        _textInput = input.WantsTextInput();
        _events->SetTextInput(_textInput);
    }

    MainThreadQueue::Instance().Drain();
    FrameDriver::Update(t.deltaTime, t.unscaledDeltaTime);
    RunHooks(FramePhase::Timers, t);

    scene.StartPending();
    scene.RunUpdate(t.deltaTime);
    RunHooks(FramePhase::Update, t);
    scene.RunLateUpdate(t.deltaTime);
    RunHooks(FramePhase::LateUpdate, t);

    scene.FlushDestroyed();
    scene.RebuildLayouts();

    Draw();

    FrameDriver::EndOfFrame();
    RunHooks(FramePhase::EndOfFrame, t);
    scene.FlushDestroyed();
}

void App::Draw() {
    SceneManager& scene = SceneManager::Instance();
    const bool changed = scene.ConsumeChanged();
    if (!_device) {
        for (auto& shot : _shots) {
            Log::Error("App: no screenshot without a render device (" + shot.path.string() + ")");
            if (shot.done) shot.done(false);
        }
        _shots.clear();
        return;
    }
    if (!changed && !_redraw && _shots.empty()) return;
    const bool full = _redraw;
    _redraw = false;
    Canvas& canvas = Canvas::Instance();
    // A frame that would look like the one on screen is not drawn; a screenshot then saves that one.
    if (_renderer.Render(*_device, canvas.Root(), canvas.CanvasToScreenMatrix(), _clear, full)) {
        ++_framesDrawn;
        if (_framesDrawn % kReleaseEvery == 0) _device->ReleaseUnused();
    }
    std::vector<Shot> shots;
    shots.swap(_shots);
    for (auto& shot : shots) {
        const bool ok = _device->SavePng(shot.path);
        if (shot.done) shot.done(ok);
    }
}

int App::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!_quit) {
        const auto frameStart = Clock::now();
        float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        if (_fast) dt = NominalFrameTime();
        Step(dt);
        if (_quit || _fast) continue;
        // Sleep out the rest of the frame; a paused app looks for events less often.
        const auto period = std::chrono::duration<double>(_paused ? 0.05 : 1.0 / _targetFps);
        const auto wake = frameStart + std::chrono::duration_cast<Clock::duration>(period);
        if (wake > Clock::now()) std::this_thread::sleep_until(wake);
    }
    return _exitCode;
}

void App::Shutdown() {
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
