/*
 * Steps a Scheduler by hand and checks when delayed calls and Routine steps run, in which order,
 * and how they are stopped. Callbacks made by Note append to trace, so a test compares the whole
 * history at once. Update advances both clocks and the frame count and resumes what is due;
 * EndOfFrame then resumes the routines waiting for it. No real time passes, so the results depend
 * only on the steps given.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FrameDriver.h"
#include "engine/Scheduler.h"
#include "engine/TweenManager.h"

using namespace flasko;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    Scheduler scheduler;
    std::vector<std::string> trace;

    // Takes the text by value because the callback runs later, when the caller's string may be
    // gone. It also holds the fixture's address to reach trace.
    std::function<void()> Note(std::string what) {
        return [this, what] { trace.push_back(what); };
    }
    // One frame of the app loop: update, (draw), end of frame.
    void Frame(float scaledDt, float unscaledDt) {
        scheduler.Update(scaledDt, unscaledDt);
        scheduler.EndOfFrame();
    }
    // Runs game time and real time at the same speed, for tests where the difference does not
    // matter.
    void Frame(float dt = 1.0f / 60) { Frame(dt, dt); }
};

}  // namespace

TEST_F(SchedulerTest, DelaysRunOnGameOrRealTime) {
    struct Case {
        const char* name;
        bool unscaled;
        float timeScale;
        int framesUntilRun;  // -1: never within the test
    };
    const Case cases[] = {
        {"game time", false, 1, 30},
        {"game time, half speed", false, 0.5f, 60},
        {"game time, stopped", false, 0, -1},
        {"real time, stopped game", true, 0, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scheduler for each case makes its frame count start at zero, so ranAt is the
        // number of updates the delay took.
        Scheduler local;
        int ranAt = -1;
        local.Delay(
            0.5f, [&] { ranAt = static_cast<int>(local.FrameCount()); }, nullptr, c.unscaled);
        // Real time always moves 1/60 s, game time that much times the scale. So 0.5 s takes 30
        // updates at full speed and 60 at half speed, and 90 updates leave room to see that a
        // stopped clock never gets there.
        for (int i = 0; i < 90; ++i)
            local.Update(c.timeScale / 60, 1.0f / 60);
        EXPECT_EQ(ranAt, c.framesUntilRun);
    }
}

TEST_F(SchedulerTest, AZeroDelayRunsInTheNextUpdateAndOneStartedInsideAnUpdateWaitsForTheNext) {
    // The inner delay is already due when it is added, but must not run in the update that is
    // under way. Otherwise a call that keeps restarting itself with no delay would never let the
    // update end.
    scheduler.Delay(0, [&] {
        trace.push_back("first");
        scheduler.Delay(0, Note("second"));
    });
    EXPECT_TRUE(trace.empty());
    scheduler.Update(0.1f, 0.1f);
    EXPECT_EQ(trace, std::vector<std::string>{"first"});
    scheduler.Update(0.1f, 0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
}

// A long-lived object may keep a handle after its scheduler is gone (a test or a reset drops the
// scheduler singleton): the handle is stale then, and never names a job of the next scheduler.
TEST_F(SchedulerTest, AHandleOutlivingItsSchedulerIsStale) {
    ScheduleHandle kept;
    {
        Scheduler old;
        kept = old.Delay(1, [] {});
        EXPECT_TRUE(kept.IsRunning());
    }
    EXPECT_FALSE(kept.IsRunning());
    kept.Stop();  // nothing to stop, nothing touched

    Scheduler next;
    bool ran = false;
    const ScheduleHandle fresh = next.Delay(0, [&] { ran = true; });
    // Both handles name the first job of their scheduler. A handle that compared nothing but a job
    // number would cancel the new job here.
    kept.Stop();
    EXPECT_FALSE(fresh == kept);
    next.Update(0.1f, 0.1f);
    EXPECT_TRUE(ran);
}

TEST_F(SchedulerTest, DueCallsRunInTheOrderTheyWereStarted) {
    scheduler.Delay(0.3f, Note("a"));
    scheduler.Delay(0.1f, Note("b"));
    scheduler.Delay(0.2f, Note("c"));
    scheduler.Update(0.15f, 0.15f);
    EXPECT_EQ(trace, std::vector<std::string>{"b"});
    scheduler.Update(1, 1);
    // By now a (0.3 s) and c (0.2 s) are both overdue. a runs first because it was started first,
    // even though c was due earlier.
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(SchedulerTest, StoppingByHandleOwnerOrScope) {
    int owner = 0;
    ScheduleHandle byHandle = scheduler.Delay(0.1f, Note("handle"));
    scheduler.Delay(0.1f, Note("owner"), &owner);
    scheduler.Start(Routine().WaitFrames(2).Then(Note("owner routine")), &owner);
    scheduler.Delay(0.1f, Note("kept"));
    {
        TimerScope scope(scheduler);
        scope.Delay(0.1f, Note("scope"));
        // The scope's destructor has to stop waiting routines as well as delays, so it is given
        // one of each.
        scope.Start(Routine().WaitEndOfFrame().Then(Note("scope routine")));
        EXPECT_EQ(scope.RunningCount(), 2);
    }  // the scope's owner is gone: nothing of it may run
    EXPECT_TRUE(byHandle.IsRunning());
    byHandle.Stop();
    EXPECT_FALSE(byHandle.IsRunning());
    // Counts the delay and the routine that were started with this owner. The three frames after
    // it are enough for any stopped job to show up in trace: the longest waits were 0.1 s and two
    // frames.
    EXPECT_EQ(scheduler.StopOwner(&owner), 2);
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    EXPECT_EQ(trace, std::vector<std::string>{"kept"});
    EXPECT_EQ(scheduler.RunningCount(), 0);
}

TEST_F(SchedulerTest, FrameWaits) {
    // Start runs the steps up to the first wait before it returns. Waits count from the frame in
    // which they are reached: one frame leads to frame 1, and three more from there to frame 4.
    scheduler.Start(Routine()
                        .Then(Note("now"))
                        .WaitFrames(1)
                        .Then([&] { trace.push_back("frame " + std::to_string(scheduler.FrameCount())); })
                        .WaitFrames(3)
                        .Then([&] { trace.push_back("frame " + std::to_string(scheduler.FrameCount())); }));
    EXPECT_EQ(trace, std::vector<std::string>{"now"});  // up to the first wait at once
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"now", "frame 1", "frame 4"}));
}

TEST_F(SchedulerTest, EndOfFrameWaitsResumeAfterTheFrameAndChainOverFrames) {
    // The row layout: frame 1 sets alignment, then spacing at the end of that frame and the next.
    std::vector<std::pair<std::string, uint64_t>> log;
    auto at = [&](const char* what) { return [&, what] { log.emplace_back(what, scheduler.FrameCount()); }; };
    scheduler.Update(1.0f / 60, 1.0f / 60);  // frame 1 is under way
    scheduler.Start(Routine()
                        .Then(at("alignment"))
                        .WaitEndOfFrame()
                        .Then(at("scale"))
                        .WaitEndOfFrame()
                        .Then(at("spacing")));
    EXPECT_EQ(log.size(), 1u);
    // The second end-of-frame wait is reached during this call and must hold until the next
    // frame's end; resuming it here would put both layout steps in one frame.
    scheduler.EndOfFrame();
    EXPECT_EQ(log.size(), 2u);  // the same frame, once it is drawn
    Frame();
    EXPECT_EQ(
        log, (std::vector<std::pair<std::string, uint64_t>>{{"alignment", 1}, {"scale", 1}, {"spacing", 2}}));
}

TEST_F(SchedulerTest, WaitUntilGoesOnAtOnceWhenAlreadyTrueAndChecksOncePerFrameOtherwise) {
    // The dialog chain after a win: no gift dialog open, so no frame is lost; the rate dialog is.
    bool rateOpen = true;
    int checks = 0;
    scheduler.Start(Routine()
                        .WaitUntil([] { return true; })
                        .Then(Note("gift done"))
                        .WaitWhile([&] {
                            ++checks;
                            return rateOpen;
                        })
                        .Then(Note("next level")));
    EXPECT_EQ(trace, std::vector<std::string>{"gift done"});
    for (int i = 0; i < 3; ++i)
        Frame();
    // A condition already met costs no frame, so the second wait is reached inside Start and
    // checked there. The three frames add one check each: 1 + 3 = 4.
    EXPECT_EQ(checks, 4);  // once when reached, once per frame
    rateOpen = false;
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"gift done", "next level"}));
}

TEST_F(SchedulerTest, RepeatRunsAStepListWithTimedGaps) {
    // A solution replay: a pour per pass, waiting pour time × layers + 0.9 s between pours.
    const std::vector<int> layers = {1, 2, 1};
    size_t next = 0;
    std::vector<double> pouredAt;
    bool done = false;
    // Repeat calls its step again after each wait the step returns, until it returns Break. The
    // pours fall at 1.0, then 1.0 + 1.9 = 2.9, then 2.9 + 2.9 = 5.8. The wait after the last pour
    // still runs, so the end comes at 5.8 + 1.9 = 7.7.
    scheduler.Start(Routine()
                        .WaitSeconds(1)
                        .Repeat([&] {
                            if (next == layers.size()) return Wait::Break();
                            pouredAt.push_back(scheduler.Time());
                            return Wait::Seconds(1.0f * static_cast<float>(layers[next++]) + 0.9f);
                        })
                        .Then([&] { done = true; }));
    // The limit of 600 frames only keeps the test from hanging should the routine never finish.
    for (int i = 0; i < 600 && !done; ++i)
        Frame(0.1f);
    ASSERT_EQ(pouredAt.size(), 3u);
    EXPECT_NEAR(pouredAt[0], 1.0, 1e-6);
    EXPECT_NEAR(pouredAt[1], 2.9, 1e-6);
    EXPECT_NEAR(pouredAt[2], 5.8, 1e-6);
    EXPECT_TRUE(done);
    EXPECT_NEAR(scheduler.Time(), 7.7, 1e-6);
}

TEST_F(SchedulerTest, ThenWaitDecidesItsOwnWait) {
    bool hasInterstitial = false;
    auto close = [&] {
        return Routine()
            .ThenWait([&] { return hasInterstitial ? Wait::Seconds(0.5f) : Wait::None(); })
            .Then(Note("closed"));
    };
    scheduler.Start(close());
    EXPECT_EQ(trace, std::vector<std::string>{"closed"});
    hasInterstitial = true;
    scheduler.Start(close());
    Frame(0.25f);
    EXPECT_EQ(trace.size(), 1u);
    Frame(0.25f);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(SchedulerTest, ARoutineStoppedInsideItsOwnStepEndsThere) {
    ScheduleHandle self;
    // The frame wait is needed: without it the step would run inside Start, before self has been
    // assigned, and Stop would act on an empty handle.
    self = scheduler.Start(Routine()
                               .WaitFrames(1)
                               .Then([&] {
                                   trace.push_back("step");
                                   self.Stop();
                               })
                               .Then(Note("never")));
    Frame();
    Frame();
    EXPECT_EQ(trace, std::vector<std::string>{"step"});
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(SchedulerTest, TheFrameDriverRunsTimersBeforeTweens) {
    TweenManager tweens;
    float x = 0;
    // The routine resumes in the first driver update and creates a tween to 1 lasting 1 s. Since
    // tweens are advanced after timers, that same update already moves it by 0.5. The linear ease
    // makes half the time equal half the way.
    scheduler.Start(Routine().WaitFrames(1).Then(
        [&] { tweens.To<float>([&] { return x; }, [&](float v) { x = v; }, 1, 1).SetEase(Ease::Linear); }));
    EXPECT_TRUE(!FrameDriver::IsIdle(scheduler, tweens));
    FrameDriver::Update(scheduler, tweens, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);  // started by the routine and moved in the same frame
    // The remaining 0.5 s completes the tween. With the routine over as well, neither manager has
    // work left.
    FrameDriver::Update(scheduler, tweens, 0.5f, 0.5f);
    EXPECT_TRUE(FrameDriver::IsIdle(scheduler, tweens));
}
