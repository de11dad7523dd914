// A download killed (SIGKILL) at random moments: the next start sees the profile either as it was
// or fully replaced by the cloud copy, never a mix. The download runs in a child process (this
// test binary again, running only DownloadKillChild) on a profile of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "account/SyncDataManager.h"
#include "account/UserInfoManager.h"
#include "engine/PreferenceStore.h"
#include "engine/ProfileFolder.h"
#include "profile/ExtraTubeManager.h"
#include "profile/GameConfig.h"
#include "profile/SqliteManager.h"
#include "profile/StatusManager.h"
#include "support/ProfileFixture.h"

// Lets a child process apply Cloud() to a profile written by WriteLocalProfile, kills it after a
// random wait, reopens the folder and compares Read() with two reference snapshots. A first child
// that runs to its end supplies the second snapshot and the time span for the kills. The stores
// are process-wide, so a folder is opened with OpenProfile and closed again before a child works
// on it. The child reports over a pipe, and its "start" line marks where the wait begins.
extern char** environ;

namespace flasko {
namespace {

// Carries the profile folder to the child. In an ordinary run it is not set, and the child's test
// skips itself.
constexpr const char* kChildProfile = "FLASKO_DOWNLOAD_KILL_PROFILE";

// The cloud copy: another player's profile in every value the download touches.
SyncDataInfo Cloud() {
    SyncDataInfo c = SyncDataManager::GetSyncDataInfoDefault();
    c.SyncDataLevelData = {40, 38, std::vector<int>(40, 0)};
    // One used tube among 40 levels, so that rows built from this history can be told from rows
    // filled with a single value.
    c.SyncDataLevelData.AddTubeHistory[7] = 1;
    c.SyncSpecialDataLevel = {6, 5, {1, 0, 1, 0, 1, 0}};
    c.SyncDataItemData.CoinCnt = 4321;
    c.SyncDataTheme.SyncDataTube.GotTubeHistory.assign(15, true);
    c.SyncDataTheme.SyncDataBgTheme = {5, std::vector<bool>(24, true)};
    c.SyncDataTheme.SyncDataPlug = {4, std::vector<bool>(13, true)};
    c.SyncLastLevelData = {35, 38, 0};
    return c;
}

// The device's own profile before the download.
void WriteLocalProfile() {
    // The values differ from those in Cloud(): level 12 against 40, 90 coins against 4321. A
    // profile with only some of them replaced therefore equals neither snapshot.
    StatusManager::SetHighestLevelIndex(12);
    StatusManager::SetNowLevelIndex(12);
    StatusManager::SetHighestSpecialLevelIndex(2);
    StatusManager::SetNowSpecialLevelIndex(2);
    StatusManager::SetCoin(90);
    StatusManager::SetUnlockTubeList({true, false});
    StatusManager::SetCurrentBgIndex(1);
    StatusManager::SetUnlockBgList({true, true, false});
    StatusManager::SetCurrentPlugIndex(1);
    StatusManager::SetUnlockPlugList({true, true});
    StatusManager::SetLastSpeicalLevelRewardIndex(11);
    StatusManager::SetLastLevel(12);
    StatusManager::SetCompletePanelShowCount(14);
    StatusManager::SetUserInfoData(R"({"max_lv":12})");
    StatusManager::SetPlayerPrefsString(StatusManager::GameProcDataKey, R"({"saved":"game"})");
    std::vector<LevelDataInfo> rows;
    // Twelve rows for levels 0 to 11, with the extra tube used in 0, 3, 6 and 9.
    for (int i = 0; i < 12; ++i)
        rows.push_back({i, i % 3 == 0});
    SqliteManager::Instance().ReplaceDataAll(rows);
    SqliteManager::Instance().ReplaceDataAll(std::vector<SpecialLevelDataInfo>{{0, true}, {1, false}});
}

// Everything the download writes, as the next start reads it.
struct Profile {
    // Holds the single numbers in the order Read() lists them, coins and theme choices included.
    // The first is the highest level index, which the test checks by position.
    std::vector<int> levels;
    std::vector<std::vector<bool>> lists;
    std::vector<std::pair<int, bool>> rows, specialRows;
    std::string userInfo, savedGame;
    // Compares all members, so one differing value is enough to make two profiles unequal.
    bool operator==(const Profile&) const = default;
};

Profile Read() {
    Profile p;
    p.levels = {StatusManager::HighestLevelIndex(),
                StatusManager::NowLevelIndex(),
                StatusManager::HighestSpecialLevelIndex(),
                StatusManager::NowSpecialLevelIndex(),
                StatusManager::Coin(),
                StatusManager::CurrentBgIndex(),
                StatusManager::CurrentPlugIndex(),
                StatusManager::LastSpeicalLevelRewardIndex(),
                StatusManager::LastLevel(),
                static_cast<int>(StatusManager::LastLevelType()),
                StatusManager::CompletePanelShowCount()};
    p.lists = {StatusManager::UnlockTubeList(), StatusManager::UnlockBgList(),
               StatusManager::UnlockPlugList()};
    for (const auto& r : SqliteManager::Instance().GetAllLevelDataInfo())
        p.rows.emplace_back(r.Id, r.ExtraTubeUsed);
    for (const auto& r : SqliteManager::Instance().GetAllSepcialLevelDataInfo())
        p.specialRows.emplace_back(r.Id, r.ExtraTubeUsed);
    p.userInfo = StatusManager::UserInfoData();
    // Taken as raw text: the saved game written above is only a marker and need not be a game that
    // can be loaded.
    p.savedGame = StatusManager::GetPlayerPrefsString(StatusManager::GameProcDataKey);
    return p;
}

// Opens (or reopens) the stores of `folder` the way the boot does.
void OpenProfile(const std::filesystem::path& folder) {
    // Both stores are closed before the folder changes, and the override is set before anything is
    // initialised, so that nothing goes on using the previous profile.
    testing::CloseDefaultStores();
    SqliteManager::Instance().SQLClose();
    ProfileFolder::SetOverride(folder);
    GameConfig::Init();
    SqliteManager::Instance().Init();
    ExtraTubeManager::Instance().Init();
    // Drops the instance that belonged to the profile opened before.
    UserInfoManager::DestroyInstance();
}

void CloseProfile() {
    testing::CloseDefaultStores();
    SqliteManager::Instance().SQLClose();
}

// The child: applies the cloud copy to the profile it is given, saying "start" first.
TEST(DownloadKillChild, Apply) {
    const char* profile = std::getenv(kChildProfile);
    if (!profile) GTEST_SKIP() << "runs only as the killed child";
    OpenProfile(profile);
    std::fputs("start\n", stdout);
    // Output to a pipe is buffered in blocks. Without the flush, the parent would not see "start"
    // until the download was over.
    std::fflush(stdout);
    SyncDataManager::SetLoaclData(Cloud());
    std::fputs("done\n", stdout);
    // Flushed by hand because _exit ends the process without writing out stdio buffers or running
    // destructors.
    std::fflush(stdout);
    ::_exit(0);
}

class DownloadKillTest : public testing::ProfileFixture {
protected:
    void TearDown() override {
        CloseProfile();
        ProfileFixture::TearDown();
    }

