// Packaged levels: reading them the way the game does, and the hint solver on the boards that make
// it work hardest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include <openssl/evp.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "core/AutoSolveAI.h"
#include "core/LevelManager.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Resources.h"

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

// The floor: a plain loop of the same three steps with the libraries' own calls and nothing of
// the game's (read the file whole, OpenSSL's Base64 and AES with one context, the JSON library's
// parser into its own tree). Returns the tubes it found.
size_t PlainReadDecipherParse(int count, EVP_CIPHER_CTX* ctx, std::vector<unsigned char>& bytes,
                              std::vector<unsigned char>& plain) {
    static const std::string key(Util::DefaultCipherKey);
    char name[64];
    size_t tubes = 0;
    for (int n = 0; n < count; ++n) {
        std::snprintf(name, sizeof name, "/Level/Level_%05d.txt", n);
        std::FILE* f = std::fopen((Resources::Root().string() + name).c_str(), "rb");
        if (!f) continue;
        std::string text;
        char chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            text.append(chunk, got);
        std::fclose(f);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        int len = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
        if (len < 0) continue;
        len -= text.size() >= 1 && text.back() == '='
                   ? (text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1)
                   : 0;
        int out1 = 0, out2 = 0;
        EVP_DecryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()), nullptr);
        EVP_DecryptUpdate(ctx, plain.data(), &out1, bytes.data(), len);
        EVP_DecryptFinal_ex(ctx, plain.data() + out1, &out2);
        const auto json = nlohmann::json::parse(plain.data(), plain.data() + out1 + out2);
        tubes += json["LevelContain"].size();
    }
    return tubes;
}

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// All packaged levels read the way the game does, against the floor measured in turns with it in
// the same run: "levels_ms" is the game's time for all of them (goal: at most 20), "x_plain_loop"
// its ratio to the floor's "floor_ms".
void BM_ReadAllPackagedLevels(benchmark::State& state) {
    Log::SetEnabled(false);
    LevelManager::Instance().Init();
    const int count = LevelManager::Instance().TotalLevelCount();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> bytes(1 << 16), plain(1 << 16);
    double gameSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        const double start = ProcessSeconds();
        int tubes = 0;
        for (int n = 0; n < count; ++n)
            tubes += static_cast<int>(LevelManager::Instance().GetLevelData(n)->LevelContain.size());
        gameSeconds += ProcessSeconds() - start;
        benchmark::DoNotOptimize(tubes);
        state.PauseTiming();
        const double floorStart = ProcessSeconds();
        benchmark::DoNotOptimize(PlainReadDecipherParse(count, ctx, bytes, plain));
        floorSeconds += ProcessSeconds() - floorStart;
        state.ResumeTiming();
    }
    EVP_CIPHER_CTX_free(ctx);
    const double runs = static_cast<double>(state.iterations());
    state.counters["levels"] = count;
    state.counters["levels_ms"] = gameSeconds / runs * 1e3;
    state.counters["floor_ms"] = floorSeconds / runs * 1e3;
    state.counters["x_plain_loop"] = floorSeconds > 0 ? gameSeconds / floorSeconds : 0;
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
