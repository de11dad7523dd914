// Packaged levels: reading them the way the game does, and the hint solver on the boards that make
// it work hardest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/AutoSolveAI.h"
#include "core/LevelManager.h"
#include "engine/Log.h"

#include "CountingAllocator.h"

using namespace flasko;

namespace {

struct PackagedBoards {
    std::vector<Board> boards;
    std::vector<int> hardest;  // level numbers, most expansions first
    std::vector<int> expansions;
};

// The hardest boards are those on which SolveList(board, 0, 500) makes the most expansions,
// restarts included: expansions are the solver's unit of work, and unlike time they do not vary
// from run to run or machine to machine.
const PackagedBoards& Boards() {
    static const PackagedBoards data = [] {
        Log::SetEnabled(false);
        LevelManager::Instance().Init();
        PackagedBoards d;
        for (int n = 0; n < LevelManager::Instance().TotalLevelCount(); ++n) {
            d.boards.push_back(LevelManager::Instance().GetLevelData(n)->LevelContain);
            AutoSolveAI::SolveList(d.boards.back(), 0, 500);
            d.expansions.push_back(AutoSolveAI::LastExpansionCount());
            d.hardest.push_back(n);
        }
        std::stable_sort(d.hardest.begin(), d.hardest.end(),
                         [&d](int a, int b) { return d.expansions[a] > d.expansions[b]; });
        d.hardest.resize(std::min<size_t>(d.hardest.size(), 8));
        return d;
    }();
    return data;
}

void BM_ReadAllPackagedLevels(benchmark::State& state) {
    Log::SetEnabled(false);
    LevelManager::Instance().Init();
    const int count = LevelManager::Instance().TotalLevelCount();
    for (auto _ : state) {
        int tubes = 0;
        for (int n = 0; n < count; ++n)
            tubes += static_cast<int>(LevelManager::Instance().GetLevelData(n)->LevelContain.size());
        benchmark::DoNotOptimize(tubes);
    }
    state.counters["levels"] = count;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadAllPackagedLevels)->Unit(benchmark::kMillisecond);

void BM_SolveHardestPackaged(benchmark::State& state) {
    const PackagedBoards& d = Boards();
    const int level = d.hardest[static_cast<size_t>(state.range(0))];
    const Board& board = d.boards[static_cast<size_t>(level)];
    AutoSolveAI::SolveList(board, 0, 500);  // warm the search's storage, as a second hint would find it
    size_t moves = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        const auto result = AutoSolveAI::SolveList(board, 0, 500);
        allocations = g_allocations.load(std::memory_order_relaxed) - before;
        moves = result ? result->size() : 0;
        benchmark::DoNotOptimize(result);
    }
    state.counters["level"] = level;
    state.counters["expansions"] = d.expansions[static_cast<size_t>(level)];
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_SolveHardestPackaged)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_SolveAllPackaged(benchmark::State& state) {
    const PackagedBoards& d = Boards();
    for (auto _ : state) {
        for (const Board& b : d.boards)
            benchmark::DoNotOptimize(AutoSolveAI::SolveList(b, 0, 500));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.boards.size()));
}
BENCHMARK(BM_SolveAllPackaged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
