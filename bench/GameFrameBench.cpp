// The game as a player sees it: the CPU time of one frame (update and offscreen draw at
// 1080 x 1920) while a pour animates on a 14-tube board, against its floor measured in the same
// run: an empty frame of the same device (the whole 1080 x 1920 cleared and finished), timed in
// turns with the pour frames. "x_empty_frame" is the ratio (goal: at most 3); "allocs_per_frame"
// counts what the measured frames allocate (starting a pour, untimed, is left out);
// "frames_drawn" should read 1, "redrawn_share" is the part of the screen a frame redraws.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>

#include "control/GameManager.h"
#include "control/GameScene.h"
#include "core/AutoSolveAI.h"
#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PanelManager.h"
#include "engine/ProfileFolder.h"
#include "engine/RenderDevice.h"
#include "platform/AnalyticsStandIns.h"
#include "platform/native/DesktopNativePlugin.h"
#include "profile/StatusManager.h"
#include "view/PanelGame.h"

#include "CountingAllocator.h"

using namespace flasko;

namespace {

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kFourteenTubeLevel = 602;  // the first packaged level with 14 tubes
constexpr float kFrame = 1.0f / 60.0f;

App& Step(int frames = 1) {
    App& app = App::Instance();
    for (int i = 0; i < frames; ++i)
        app.Step(kFrame);
    return app;
}

void Tap(int tube) {
    Node* node = Canvas::Instance().Root().FindDeep("Tube" + std::to_string(tube));
    if (node) Input::Instance().QueueTap(node->WorldRectCenter());
    Step(3);
}

// Starts the next pour of the solution. A board one pour from its win starts again instead, so
// the level never advances and every measured frame shows the same 14 tubes.
bool StartPour() {
    GameManager& game = *GameManager::Instance();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto moves = AutoSolveAI::SolveList(game.GetNowLevelList(), 0, 500);
        if (moves && moves->size() > 1) {
            const int before = game.BallMoveCount();
            Tap((*moves)[0][0]);
            Tap((*moves)[0][1]);
            if (game.BallMoveCount() > before) return true;
        }
        game.RestartGame();
        Step(240);  // the board fades out and in again: those frames are no pour's, so they pass untimed
    }
    return false;
}

// The game booted once for the whole process: the benchmark library calls a benchmark several
// times, and the game's pools and singletons outlive one app, so the board is built only once.
struct Game {
    std::filesystem::path profile;
    bool ready = false;
};

Game& BootOnce() {
    static Game game = [] {
        Game g;
        g.profile = std::filesystem::temp_directory_path() / "flasko-frame-bench";
        std::filesystem::remove_all(g.profile);
        ProfileFolder::SetOverride(g.profile);
        Log::SetEnabled(false);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        RenderDeviceOptions options;
        options.headless = true;
        options.width = 1080;
        options.height = 1920;
        App& app = App::Instance();
        app.Init(CreateSdlRenderDevice(options), nullptr);
        AnalyticsStandIns::Install(g.profile);
        DesktopNativePlugin::Install();
        StatusManager::SetHighestLevelIndex(kFourteenTubeLevel);
        StatusManager::SetNowLevelIndex(kFourteenTubeLevel);
        StatusManager::SetLaunchTime(1);  // not the first launch: no splash wait
        GameSceneSettings settings;
        settings.showLog = false;
        GameScene::Load(settings);
        for (int i = 0; i < 600; ++i) {
            Step();
            const PanelGame* screen = PanelManager::Instance().Find<PanelGame>();
            if (screen && screen->BoardReady()) break;
        }
        g.ready = GameManager::Instance()->GetTubeList().size() == 14;
        std::atexit([] {
            App::Instance().Shutdown();
            std::filesystem::remove_all(std::filesystem::temp_directory_path() / "flasko-frame-bench");
        });
        return g;
    }();
    return game;
}

void BM_FrameDuringPourOn14Tubes(benchmark::State& state) {
    if (!BootOnce().ready) {
        state.SkipWithError("the 14-tube board did not show");
        return;
    }
    App& app = App::Instance();
    GameManager& game = *GameManager::Instance();
    RenderDeviceOptions options;
    options.headless = true;
    const std::unique_ptr<RenderDevice> empty = CreateSdlRenderDevice(options);
    long long allocations = 0;
    long long frames = 0;
    double redrawn = 0;
    long long fullFrames = 0;
    double pourSeconds = 0, emptySeconds = 0;
    long long emptyFrames = 0;
    const uint64_t drawnBefore = app.FramesDrawn();
    uint64_t untimedDrawn = 0;
    for (auto _ : state) {
        if (game.OperationLockList().empty()) {
            state.PauseTiming();
            const uint64_t drawn = app.FramesDrawn();
            const bool started = StartPour();
            untimedDrawn += app.FramesDrawn() - drawn;
            state.ResumeTiming();
            if (!started) {
                state.SkipWithError("no pour could be started");
                break;
            }
        }
        const long long before = g_allocations.load(std::memory_order_relaxed);
        const double start = ProcessSeconds();
        app.Step(kFrame);
        pourSeconds += ProcessSeconds() - start;
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++frames;
        const FrameReport& report = app.Renderer().LastFrame();
        redrawn += report.drawn ? static_cast<double>(report.pixels) / (1080.0 * 1920.0) : 0;
        fullFrames += report.full ? 1 : 0;
        if (getenv("SHOW_REGIONS")) {  // what each frame redrew, for looking into a figure
            fprintf(stderr, "%s %.2f: ", report.full ? "FULL" : "part", report.pixels / (1080.0 * 1920));
            for (const RectI& r : app.Renderer().LastRegions())
                fprintf(stderr, "[%d,%d %dx%d] ", r.x, r.y, r.w, r.h);
            fprintf(stderr, "\n");
        }
        if (frames % 8 == 0 && empty) {
            // The floor, in turns with the pour so a machine that changes speed moves both.
            state.PauseTiming();
            const double floorStart = ProcessSeconds();
            for (int i = 0; i < 8; ++i) {
                empty->BeginFrame(Color::FromHex(0x1E2A38));
                empty->EndFrame();
            }
            emptySeconds += ProcessSeconds() - floorStart;
            emptyFrames += 8;
            state.ResumeTiming();
        }
    }
    if (frames == 0) return;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["redrawn_share"] = redrawn / static_cast<double>(frames);
    state.counters["full_frames"] = static_cast<double>(fullFrames) / static_cast<double>(frames);
    if (emptyFrames > 0) {
        const double pour = pourSeconds / static_cast<double>(frames);
        const double floor = emptySeconds / static_cast<double>(emptyFrames);
        state.counters["pour_frame_us"] = pour * 1e6;
        state.counters["empty_frame_us"] = floor * 1e6;
        state.counters["x_empty_frame"] = pour / floor;
    }
    state.counters["frames_drawn"] =
        static_cast<double>(app.FramesDrawn() - drawnBefore - untimedDrawn) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameDuringPourOn14Tubes)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
