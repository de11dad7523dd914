// One draw of a turned tube glass (img_tube_1 at 145 x 406, as a 14-tube board shows it) by the
// software bilinear filter into a 1080 x 1920 frame, whole and unclipped, at a few angles, by each
// version of the filter's inner loop this processor runs (the second argument: 0 plain, 1 SSE2,
// 2 AVX2, 3 AVX-512; the game takes the last one that runs). The pour frame draws the tilted tube
// this way, so its time is a large part of that frame's.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>

#include "engine/SdlSurfaces.h"
#include "engine/SoftwareQuad.h"
#include "engine/SpriteRasters.h"

using namespace flasko;

namespace {

constexpr int kSpriteWidth = 145, kSpriteHeight = 406;

void BM_TurnedTubeGlass(benchmark::State& state) {
    const auto path = static_cast<software_quad::Path>(state.range(1));
    const software_quad::Path before = software_quad::InUse();
    if (!software_quad::Use(path)) {
        state.SkipWithError("this processor does not run that inner loop");
        return;
    }
    SpriteRasters rasters;
    SurfacePtr texture = rasters.Rasterise("img_tube_1", kSpriteWidth, kSpriteHeight);
    SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!texture || !frame) {
        state.SkipWithError("no img_tube_1 raster (is the data folder built?)");
        return;
    }
    PremultiplyPixels(texture.get());
    const SDL_Rect visible = VisibleTexels(texture.get());  // as the game's textures keep it
    SDL_FillRect(frame.get(), nullptr, 0xFF3A6FA0);

    const float radians = static_cast<float>(state.range(0)) * 3.14159265f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const Vec2 across{c * kSpriteWidth, s * kSpriteWidth}, down{-s * kSpriteHeight, c * kSpriteHeight};
    const Vec2 origin{540.3f - (across.x + down.x) / 2, 960.6f - (across.y + down.y) / 2};
    const SDL_Rect clip{0, 0, frame->w, frame->h};
    for (auto _ : state) {
        DrawTexturedParallelogram(frame.get(), clip, texture.get(), origin, across, down, Color::White(),
                                  &visible);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSpriteWidth * kSpriteHeight);  // sprite pixels
    software_quad::Use(before);
}

}  // namespace

BENCHMARK(BM_TurnedTubeGlass)
    ->ArgsProduct({{7, 30, 60, 90}, {0, 1, 2, 3}})
    ->ArgNames({"degrees", "path"})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