    // Starts the child on `profile`; its stdout in `out`.
    static pid_t StartChild(const std::filesystem::path& profile, int& out) {
        int fds[2];
        if (::pipe(fds) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> env;
        // The child gets the whole environment of this process plus the one variable that makes
        // its test run.
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        env.push_back(std::string(kChildProfile) + "=" + profile.string());
        std::vector<char*> envp;
        // The pointers are taken only once the list is complete, since a later push_back could
        // move the strings.
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        // The path of the running test binary, whatever name or directory it was started with.
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=DownloadKillChild.Apply";
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
        // The parent's write end is closed next. While it stayed open, read() would never report
        // the end of the output after the child's death, and ReadUntil would hang.
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // posix_spawn returns its error instead of setting errno. On failure both pipe ends are
        // closed and `out` is left alone; on success the caller owns `out` and closes it.
        if (rc != 0) {
            ::close(fds[0]);
            return -1;
        }
        out = fds[0];
        return pid;
    }
    // Reads the child's output up to the line `word` (false at its end without it).
    static bool ReadUntil(int fd, const std::string& word, std::string& seen) {
        char c;
        // Searches all the text so far, because the test framework's own lines come before the
        // word.
        while (seen.find(word + "\n") == std::string::npos) {
            // Read byte by byte, so the call returns as soon as the line is there. A result of 0
            // means the child has ended.
            if (::read(fd, &c, 1) != 1) return false;
            seen.push_back(c);
        }
        return true;
    }

    // A fresh folder with the local profile; its stores closed again.
    std::filesystem::path LocalProfile(const std::string& name) {
        // The stores are closed before returning, so the child does not share the database with
        // this process.
        const std::filesystem::path p = folder / name;
        std::filesystem::create_directories(p);
        OpenProfile(p);
        WriteLocalProfile();
        CloseProfile();
        return p;
    }
};

TEST_F(DownloadKillTest, AKilledDownloadLeavesTheProfileAsItWasOrFullyReplaced) {
    // What each outcome looks like, and how long an unhindered download takes in the child.
    const std::filesystem::path reference = LocalProfile("reference");
    OpenProfile(reference);
    const Profile before = Read();
    CloseProfile();
    int out = -1;
    const pid_t timing = StartChild(reference, out);
    ASSERT_GT(timing, 0);
    std::string seen;
    ASSERT_TRUE(ReadUntil(out, "start", seen));
    // Measured from the child's "start", the same point from which the kills are timed, so process
    // start-up is not counted.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(ReadUntil(out, "done", seen));
    const auto took = std::chrono::steady_clock::now() - started;
    ::close(out);
    int status = 0;
    ::waitpid(timing, &status, 0);
    OpenProfile(reference);
    const Profile after = Read();
    EXPECT_FALSE(SyncDataManager::FinishInterruptedDownload()) << "a finished download leaves no journal";
    CloseProfile();
    // Were the two snapshots equal, every kill below would pass without showing anything.
    ASSERT_NE(before, after);
    EXPECT_EQ(after.levels[0], 40);
    EXPECT_EQ(after.rows.size(), 40u) << "rows for the higher of the two profiles";

    // The fixed seed repeats the random numbers, but the delays still depend on the time measured
    // in this run.
    std::mt19937 rng(20240611);
    // A fifth longer than the measured download, so that some kills may also come after its end.
    // For 1000 us the span is 1201 and the delays run from 0 to 1200. The added 1 keeps the modulo
    // from dividing by zero.
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(took).count() * 6 / 5 + 1;
    int asItWas = 0, replaced = 0, finishedAtStart = 0;
    constexpr int kKills = 30;
    for (int kill = 0; kill < kKills; ++kill) {
        const auto after_us = static_cast<long>(rng() % static_cast<unsigned>(span));
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(after_us) + " us");
        const std::filesystem::path profile = LocalProfile("kill" + std::to_string(kill));
        const pid_t child = StartChild(profile, out);
        ASSERT_GT(child, 0);
        // The "start" of the previous child would otherwise end the next wait before this child
        // has begun.
        seen.clear();
        ASSERT_TRUE(ReadUntil(out, "start", seen));
        // After the kill, waitpid returns only when the child is gone, so nothing else holds the
        // profile when it is reopened. A child that has already finished keeps its process id
        // until then.
        std::this_thread::sleep_for(std::chrono::microseconds(after_us));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ::close(out);

        // The next start: the boot finishes what was journalled before anything reads the profile.
        OpenProfile(profile);
        // Must come before Read(): a kill in the middle of the writing leaves a mix on disk until
        // the journal has been worked through.
        if (SyncDataManager::FinishInterruptedDownload()) ++finishedAtStart;
        const Profile now = Read();
        EXPECT_TRUE(now == before || now == after) << "a half-replaced profile";
        // The comparisons add 0 or 1. As the snapshots differ, a kill raises at most one of the
        // two counts.
        asItWas += now == before;
        replaced += now == after;
        // Holds for every outcome, whether the child cleared the journal, this start did, or none
        // was ever written.
        EXPECT_FALSE(PreferenceStore::Default().HasKey(SyncDataManager::PendingDownloadKey));
        CloseProfile();
    }
    std::printf("%d kills: %d as it was, %d replaced (%d finished at the next start), download %ld us\n",
                kKills, asItWas, replaced, finishedAtStart,
                static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
    EXPECT_GT(finishedAtStart, 0) << "no kill landed inside a download";
}

}  // namespace
}  // namespace flasko
