// Cost of the profile stores as the game uses them: reads on every get, a commit per set,
// and the saved game written and flushed when a tube completes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/PreferenceStore.h"
#include "engine/ProfileFolder.h"
#include "engine/ProtectedStore.h"
#include "engine/SaveFile.h"
#include "profile/StatusManager.h"

using namespace flasko;

namespace {

struct BenchProfile {
    std::filesystem::path folder;
    // The random suffix gives each run its own folder, and the override is set here, so a
    // BenchProfile must exist before the first StatusManager call.
    BenchProfile() {
        folder = std::filesystem::temp_directory_path() /
                 ("flasko-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        ProfileFolder::SetOverride(folder);
    }
    // The default stores are closed before their folder is deleted, so the next benchmark does not
    // carry on with stores opened on this one.
    ~BenchProfile() {
        PreferenceStore::CloseDefault();
        SaveFile::CloseDefault();
        ProtectedStore::CloseDefault();
        std::filesystem::remove_all(folder);
    }
};

void BM_FlagGet(benchmark::State& state) {
    BenchProfile profile;
    StatusManager::SetSoundOn(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(StatusManager::SoundOn());
}
BENCHMARK(BM_FlagGet);

// The store alone, without finding the profile folder.
void BM_PreferenceGetInt(benchmark::State& state) {
    BenchProfile profile;
    // Declared after the profile, so it is destroyed first, before the folder holding its database
    // is removed.
    PreferenceStore prefs(profile.folder / "Direct.db");
    prefs.SetInt("SoundOn", 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(prefs.GetInt("SoundOn"));
}
BENCHMARK(BM_PreferenceGetInt);

void BM_IntSet(benchmark::State& state) {
    BenchProfile profile;
    // Rises before each call (1, 2, 3...), so no set repeats the value stored before it.
    int coin = 0;
    for (auto _ : state)
        StatusManager::SetCoin(++coin);
}
BENCHMARK(BM_IntSet);

void BM_DateGet(benchmark::State& state) {
    BenchProfile profile;
    StatusManager::SetGetFirstVictory({2024, 5, 1, 8, 0, 0, 0});
    for (auto _ : state)
        benchmark::DoNotOptimize(StatusManager::GetFirstVictory());
}
BENCHMARK(BM_DateGet);

void BM_CredentialGet(benchmark::State& state) {
    BenchProfile profile;
    StatusManager::SetAccountToken(Secret(std::string(64, 't')));
    for (auto _ : state)
        benchmark::DoNotOptimize(StatusManager::AccountToken().Empty());
}
BENCHMARK(BM_CredentialGet);

// A mid-sized board with a few dozen moves, saved and flushed.
void BM_SaveGameProcData(benchmark::State& state) {
    BenchProfile profile;
    GameProcData game;
    game.LevelIndex = 120;
    game.LevelType = 0;
    for (int t = 0; t < 14; ++t)
        game.BaseLevelList.push_back({t % 12 + 1, (t + 3) % 12 + 1, (t + 5) % 12 + 1, 0});
    for (int m = 0; m < 40; ++m) {
        UndoState u;
        // The modulo keeps both indices within the 14 tubes and always different: m = 13 goes from
        // 13 to 0.
        u.fromTubeIndex = m % 14;
        u.toTubeIndex = (m + 1) % 14;
        u.fromContain = {1, 2, 3};
        u.toContain = {4, 5};
        game.History.push_back(u);
    }
    // The game is built once outside the loop, so only the saving is timed.
    for (auto _ : state)
        StatusManager::SaveGameProcData(game);
}
BENCHMARK(BM_SaveGameProcData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
