// Per-frame cost of the tween manager and the scheduler in steady state, and proof that a frame
// allocates nothing ("allocs_per_frame" must read 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/Scheduler.h"
#include "engine/TweenManager.h"

#include "CountingAllocator.h"

namespace {

using namespace flasko;

// Each benchmark builds its whole population once, outside the timing, and hands Measure a lambda
// that advances one frame. Endless loops, waits that outlast the run and a repeating routine keep
// that population constant, so every measured frame faces the same load.
constexpr float kFrame = 1.0f / 60;

// Runs `frames` of warm-up, then measures frames and the allocations made while measuring.
template <class Frame>
void Measure(benchmark::State& state, Frame frame) {
    // 120 frames are 2 s of simulated time. The longest stroke in the first benchmark is 0.5 +
    // 0.999 = 1.499 s, so each of those tweens has turned round once before anything is counted.
    for (int i = 0; i < 120; ++i)
        frame();
    MeasureFrames(state, frame);
}

void BM_Update1000Tweens(benchmark::State& state) {
    TweenManager tm;
    std::vector<float> values(1000, 0.0f);
    for (size_t i = 0; i < values.size(); ++i) {
        // The lambdas keep this raw pointer, so the vector must not be resized while the manager
        // is updated.
        float* v = &values[i];
        // Durations run from 0.5 s to 1.499 s in steps of 1 ms, which spreads the loop ends over
        // many frames.
        tm.To<float>([v] { return *v; }, [v](float n) { *v = n; }, 1, 0.5f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutQuad)
            .OnUpdate([] {});
    }
    Measure(state, [&] { tm.Update(kFrame, kFrame); });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Update1000Tweens);

void BM_Update1000TweensIn100Sequences(benchmark::State& state) {
    TweenManager tm;
    std::vector<Vec2> values(1000);
    for (int s = 0; s < 100; ++s) {
        Sequence seq = tm.NewSequence();
        for (int i = 0; i < 10; ++i) {
            Vec2* v = &values[static_cast<size_t>(s * 10 + i)];
            Tween t = tm.To<Vec2>([v] { return *v; }, [v](Vec2 n) { *v = n; }, {100, 50}, 0.3f);
            // Ten tweens make five pairs, an appended tween and one joined to it.
            if (i % 2 == 0) {
                seq.Append(t);
            } else {
                seq.Join(t);
            }
        }
        seq.AppendCallback([] {}).SetLoops(-1, LoopType::Restart);
    }
    Measure(state, [&] { tm.Update(kFrame, kFrame); });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Update1000TweensIn100Sequences);

void BM_Scheduler1000WaitingRoutines(benchmark::State& state) {
    Scheduler scheduler;
    bool open = true;
    for (int i = 0; i < 1000; ++i) {
        // The remainders give 334 routines polling a predicate that stays false, 333 in a wait far
        // longer than the run, and 333 that wake again each frame.
        switch (i % 3) {
            case 0:
                scheduler.Start(Routine().WaitUntil([&open] { return !open; }));
                break;
            case 1:
                scheduler.Start(Routine().WaitSeconds(1e6f));
                break;
            default:
                scheduler.Start(Routine().Repeat([] { return Wait::Frames(1); }));
                break;
        }
    }
    Measure(state, [&] {
        scheduler.Update(kFrame, kFrame);
        scheduler.EndOfFrame();
    });
}
BENCHMARK(BM_Scheduler1000WaitingRoutines);

}  // namespace

BENCHMARK_MAIN();
