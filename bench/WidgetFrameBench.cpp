// What a frame costs the CPU at the reference canvas size (1080 x 1920, offscreen through the SDL
// device, which rasterises in software): a board of 14 tubes whose holders bob on tweens, with the common
// buttons (one pulsing, one breathing) and a toast fading, next to an empty frame (clear and present only).
// And what an idle app loop costs: the real-time loop run for a few seconds with nothing happening, as CPU
// seconds used per wall second (getrusage). "allocs_per_frame" must read 0 in steady state.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/ConvexMask.h"
#include "engine/HorizontalLayout.h"
#include "engine/Image.h"
#include "engine/RenderDevice.h"
#include "engine/Tweens.h"
#include "view/BreatheAni.h"
#include "view/BtnCommon.h"
#include "view/GameColors.h"
#include "view/TextBase.h"
#include "view/ToastManager.h"
#include "view/TubeGeometry.h"

#include "CountingAllocator.h"
#include "NullDevice.h"

namespace {

using namespace flasko;

constexpr float kFrame = 1.0f / 60;

std::unique_ptr<RenderDevice> Offscreen() {
    RenderDeviceOptions o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    return CreateSdlRenderDevice(o);
}

using bench::NullDevice;

// Two rows of seven tubes (glass sprite, four liquid bands under the glass's convex mask), a bar of four game
// buttons, two offer buttons. With `animate` every holder bobs, one button pulses, one breathes and a toast
// fades.
void BuildBoard(bool animate) {
    Node& canvas = Canvas::Instance().Root();
    Node* screen = canvas.AddChild("PanelGame");
    screen->SetStretch();
    screen->AddComponent<Image>("img_bg_2");
    const TubeGeometry& g = TubeGeometryFor(4);
    for (int row = 0; row < 2; ++row) {
        Node* r = screen->AddChild(row == 0 ? "TubeLayoutTop" : "TubeLayoutBottom");
        r->SetSizeDelta({1400, 600});
        r->SetLocalScale(0.75f);
        r->SetAnchoredPosition({0, row == 0 ? 420.0f : -180.0f});
        r->AddComponent<HorizontalLayout>()->SetChildAlignment(ChildAlignment::MiddleCenter);
        for (int i = 0; i < 7; ++i) {
            const int index = row * 7 + i;
            Node* tube = r->AddChild("Tube" + std::to_string(index));
            tube->SetSizeDelta(g.holderSize);
            Node* holder = tube->AddChild("RTTube");
            holder->SetStretch();
            Node* water = holder->AddChild("WaterObj");
            water->SetStretch();
            water->AddComponent<ConvexMask>(g.Inside());
            for (int band = 0; band < 4; ++band) {
                Node* item = water->AddChild("WaterItem");
                item->SetPivot({0.5f, 0});
                item->SetSizeDelta({300, g.cellHeight});
                item->SetAnchoredPosition({0, g.bottomY + g.cellHeight * static_cast<float>(band)});
                item->AddComponent<Image>()->SetColor(GameColors::Of(1 + (index + band) % 12));
            }
            holder->AddChild("ImgTubeImg")->AddComponent<Image>("img_tube_1")->GetNode()->SetStretch();
            if (animate) {
                Tweens::To<Vec2>([holder] { return holder->AnchoredPosition(); },
                                 [holder](Vec2 p) { holder->SetAnchoredPosition(p); }, Vec2{0, 60},
                                 0.5f + 0.05f * static_cast<float>(index))
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetTarget(holder);
            }
        }
    }
    Node* bar = screen->AddChild("BottomBtnGroup");
    bar->SetSizeDelta({1000, 200});
    bar->SetAnchoredPosition({0, -820});
    bar->AddComponent<HorizontalLayout>()->SetChildAlignment(ChildAlignment::MiddleCenter);
    for (int i = 0; i < 4; ++i) {
        BtnCommon::Style s;
        s.isGameBtn = true;
        BtnCommon* b = BtnCommon::Build(*bar, "BtnGame" + std::to_string(i), s);
        b->TextTitle()->SetText("+");
        b->SetCount(i + 1);
    }
    BtnCommon* next = BtnCommon::Build(*screen, "BtnNext");
    next->GetNode()->SetAnchoredPosition({-250, -620});
    next->TextTitle()->SetText("Next");
    BtnCommon::Style green;
    green.color = BtnCommon::Color::Green;
    BtnCommon* free = BtnCommon::Build(*screen, "BtnRV", green);
    free->GetNode()->SetAnchoredPosition({250, -620});
    free->TextTitle()->SetText("Free");
    free->SetShowAdIcon(true);
    if (animate) {
        next->Animated();
        free->GetNode()->AddComponent<BreatheAni>()->PlayBreatheAni();
    }
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Frames(benchmark::State& state, bool board, std::unique_ptr<RenderDevice> device) {
    if (!device) {
        state.SkipWithError("no offscreen device");
        return;
    }
    App& app = App::Instance();
    app.Init(std::move(device), nullptr);
    if (board) BuildBoard(true);
    auto frame = [&] {
        if (!board) app.RequestRedraw();  // nothing changes: draw anyway, it is the cost measured
        app.Step(kFrame);
    };
    for (int i = 0; i < 120; ++i)
        frame();
    if (board) {
        // Fades over 2 s: through the whole measurement at these frame times.
        ToastManager::Instance().ShowToast("toast_no_coin");
        frame();
        frame();
    }
    const uint64_t drawnBefore = app.FramesDrawn();
    const long long frames = MeasureFrames(state, frame);
    state.counters["frames_drawn"] = benchmark::Counter(static_cast<double>(app.FramesDrawn() - drawnBefore) /
                                                        static_cast<double>(frames));
    state.counters["draw_calls"] = static_cast<double>(app.Renderer().DrawCalls());
    TweenManager::Instance().KillAll();
    app.Shutdown();
    ToastManager::DestroyInstance();
}

void BM_FrameBoard14TubesWithTweens(benchmark::State& state) {
    Frames(state, true, Offscreen());
}
BENCHMARK(BM_FrameBoard14TubesWithTweens)->Unit(benchmark::kMillisecond);

// The same frame without rasterising: updates, tweens, layout and the scene walk.
void BM_FrameBoard14TubesWithTweensNoPixels(benchmark::State& state) {
    Frames(state, true, std::make_unique<NullDevice>());
}
BENCHMARK(BM_FrameBoard14TubesWithTweensNoPixels)->Unit(benchmark::kMicrosecond);

void BM_FrameEmptyScene(benchmark::State& state) {
    Frames(state, false, Offscreen());
}
BENCHMARK(BM_FrameEmptyScene)->Unit(benchmark::kMillisecond);

// The real-time loop for a few seconds with the board built and drawn but nothing moving.
void BM_IdleAppLoop(benchmark::State& state) {
    auto device = Offscreen();
    if (!device) {
        state.SkipWithError("no offscreen device");
        return;
    }
    App& app = App::Instance();
    app.Init(std::move(device), nullptr);
    BuildBoard(false);
    // The first frames rasterise the sprites; idle is what follows.
    for (int i = 0; i < 10; ++i)
        app.Step(kFrame);
    const double seconds = static_cast<double>(state.range(0));
    double cpuPerWall = 0;
    uint64_t drawn = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const double cpuStart = CpuSeconds();
        const uint64_t drawnStart = app.FramesDrawn();
        const ListenerId hook = app.AddHook(FramePhase::EndOfFrame, [&](const FrameTime&) {
            if (std::chrono::duration<double>(Clock::now() - start).count() >= seconds) app.Quit();
        });
        app.Run();
        app.RemoveHook(hook);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        cpuPerWall = (CpuSeconds() - cpuStart) / wall;
        drawn = app.FramesDrawn() - drawnStart;
        state.SetIterationTime(wall);
    }
    state.counters["cpu_per_wall"] = cpuPerWall;
    state.counters["frames_drawn"] = static_cast<double>(drawn);
    app.Shutdown();
}
BENCHMARK(BM_IdleAppLoop)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
