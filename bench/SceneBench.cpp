// Per-frame cost of the engine's frame step (input, updates, layout, scene walk and drawing) on a
// board-like scene of a few hundred nodes, through a do-nothing device and through the SDL device
// offscreen at the reference canvas size. "allocs_per_frame" must read 0 in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/HorizontalLayout.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/ParticleEmitter.h"
#include "engine/RectMask.h"
#include "engine/RenderDevice.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"

#include "CountingAllocator.h"
#include "NullDevice.h"

namespace {

using namespace flasko;

constexpr float kFrame = 1.0f / 60;

using bench::NullDevice;

// Rows of tubes as the game screen builds them: holder, glass, a masked liquid view with four
// bands, plug, icons and a counter; a bar of buttons; a particle effect. About 15 nodes a tube.
Node* BuildBoard(int tubes) {
    Node& canvas = Canvas::Instance().Root();
    Node* screen = canvas.AddChild("PanelGame");
    screen->SetStretch();
    screen->AddComponent<Image>("bg_1");
    Node* moving = nullptr;
    const int perRow = (tubes + 1) / 2;
    for (int row = 0; row < 2; ++row) {
        Node* r = screen->AddChild(row == 0 ? "TubeLayoutTop" : "TubeLayoutBottom");
        r->SetSizeDelta({1080, 535});
        r->SetAnchoredPosition({0, row == 0 ? 300.0f : -300.0f});
        r->AddComponent<HorizontalLayout>()->SetChildAlignment(ChildAlignment::MiddleCenter);
        for (int i = 0; i < perRow && row * perRow + i < tubes; ++i) {
            Node* tube = r->AddChild("Tube" + std::to_string(row * perRow + i));
            tube->SetSizeDelta({200, 535});
            tube->AddComponent<Collider>();
            Node* holder = tube->AddChild("RTTube");
            holder->SetStretch();
            holder->AddChild("ImgTubeImg")->AddComponent<Image>("img_tube_4");
            Node* water = holder->AddChild("WaterObj");
            water->SetSizeDelta({150, 430});
            water->AddComponent<RectMask>();
            for (int b = 0; b < 4; ++b) {
                Node* band = water->AddChild("WaterItem");
                band->SetSizeDelta({2000, 107});
                band->SetAnchoredPosition({0, -160.0f + 107.0f * static_cast<float>(b)});
                band->AddComponent<Image>("img_water")->SetColor(Color::FromHex(0x2E86DE));
            }
            holder->AddChild("ImgCover")->AddComponent<Image>("plug_1");
            Node* icons = tube->AddChild("RTTopHolder");
            for (int k = 0; k < 3; ++k)
                icons->AddChild("Icon")->AddComponent<Image>("img_lock");
            tube->AddChild("TextCount")->AddComponent<Text>("3");
            if (!moving) moving = holder;
        }
    }
    Node* bar = screen->AddChild("BottomBtnGroup");
    bar->SetSizeDelta({1080, 200});
    bar->SetAnchoredPosition({0, -800});
    bar->AddComponent<HorizontalLayout>()->SetChildAlignment(ChildAlignment::MiddleCenter);
    for (int i = 0; i < 4; ++i) {
        Node* btn = bar->AddChild("Btn");
        btn->SetSizeDelta({220, 160});
        btn->AddComponent<Image>("btn_small_green");
        btn->AddChild("ImgIcon")->AddComponent<Image>("ic_undo");
        btn->AddChild("TextTitle")->AddComponent<Text>("Undo");
        btn->AddChild("ImgPoint")->AddComponent<Image>("img_point");
    }
    ParticleSettings s;
    s.loop = true;
    s.ratePerSecond = 40;
    s.maxParticles = 64;
    s.sprite = "spark";
    screen->AddChild("EfxBubble")->AddComponent<ParticleEmitter>(s);
    return moving;
}

size_t CountNodes(const Node& n) {
    size_t c = 1;
    for (size_t i = 0; i < n.ChildCount(); ++i)
        c += CountNodes(*n.Child(i));
    return c;
}

// Runs warm-up frames, then measures frames in which one tube tilts (so every frame is drawn).
void RunFrames(benchmark::State& state, std::unique_ptr<RenderDevice> device) {
    App& app = App::Instance();
    app.Init(std::move(device), nullptr);
    Node* tilting = BuildBoard(static_cast<int>(state.range(0)));
    float angle = 0;
    auto frame = [&] {
        angle = angle > 60 ? 0 : angle + 1;
        tilting->SetLocalRotation(angle);
        app.Step(kFrame);
    };
    for (int i = 0; i < 120; ++i)
        frame();
    MeasureFrames(state, frame);
    state.counters["nodes"] = static_cast<double>(CountNodes(Canvas::Instance().Root()));
    state.counters["draw_calls"] = static_cast<double>(app.Renderer().DrawCalls());
    app.Shutdown();
}

void BM_FrameWithNullDevice(benchmark::State& state) {
    RunFrames(state, std::make_unique<NullDevice>());
}
BENCHMARK(BM_FrameWithNullDevice)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSdlOffscreen(benchmark::State& state) {
    RenderDeviceOptions o;
    o.headless = true;
    auto device = CreateSdlRenderDevice(o);
    if (!device) {
        state.SkipWithError("no offscreen device");
        return;
    }
    RunFrames(state, std::move(device));
}
BENCHMARK(BM_FrameWithSdlOffscreen)->Arg(12)->Unit(benchmark::kMillisecond);

// An idle board: nothing changes, so frames skip drawing.
void BM_IdleFrame(benchmark::State& state) {
    App& app = App::Instance();
    app.Init(std::make_unique<NullDevice>(), nullptr);
    BuildBoard(12);
    Node* fx = Canvas::Instance().Root().Find("PanelGame/EfxBubble");
    fx->SetActive(false);
    for (int i = 0; i < 10; ++i)
        app.Step(kFrame);
    const uint64_t drawn = app.FramesDrawn();
    MeasureFrames(state, [&] { app.Step(kFrame); });
    state.counters["frames_drawn"] = static_cast<double>(app.FramesDrawn() - drawn);
    app.Shutdown();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
