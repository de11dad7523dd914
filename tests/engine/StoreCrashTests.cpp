// A writer process killed with SIGKILL at arbitrary moments must leave every store openable,
// holding a value it had committed, never a half-written one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/PreferenceStore.h"
#include "support/ProfileFixture.h"
#include "engine/ProtectedStore.h"
#include "engine/SaveFile.h"

using namespace flasko;

namespace {

class StoreCrashTest : public flasko::testing::ProfileFixture {};

// Spans several database pages, so a torn write would show.
std::string Payload(int64_t i) {
    // The round number decides the text, its length and its letter, so a mix of two rounds matches
    // neither. Round 27 gives "27:" followed by 12000 times 'b', as 27 % 7 is 6 and 27 % 26 is 1.
    return std::to_string(i) + ":" + std::string(6000 + (i % 7) * 1000, 'a' + i % 26);
}
std::vector<int> List(int64_t i) {
    // The length changes from round to round as well as the value: round 49 gives 50 elements,
    // round 50 gives one.
    return std::vector<int>(static_cast<size_t>(i % 50 + 1), static_cast<int>(i));
}

// The child: writes round after round and reports each finished round on the pipe.
[[noreturn]] void Writer(const std::filesystem::path& folder, int ackFd) {
    // An exception must not travel back into the test body, where the child would carry on as a
    // second test runner. _exit also skips the exit handlers inherited from the parent.
    try {
        PreferenceStore prefs(folder / PreferenceStore::FileName);
        SaveFile save(folder / SaveFile::FileName);
        ProtectedStore secrets(folder);
        // Numbering goes on from the stored counter, so a later writer continues after the round
        // its predecessor was killed in.
        for (int64_t i = prefs.GetInt("Counter") + 1;; ++i) {
            prefs.SetInt("Counter", static_cast<int>(i));
            prefs.SetString("Payload", Payload(i));
            save.SetIntList("List", List(i));
            save.SetLong("Long", i);
            secrets.Set("AccountToken", Secret(Payload(i).substr(0, 64)));
            // A flush every 17 rounds lets some kills land in or near one.
            if (i % 17 == 0) {
                prefs.Flush();
                save.Flush();
            }
            // The round is reported after its last write, so a number on the pipe means that all
            // five values were set.
            if (::write(ackFd, &i, sizeof i) != sizeof i) ::_exit(3);
        }
    } catch (...) {
        ::_exit(2);
    }
}

}  // namespace

TEST_F(StoreCrashTest, KilledWriterLeavesTheLastCommittedValues) {
    // The seeds share one folder, so each writer opens what the previous kill left behind.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // Between 1 and 120 rounds. At least one must finish: the previous kill may have left the
        // counter a round ahead of the other values, and a full round brings them level again
        // before the checks.
        const int64_t roundsBeforeKill = 1 + static_cast<int64_t>(rng() % 120);
        const auto extraMicros = std::chrono::microseconds(rng() % 3000);

        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Writer(folder, fds[1]);
        }
        ::close(fds[1]);

        int64_t acked = 0;
        int64_t first = 0;
        int64_t seen = 0;
        while (seen < roundsBeforeKill) {
            int64_t i = 0;
            // The parent has closed its own write end, so a writer that exits early makes this
            // read return 0 instead of blocking forever.
            ASSERT_EQ(::read(fds[0], &i, sizeof i), static_cast<ssize_t>(sizeof i))
                << "the writer died by itself";
            if (first == 0) first = i;
            acked = i;
            ++seen;
        }
        // Some moment inside the next writes.
        std::this_thread::sleep_for(extraMicros);
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting until the child is gone means its file locks are released before the stores are
        // opened below. A writer that ended through _exit fails the signal check.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        // Rounds finished between the last read and the kill are still in the pipe. If 40 were
        // awaited and three more got through, acked moves on by three; the loop stops at end of
        // file.
        for (int64_t i = 0; ::read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i);)
            acked = i;
        ::close(fds[0]);

        // Every value is from the last acknowledged round or the one in flight, and whole.
        PreferenceStore prefs(folder / PreferenceStore::FileName);
        SaveFile save(folder / SaveFile::FileName);
        ProtectedStore secrets(folder);
        const int64_t counter = prefs.GetInt("Counter");
        // Each value is checked on its own, since a kill can fall between two writes. Killed just
        // after setting the counter to 44, the writer leaves counter 44 beside payload 43, and
        // both pass.
        EXPECT_TRUE(counter == acked || counter == acked + 1) << counter << " after " << acked;
        const std::string payload = prefs.GetString("Payload");
        EXPECT_TRUE(payload == Payload(acked) || payload == Payload(acked + 1)) << payload.substr(0, 12);
        const int64_t saved = save.GetLong("Long");
        EXPECT_TRUE(saved == acked || saved == acked + 1) << saved;
        const auto list = save.GetIntList("List");
        EXPECT_TRUE(list == List(acked) || list == List(acked + 1));
        const std::string secret = secrets.Get("AccountToken").Reveal();
        EXPECT_TRUE(secret == Payload(acked).substr(0, 64) || secret == Payload(acked + 1).substr(0, 64));
        EXPECT_GT(first, 0);
    }
    // Checked once after the twelve kills: a store taken for damaged on any reopening would have
    // left its set-aside file here.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().string().find("unreadable"), std::string::npos)
            << "a killed writer must not leave a store that reads as damaged: " << entry.path();
    }
}
