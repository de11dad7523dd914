// Offscreen frame costs of the SDL render device at the reference canvas size (1080 x 1920):
// an empty frame, and frames of textured quads as the board draws them.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "engine/Geometry.h"
#include "engine/RenderDevice.h"
#include "engine/Resources.h"

using namespace flasko;

namespace {

// Times three things on a headless device: clearing and presenting, drawing textured quads, and
// asking again for texts already requested. The quad and text benchmarks first make a BenchData,
// which points the global resource root at a temporary folder. They create the device after it, so
// the device is destroyed before the old root returns and the folder goes.
constexpr const char* kTubeSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="190" height="428">
  <path d="M25 30 L25 353 A70 70 0 0 0 165 353 L165 30 Z" fill="#ffffff" fill-opacity="0.2" stroke="#e8f4ff" stroke-width="8"/>
  <rect x="10" y="14" width="170" height="22" rx="11" fill="#e8f4ff"/>
</svg>)svg";

// A data folder with one sprite and the build's fonts, for as long as the benchmark runs.
struct BenchData {
    // Must be read before the constructor body changes the root: it locates the real fonts and is
    // what the destructor restores.
    std::filesystem::path previous = Resources::Root();
    // The process id keeps runs at the same time out of each other's folder.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("flasko-bench-" + std::to_string(::getpid()));
    BenchData() {
        // A folder left by an earlier process with the same id would make creating the symlink
        // throw.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "sprites");
        std::ofstream(root / "sprites/bench_tube.svg") << kTubeSvg;
        std::filesystem::create_directory_symlink(previous / "fonts", root / "fonts");
        Resources::SetRoot(root);
    }
    ~BenchData() {
        Resources::SetRoot(previous);
        // remove_all deletes the fonts symlink itself and does not follow it, so the real fonts
        // stay.
        std::filesystem::remove_all(root);
    }
};

std::unique_ptr<RenderDevice> Offscreen() {
    RenderDeviceOptions options;
    options.headless = true;
    return CreateSdlRenderDevice(options);
}

void BM_EmptyFrame(benchmark::State& state) {
    auto device = Offscreen();
    for (auto _ : state) {
        device->BeginFrame(Color::FromHex(0x1B2A49));
        device->EndFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// range(0) quads, turned when range(1) is set (the software renderer copies upright ones fast).
void BM_TexturedQuads(benchmark::State& state) {
    BenchData data;
    auto device = Offscreen();
    const int count = static_cast<int>(state.range(0));
    // Zero spin makes every angle 0 whatever the turn and index, so both variants run the same
    // code.
    const float spin = state.range(1) ? 0.1f : 0.0f;
    const Texture* tube = device->Sprite("bench_tube", 95, 214);
    if (!tube) {
        state.SkipWithError("no sprite");
        return;
    }
    std::array<Vertex, 4> v{};
    const std::array<int, 6> idx{0, 1, 2, 0, 2, 3};
    // Half of 95 x 214 on each side of the origin, so the rotation turns a quad about its own
    // centre.
    const std::array<Vec2, 4> corners{Vec2{-47.5f, -107}, Vec2{47.5f, -107}, Vec2{47.5f, 107},
                                      Vec2{-47.5f, 107}};
    const std::array<Vec2, 4> uv{Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};
    float turn = 0;
    for (auto _ : state) {
        device->BeginFrame(Color::FromHex(0x1B2A49));
        for (int i = 0; i < count; ++i) {
            // Scatters the quads the same way on each run: i = 10 gives x = 60 + 970 % 960 = 70
            // and y = 120 + 610 = 730. Centres stay within 60..1019 and 120..1799, so upright
            // quads lie wholly inside the canvas.
            const Vec2 centre{60 + static_cast<float>((i * 97) % 960),
                              120 + static_cast<float>((i * 61) % 1680)};
            const Affine2 m =
                Affine2::Translation(centre) * Affine2::Rotation(spin * (turn + static_cast<float>(i)));
            for (size_t k = 0; k < 4; ++k)
                v[k] = {m.Apply(corners[k]), Color(1, 1, 1, 0.9f), uv[k]};
            device->DrawGeometry(tube, v, idx);
        }
        device->EndFrame();
        // With a spin of 0.1 this adds 0.01 radians per frame.
        turn += 0.1f;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TexturedQuads)
    ->ArgNames({"quads", "turned"})
    ->Args({300, 0})
    ->Args({100, 1})
    ->Args({300, 1})
    ->Unit(benchmark::kMillisecond);

// Looking up cached texts, as a scene of labels does every frame.
void BM_CachedTextLookups(benchmark::State& state) {
    BenchData data;
    auto device = Offscreen();
    std::array<TextRequest, 50> texts;
    // Requests each text once before timing, so the loop measures repeats. The factor 37 makes 50
    // different strings, "Level 0" to "Level 1813".
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i].text = "Level " + std::to_string(i * 37);
        texts[i].pixelSize = 40;
        device->Text(texts[i]);
    }
    for (auto _ : state) {
        for (const TextRequest& r : texts)
            benchmark::DoNotOptimize(device->Text(r));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_CachedTextLookups);

}  // namespace

BENCHMARK_MAIN();
