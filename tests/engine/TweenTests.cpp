/*
 * Pins down the timing, callback and lifetime rules of tweens by stepping a manager by hand, so
 * that nothing depends on real time. A tween goes from creation through its delay, start, updates
 * and loops to completion and kill, and callbacks that write words into a log show the order.
 * Simple cases use the fixture's manager and x, while the table-driven tests build a local manager
 * per case so that no tween, id or log entry reaches the next one. Steps are often quarters or
 * halves of a second, which floats hold exactly, so end values can be compared without drift.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/Log.h"
#include "engine/TweenManager.h"

using namespace flasko;
using flasko::testing::TweenFixture;

using TweenTest = TweenFixture;

TEST_F(TweenTest, ReadsTheStartValueWhenItStartsAndCarriesLeftoverTime) {
    MoveX(10, 1).SetDelay(0.5f);
    x = 4;  // changed after creation: the tween must start from here
    Step(0.25f);
    EXPECT_EQ(x, 4);
    Step(0.5f);  // 0.25 s of delay left, 0.25 s into the tween
    EXPECT_FLOAT_EQ(x, 4 + 6 * 0.25f);
    // The tween was 0.25 s in, so this fills its full second and no time has been lost to the
    // frame in which the delay ended.
    Step(0.75f);
    EXPECT_FLOAT_EQ(x, 10);
}

TEST_F(TweenTest, FromToShowsItsStartValueAtOnceAndIgnoresTheCurrentOne) {
    x = 3;
    tm.FromTo<float>(GetX(), SetX(), 0, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    EXPECT_EQ(x, 0);  // before any frame is drawn
    x = 7;
    Step(1);
    // The delay uses up half of the 1 s step, so the tween is half way from 0 to 10; the 7 written
    // in between has no effect.
    EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(TweenTest, RelativeTweensEndAtStartPlusTheOffset) {
    x = 2;
    MoveX(3, 1).SetRelative();
    Step(0.5f);
    // The 3 is an offset, so the tween runs from 2 to 5 and stands at 2 + 1.5 half way.
    EXPECT_FLOAT_EQ(x, 3.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(TweenTest, TypedValuesInterpolateEveryComponent) {
    Vec2 v2{0, 0};
    Vec3 v3{1, 1, 1};
    Color c{0, 0, 0, 1};
    tm.To<Vec2>([&] { return v2; }, [&](Vec2 v) { v2 = v; }, {10, -10}, 1).SetEase(Ease::Linear);
    tm.To<Vec3>([&] { return v3; }, [&](Vec3 v) { v3 = v; }, {3, 5, -1}, 1).SetEase(Ease::Linear);
    tm.To<Color>([&] { return c; }, [&](Color v) { c = v; }, {1, 0.5f, 0, 0}, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(v2, Vec2(5, -5));
    EXPECT_EQ(v3, Vec3(2, 3, 0));
    EXPECT_EQ(c, Color(0.5f, 0.25f, 0, 0.5f));
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndLinearMustBeAskedFor) {
    tm.To<float>(GetX(), SetX(), 10, 1);
    Step(0.5f);
    // OutQuad is 1 - (1 - t)^2, which gives 0.75 at half time; a linear tween would be at 5.
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_EQ(tm.DefaultEase(), Ease::OutQuad);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        Ease ease;
        std::vector<std::pair<double, float>> checkpoints;  // time -> x
        // Time of completion in seconds, or -1 for a case that never completes.
        double endsAt;
    };
    // Checkpoint times run on over all loops. In the restart case 2.25 s is a quarter into the
    // third loop, so x is 2.5; in the linear yoyo case 1.25 s is a quarter into the way back, so x
    // is 7.5.
    const Case cases[] = {
        {"restart", 3, LoopType::Restart, Ease::Linear, {{0.5, 5}, {1.5, 5}, {2.25, 2.5f}, {2.75, 7.5f}}, 3},
        {"yoyo", 2, LoopType::Yoyo, Ease::Linear, {{0.5, 5}, {1.25, 7.5f}, {1.75, 2.5f}}, 2},
        // Going back plays the curve mirrored in time: a quarter into the way back is OutQuad(0.75).
        {"yoyo eased", 2, LoopType::Yoyo, Ease::OutQuad, {{0.25, 4.375f}, {1.25, 9.375f}}, 2},
        {"endless yoyo",
         -1,
         LoopType::Yoyo,
         Ease::Linear,
         {{0.5, 5}, {1.5, 5}, {2.25, 2.5f}, {7.75, 2.5f}},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager local;
        float v = 0;
        int steps = 0, completes = 0;
        Tween t = local.To<float>([&] { return v; }, [&](float n) { v = n; }, 10, 1)
                      .SetEase(c.ease)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        double time = 0;
        for (const auto& [at, expected] : c.checkpoints) {
            // Checkpoints must be multiples of the 0.25 s step, or the clock would run past them
            // before the value is read.
            while (time < at - 1e-9) {
                local.Update(0.25f, 0.25f);
                time += 0.25;
            }
            EXPECT_NEAR(v, expected, 1e-4) << "at " << at;
            EXPECT_EQ(completes, 0);
        }
        if (c.endsAt > 0) {
            while (time < c.endsAt - 1e-9) {
                local.Update(0.25f, 0.25f);
                time += 0.25;
            }
            EXPECT_EQ(completes, 1);
            EXPECT_EQ(steps, c.loops);
            // An even number of yoyo loops ends where it began, so two loops leave v at 0; the
            // restart case ends on 10.
            EXPECT_EQ(v, c.type == LoopType::Yoyo && c.loops % 2 == 0 ? 0 : 10);
            EXPECT_FALSE(t.IsActive());
        } else {
            EXPECT_TRUE(t.IsPlaying());
            // The last checkpoint is at 7.75 s, so seven loops of 1 s are done and the eighth is
            // on its way back.
            EXPECT_EQ(t.CompletedLoops(), 7);
            EXPECT_FALSE(t.Complete());  // an endless tween has no end to jump to
            EXPECT_TRUE(t.IsActive());
        }
    }
}

TEST_F(TweenTest, CallbackOrderAndCounts) {
    struct Case {
        const char* name;
        float duration;
        int loops;
        float delay;
        // Seconds passed to each update, paired by index with the whole log expected after it, not
        // just the words that this update added.
        std::vector<float> steps;
        std::vector<std::vector<std::string>> traceAfterEachStep;
    };
    const std::vector<std::string> none;
    // A step that covers several loops gives one update but one step callback per loop, as in the
    // second case, where 2 s spans both loops of 0.5 s. In the last case the second step uses up
    // the delay exactly, so the tween starts and reports an update although none of its own time
    // has passed.
    const Case cases[] = {
        {"two loops, frame per loop",
         0.5f,
         2,
         0,
         {0.5f, 0.5f},
         {{"start", "update", "step"}, {"start", "update", "step", "update", "step", "complete", "kill"}}},
        {"two loops in one big step",
         0.5f,
         2,
         0,
         {2.0f},
         {{"start", "update", "step", "step", "complete", "kill"}}},
        {"no duration ends in the first step",
         0,
         1,
         0,
         {0.1f},
         {{"start", "update", "step", "complete", "kill"}}},
        {"delay then start with no time left",
         0.5f,
         1,
         0.5f,
         {0.25f, 0.25f, 0.5f},
         {{}, {"start", "update"}, {"start", "update", "update", "step", "complete", "kill"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager local;
        std::vector<std::string> log;
        // The word is copied and the log is held by reference, so each callback keeps its own word
        // while they all write to one list.
        auto note = [&log](const char* s) { return [&log, s] { log.push_back(s); }; };
        float v = 0;
        local.To<float>([&] { return v; }, [&](float n) { v = n; }, 1, c.duration)
            .SetLoops(c.loops)
            .SetDelay(c.delay)
            .OnStart(note("start"))
            .OnUpdate(note("update"))
            .OnStepComplete(note("step"))
            .OnComplete(note("complete"))
            .OnKill(note("kill"));
        EXPECT_TRUE(log.empty());  // nothing happens at creation
        for (size_t i = 0; i < c.steps.size(); ++i) {
            local.Update(c.steps[i], c.steps[i]);
            EXPECT_EQ(log, c.traceAfterEachStep[i]) << "after step " << i;
        }
    }
}

TEST_F(TweenTest, ATweenCreatedInsideACallbackWaitsForTheNextUpdate) {
    float y = 0;
    // The new tween is added while the manager is in the middle of an update. If it took part in
    // that same update, y would already have moved below.
    MoveX(1, 0.5f).OnComplete([&] { Move(y, 10, 1); });
    Step(0.5f);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    // The finished tween has been killed after its OnComplete, so only the new one counts.
    EXPECT_EQ(tm.ActiveCount(), 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(y, 5);
}

TEST_F(TweenTest, KillingItselfFromAnyCallbackStopsItThere) {
    struct Case {
        const char* killIn;
        std::vector<std::string> expected;
    };
    // Each list ends with the word whose callback asked for the kill, followed by a single "kill".
    // Steps of 1 s match the loop length, so "complete" is reached only after two rounds of update
    // and step, while the other three cases end within the first loop.
    const Case cases[] = {
        {"start", {"start", "kill"}},
        {"update", {"start", "update", "kill"}},
        {"step", {"start", "update", "step", "kill"}},
        {"complete", {"start", "update", "step", "update", "step", "complete", "kill"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killIn);
        TweenManager local;
        std::vector<std::string> log;
        float v = 0;
        // Declared before the callbacks because they hold it by reference; it is assigned once the
        // chain is built, which is still before the first update runs any of them.
        Tween t;
        auto note = [&](const std::string& s) {
            // The string must be copied, since the argument made from each literal is a temporary
            // that is gone before the callback runs.
            return [&log, &t, s, &c] {
                log.push_back(s);
                if (s == c.killIn) t.Kill();
            };
        };
        t = local.To<float>([&] { return v; }, [&](float n) { v = n; }, 1, 1)
                .SetLoops(2)
                .OnStart(note("start"))
                .OnUpdate(note("update"))
                .OnStepComplete(note("step"))
                .OnComplete(note("complete"))
                .OnKill([&] { log.push_back("kill"); });
        // Four updates are more than the two loops need, so anything a killed tween still did
        // would show up in the log.
        for (int i = 0; i < 4; ++i)
            local.Update(1, 1);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(local.ActiveCount(), 0);
    }
}

TEST_F(TweenTest, KillWithOrWithoutCompletingByHandleIdOrTarget) {
    int targetObject = 0;
    struct Case {
        const char* name;
        // Returns how many tweens were reached. The two handle cases return a fixed 1 so that they
        // can share the check below.
        std::function<int(TweenManager&, Tween&)> kill;
        float expectedX;
        std::vector<std::string> expectedTrace;
    };
    // The kill comes at 0.5 s of 1 s, when v is 5: staying leaves it there and completing jumps to
    // 10. Completing calls OnComplete before OnKill, while a plain kill calls OnKill alone.
    // Complete by id also ends in a kill, because these tweens keep auto-kill on.
    const Case cases[] = {
        {"handle, stay",
         [](TweenManager&, Tween& t) {
             t.Kill();
             return 1;
         },
         5,
         {"kill"}},
        {"handle, complete",
         [](TweenManager&, Tween& t) {
             t.Kill(true);
             return 1;
         },
         10,
         {"complete", "kill"}},
        {"id, stay", [](TweenManager& m, Tween&) { return m.Kill("x"); }, 5, {"kill"}},
        {"id, complete", [](TweenManager& m, Tween&) { return m.Kill("x", true); }, 10, {"complete", "kill"}},
        {"target, complete",
         [&](TweenManager& m, Tween&) { return m.KillTarget(&targetObject, true); },
         10,
         {"complete", "kill"}},
        {"complete by id", [](TweenManager& m, Tween&) { return m.Complete("x"); }, 10, {"complete", "kill"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager local;
        std::vector<std::string> log;
        float v = 0;
        Tween t = local.To<float>([&] { return v; }, [&](float n) { v = n; }, 10, 1)
                      .SetEase(Ease::Linear)
                      .SetId("x")
                      .SetTarget(&targetObject)
                      .OnComplete([&] { log.push_back("complete"); })
                      .OnKill([&] { log.push_back("kill"); });
        local.Update(0.5f, 0.5f);
        EXPECT_EQ(c.kill(local, t), 1);
        EXPECT_FLOAT_EQ(v, c.expectedX);
        EXPECT_EQ(log, c.expectedTrace);
        EXPECT_FALSE(local.IsTweening("x"));
        local.Update(1, 1);
        EXPECT_FLOAT_EQ(v, c.expectedX);  // a killed tween never moves again
    }
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    Tween first = MoveX(10, 1).SetId("X");
    EXPECT_EQ(tm.Kill("X"), 1);
    float y = 0;
    Tween second = Move(y, 10, 1).SetId("X");
    // The first tween is already gone, and none of these calls may touch the second one, although
    // it carries the same id.
    first.Kill();
    first.Complete();
    first.Pause();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(first == second);
    Step(0.5f);
    EXPECT_FLOAT_EQ(y, 5);
    EXPECT_EQ(tm.TweensById("X").size(), 1u);
    EXPECT_TRUE(tm.FirstById("X") == second);
}

TEST_F(TweenTest, EmptyHandlesAreHarmless) {
    Tween none;
    // Setters can be chained on an empty handle and the callback is dropped; it would fail the
    // test if Kill(true) or Complete called it.
    none.SetId("a").SetDelay(1).OnComplete([] { FAIL(); });
    none.Play();
    none.Kill(true);
    EXPECT_FALSE(none.Complete());
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.Duration(), 0);
    EXPECT_EQ(none.Id(), "");
    EXPECT_FALSE(tm.FirstById("missing").IsActive());
}

TEST_F(TweenTest, PauseAndPlay) {
    Tween t = MoveX(10, 1).SetId("p").OnStart(Note("start"));
    t.Pause();
    Step(0.5f);
    EXPECT_EQ(x, 0);
    EXPECT_TRUE(trace.empty());  // a tween created paused has not started
    EXPECT_FALSE(t.IsPlaying());
    // A paused tween still counts as tweening under its id, just not as playing.
    EXPECT_FALSE(tm.IsPlaying("p"));
    EXPECT_TRUE(tm.IsTweening("p"));
    EXPECT_EQ(tm.Play("p"), 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
    t.Pause();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
    t.Play();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 10);
    // OnStart came with the first frame after Play, and resuming from the second pause did not
    // call it again.
    EXPECT_EQ(trace, std::vector<std::string>{"start"});
}

TEST_F(TweenTest, RewindRestartAndGoto) {
    // Auto-kill is off because the handle has to outlive completion for the later Play and Restart
    // calls.
    Tween t =
        MoveX(10, 1).SetDelay(0.5f).SetAutoKill(false).OnStart(Note("start")).OnComplete(Note("complete"));
    // The start value is read when the delay ends, so the tween runs from 2 to 10 and is at 6 half
    // way.
    x = 2;
    Step(1);  // 0.5 s into the tween
    EXPECT_FLOAT_EQ(x, 6);

    t.Rewind();  // back to the start value, paused, delay to wait again
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FALSE(t.IsPlaying());
    Step(1);
    EXPECT_FLOAT_EQ(x, 2);

    t.Restart();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 2);  // the delay again
    Step(0.25f);
    // The delay is over and 0.25 s of the tween has passed: 2 + 8 * 0.25 = 4.
    EXPECT_FLOAT_EQ(x, 4);

    // Goto takes a position that leaves out the delay: 0.75 gives 2 + 8 * 0.75 = 8. It pauses the
    // tween there unless the second argument asks it to go on playing, as in the next call.
    t.Goto(0.75f);
    EXPECT_FLOAT_EQ(x, 8);
    EXPECT_FALSE(t.IsPlaying());
    t.Goto(0.25f, true);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 6);

    t.Goto(5);  // past the end: complete, kept because auto-kill is off
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    t.Play();  // a complete tween does not play again by itself
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 10);
    // False skips the delay, so half a second later the tween is already half way; with the delay
    // it would still be at 2.
    t.Restart(false);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 6);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "complete"}));  // OnStart once in a life
}

TEST_F(TweenTest, GotoTheEndOfAnAutoKillTweenKillsIt) {
    Tween t = MoveX(10, 1).SetLoops(2).OnComplete(Note("complete"));
    // Two loops of 1 s make 2 the very end, so this completes the tween instead of pausing it
    // there.
    t.Goto(2);
    EXPECT_EQ(x, 10);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(trace, std::vector<std::string>{"complete"});
}

TEST_F(TweenTest, CompleteReadsTheStartValueOfATweenThatHasNotStarted) {
    struct Case {
        bool withCallbacks;
        std::vector<std::string> expected;
    };
    // The 3 s delay never runs, so Complete itself has to read the 4 before it can add the offset
    // of 6. Without the flag only OnComplete is called; with it OnStart and OnStepComplete come
    // first.
    for (const auto& c : {Case{false, {"complete"}}, Case{true, {"start", "step", "complete"}}}) {
        TweenManager local;
        std::vector<std::string> log;
        float v = 4;
        Tween t = local.To<float>([&] { return v; }, [&](float n) { v = n; }, 6, 1)
                      .SetRelative()
                      .SetDelay(3)
                      .OnStart([&] { log.push_back("start"); })
                      .OnStepComplete([&] { log.push_back("step"); })
                      .OnComplete([&] { log.push_back("complete"); });
        EXPECT_TRUE(t.Complete(c.withCallbacks));
        EXPECT_EQ(v, 10);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsStopped) {
    float y = 0;
    MoveX(10, 1);
    Move(y, 10, 1).SetUpdate(true);
    // The first argument is scaled time and the second unscaled time, so x stands still while y
    // moves on by half a second.
    tm.Update(0, 0.5f);  // time scale 0
    EXPECT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 5);
}

TEST_F(TweenTest, TimingSettingsAreFixedOnceATweenRuns) {
    std::vector<std::string> warnings;
    // The sink writes into a local vector, so the previous sink must be put back before that
    // vector is gone.
    auto previous = Log::SetSink([&](LogLevel, std::string_view line) { warnings.emplace_back(line); });
    Tween t = MoveX(10, 1);
    Step(0.5f);
    // Each of the three setters is refused with one log line. Had any been applied, the tween
    // would not end at 10 after its one second.
    t.SetDelay(5).SetLoops(3).SetRelative();
    Log::SetSink(previous);
    EXPECT_EQ(warnings.size(), 3u);
    Step(0.5f);
    EXPECT_EQ(x, 10);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, SixtyFramesOfASixtiethAddUpToOneSecond) {
    MoveX(10, 1).OnComplete(Note("complete"));
    // A sixtieth has no exact float value, so the sum may miss 1 by a little. The tween must still
    // complete on frame 60, neither one early nor one late.
    Step(1.0f / 60, 59);
    EXPECT_TRUE(trace.empty());
    Step(1.0f / 60);
    EXPECT_EQ(trace, std::vector<std::string>{"complete"});
}

TEST_F(TweenTest, ACallbackMayReplaceItselfWhileRunning) {
    int first = 0, second = 0;
    Tween t = MoveX(10, 1);
    t.OnUpdate([&] {
        ++first;
        // This replaces the very function that is running, so the running one has to stay alive
        // until it returns. The first step counts in first and the other two in second.
        t.OnUpdate([&] { ++second; });
    });
    Step(0.25f, 3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(TweenTest, CountsAndQueries) {
    int a = 0, b = 0;
    MoveX(1, 1).SetId("one").SetTarget(&a);
    MoveX(1, 1).SetId("two").SetTarget(&a).Pause();
    MoveX(1, 1).SetId("two").SetTarget(&b);
    EXPECT_EQ(tm.ActiveCount(), 3);
    EXPECT_EQ(tm.PlayingCount(), 2);
    EXPECT_EQ(tm.TweensById("two").size(), 2u);
    EXPECT_TRUE(tm.IsTweeningTarget(&a));
    // Both tweens of a are counted, although one of them was paused before; only the other changes
    // the playing count.
    EXPECT_EQ(tm.PauseTarget(&a), 2);
    EXPECT_EQ(tm.PlayingCount(), 1);
    EXPECT_EQ(tm.KillTarget(&a), 2);
    EXPECT_FALSE(tm.IsTweeningTarget(&a));
    EXPECT_EQ(tm.KillAll(), 1);
    EXPECT_EQ(tm.ActiveCount(), 0);
}
