// Frame cost of a board whose liquid is cut to the glass by convex masks while every tube tilts,
// so every band of every tube is clipped triangle by triangle each frame. "allocs_per_frame" must
// read 0 in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/ConvexMask.h"
#include "engine/Image.h"
#include "engine/RenderDevice.h"
#include "view/TubeGeometry.h"

#include "CountingAllocator.h"
#include "NullDevice.h"

namespace {

using namespace flasko;

using bench::NullDevice;

struct TubeNodes {
    Node* holder;
    Node* level;
};

// The liquid of one tube as the board builds it: the glass outline as the mask, a level clip
// rectangle and four bands.
TubeNodes BuildTube(Node& parent, int length, Vec2 at) {
    const TubeGeometry& g = TubeGeometryFor(length);
    Node* holder = parent.AddChild("Holder");
    holder->SetSizeDelta(g.holderSize);
    holder->SetAnchoredPosition(at);
    Node* tubeMask = holder->AddChild("TubeMask");
    tubeMask->SetSizeDelta(g.holderSize);
    tubeMask->AddComponent<ConvexMask>(g.Inside());
    Node* level = tubeMask->AddChild("ImgWaterMask");
    level->SetPivot({0.5f, 0});
    level->SetSizeDelta({1000, g.cellHeight * static_cast<float>(length) * 0.75f});
    level->SetAnchoredPosition({0, g.bottomY});
    level->AddComponent<ConvexMask>();
    for (int i = 0; i < length; ++i) {
        Node* band = level->AddChild("WaterItem");
        band->SetPivot({0.5f, 0});
        band->SetAnchors({0.5f, 0}, {0.5f, 0});
        band->SetSizeDelta({2000, g.cellHeight});
        band->SetAnchoredPosition({0, g.cellHeight * static_cast<float>(i)});
        band->AddComponent<Image>("img_water")->SetColor(Color::FromHex(0x2E86DE));
    }
    holder->AddChild("ImgTubeImg")->AddComponent<Image>("img_tube_1");
    return {holder, level};
}

void BM_TiltingMaskedBoard(benchmark::State& state) {
    App& app = App::Instance();
    auto device = std::make_unique<NullDevice>(64);
    NullDevice* null = device.get();
    app.Init(std::move(device), nullptr);
    Node* screen = Canvas::Instance().Root().AddChild("Board");
    std::vector<TubeNodes> tubes;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const float x = -450.0f + 150.0f * static_cast<float>(i % 7);
        const float y = i < 7 ? 400.0f : -300.0f;
        tubes.push_back(BuildTube(*screen, 3 + i % 3, {x, y}));
    }
    float angle = 0;
    auto frame = [&] {
        angle = angle > 100 ? 0 : angle + 1;
        for (const TubeNodes& t : tubes) {
            t.holder->SetLocalRotation(angle);
            t.level->SetWorldRotation(0);  // the liquid stays level
        }
        app.Step(1.0f / 60);
    };
    for (int i = 0; i < 120; ++i)
        frame();
    const long long verticesBefore = null->vertices;
    const long long frames = MeasureFrames(state, frame);
    state.counters["vertices_per_frame"] = benchmark::Counter(
        static_cast<double>(null->vertices - verticesBefore) / static_cast<double>(frames));
    app.Shutdown();
}
BENCHMARK(BM_TiltingMaskedBoard)->Arg(14)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
