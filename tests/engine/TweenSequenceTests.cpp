/*
 * Exercises sequences, which place tweens, callbacks, intervals and other sequences on one
 * timeline and play them as a unit. Most tests build a sequence, advance the manager by fixed
 * steps, then compare the driven variables and the recorded order of callbacks. The first group
 * covers placement, callback order, nesting and loops. Later ones replay game situations such as
 * pours, toasts and button pulses, where a sequence is completed, killed or replaced midway. A
 * sequence has to be built before its first update, because contents appended later are refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/Log.h"
#include "engine/TweenManager.h"

using namespace flasko;
using flasko::testing::TweenFixture;

using SequenceTest = TweenFixture;

namespace {

// Expected value of a linear 0 to 1 tween at the given playhead: 0 before its start, 1 after its
// end. A length of zero is handled first, as a jump at start, so that the division below never
// sees it.
float Ramp(double playhead, double start, double length) {
    if (length <= 0) return playhead >= start ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp((playhead - start) / length, 0.0, 1.0));
}

}  // namespace

TEST_F(SequenceTest, PlacementOfAppendJoinInsertAndIntervals) {
    // A and B ramp a and b from 0 to 1; the case says where on the timeline each one runs.
    struct Case {
        const char* name;
        std::function<void(Sequence&, Tween, Tween)> build;
        double duration, startA, lengthA, startB, lengthB;
    };
    // The numbers follow from the cursor that each call moves. Append starts at the current end,
    // Join at the start of the item placed last, and Insert at the given time without moving what
    // is there. With a delay of 0.25 on a, a runs from 0.25 to 1.25, b follows until 1.75, and
    // that is the duration.
    const Case cases[] = {
        {"append, append", [](Sequence& s, Tween a, Tween b) { s.Append(a).Append(b); }, 1.5, 0, 1, 1, 0.5},
        {"append, join", [](Sequence& s, Tween a, Tween b) { s.Append(a).Join(b); }, 1, 0, 1, 0, 0.5},
        {"interval between",
         [](Sequence& s, Tween a, Tween b) { s.Append(a).AppendInterval(0.5f).Append(b); }, 2, 0, 1, 1.5,
         0.5},
        {"join runs with the interval placed last",
         [](Sequence& s, Tween a, Tween b) { s.Append(a).AppendInterval(0.5f).Join(b); }, 1.5, 0, 1, 1, 0.5},
        {"insert past the end", [](Sequence& s, Tween a, Tween b) { s.Append(a).Insert(2, b); }, 2.5, 0, 1, 2,
         0.5},
        {"insert inside", [](Sequence& s, Tween a, Tween b) { s.Append(a).Insert(0.25f, b); }, 1, 0, 1, 0.25,
         0.5},
        {"a nested tween's delay is part of its place",
         [](Sequence& s, Tween a, Tween b) { s.Append(a.SetDelay(0.25f)).Append(b); }, 1.75, 0.25, 1, 1.25,
         0.5},
        {"join after a delayed tween starts with it, not after its delay",
         [](Sequence& s, Tween a, Tween b) { s.Append(a.SetDelay(0.5f)).Join(b); }, 1.5, 0.5, 1, 0, 0.5},
        {"interval first", [](Sequence& s, Tween a, Tween b) { s.AppendInterval(0.25f).Append(a).Join(b); },
         1.25, 0.25, 1, 0.25, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A manager per case keeps one case's tweens from being advanced in the next.
        TweenManager local;
        float a = 0, b = 0;
        Tween ta = local.To<float>([&] { return a; }, [&](float v) { a = v; }, 1, 1).SetEase(Ease::Linear);
        Tween tb = local.To<float>([&] { return b; }, [&](float v) { b = v; }, 1, 0.5f).SetEase(Ease::Linear);
        Sequence s = local.NewSequence();
        c.build(s, ta, tb);
        EXPECT_FLOAT_EQ(s.Duration(), static_cast<float>(c.duration));
        // 0.125 is exact in binary, so the summed time does not drift and samples fall right on
        // starts and ends. The extra 0.25 checks that the values hold after the end.
        for (double t = 0.125; t <= c.duration + 0.25; t += 0.125) {
            local.Update(0.125f, 0.125f);
            EXPECT_NEAR(a, Ramp(t, c.startA, c.lengthA), 1e-5) << "a at " << t;
            EXPECT_NEAR(b, Ramp(t, c.startB, c.lengthB), 1e-5) << "b at " << t;
        }
        // A completed sequence is removed by the manager, which leaves the handle inactive.
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, CallbacksRunOnceWhenThePlayheadPassesThemInTimelineOrder) {
    Sequence s = tm.NewSequence();
    s.AppendCallback(Note("at 0"))
        .Append(MoveX(1, 1).OnStart(Note("x start")).OnComplete(Note("x complete")))
        .InsertCallback(0.5f, Note("at 0.5"))
        .AppendCallback(Note("at end"))
        .OnStart(Note("seq start"))
        .OnComplete(Note("seq complete"));
    Step(0.25f);
    // Three things are due at time 0: the sequence's own start comes first, then its contents in
    // the order they were appended.
    EXPECT_EQ(trace, (std::vector<std::string>{"seq start", "at 0", "x start"}));
    Step(0.25f);
    EXPECT_EQ(trace.back(), "at 0.5");
    trace.clear();
    Step(0.25f);
    EXPECT_TRUE(trace.empty());
    Step(0.25f);
    // At time 1 the tween ends before the callback placed behind it, and the sequence's own
    // completion closes the list.
    EXPECT_EQ(trace, (std::vector<std::string>{"x complete", "at end", "seq complete"}));
}

TEST_F(SequenceTest, EverythingPassedInOneLongStepRunsInTimelineOrder) {
    Sequence s = tm.NewSequence();
    s.Append(MoveX(10, 1).OnComplete(Note("first")))
        .AppendCallback(Note("between"))
        .Append(MoveX(0, 1).OnStart([&] { trace.push_back("second reads " + std::to_string(int(x))); }))
        .OnComplete(Note("done"));
    // One step of 5 s covers the whole 2 s timeline. The second tween must still see x at 10, so
    // the first has to be brought to its end value before the next one starts.
    Step(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "between", "second reads 10", "done"}));
    EXPECT_EQ(x, 0);
}

TEST_F(SequenceTest, NestedTweensReadTheirStartValueWhenReached) {
    Sequence s = tm.NewSequence();
    s.Append(MoveX(10, 1)).AppendInterval(0.5f).Append(MoveX(0, 1));
    Step(1.25f);
    x = 20;  // someone moves it during the interval
    // The time is now 2.0, half a second into the second move, which runs from 1.5 to 2.5. Had its
    // start value been read when the sequence was built, the change to 20 would have been lost.
    Step(0.75f);
    EXPECT_FLOAT_EQ(x, 10);  // halfway from 20 to 0
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
    float y = 0;
    Sequence inner = tm.NewSequence();
    inner.Append(MoveX(1, 1)).Append(Move(y, 1, 1)).OnComplete(Note("inner complete"));
    Sequence outer = tm.NewSequence();
    outer.AppendInterval(0.5f)
        .Append(inner)
        .AppendCallback(Note("after inner"))
        .OnComplete(Note("outer complete"));
    // 0.5 s of interval plus the inner sequence's two moves of 1 s each.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    EXPECT_TRUE(inner.IsInSequence());
    Step(1);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0);
    // The outer time of 2 is 1.5 for the inner sequence, so its second move is halfway.
    Step(1);
    EXPECT_FLOAT_EQ(y, 0.5f);
    Step(0.5f);
    EXPECT_EQ(trace, (std::vector<std::string>{"inner complete", "after inner", "outer complete"}));
}

TEST_F(SequenceTest, RestartLoopsPutTheContentsBackEachLoop) {
    Sequence s = tm.NewSequence();
    s.AppendCallback(Note("loop start"))
        .Append(MoveX(10, 1).OnComplete(Note("x complete")))
        .SetLoops(3)
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"));
    // Three steps make 1.5 s. Without the contents being put back at the loop boundary, the second
    // loop would start at 10 and x would not move.
    Step(0.5f, 3);
    EXPECT_FLOAT_EQ(x, 5);  // second loop, halfway, from the same start as the first
    Step(0.5f, 3);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(trace, (std::vector<std::string>{"loop start", "x complete", "step", "loop start", "x complete",
                                               "step", "loop start", "x complete", "step", "complete"}));
}

TEST_F(SequenceTest, ANestedSequenceRunsItsCallbacksAgainInEachLoopOfItsParent) {
    Sequence inner = tm.NewSequence();
    inner.AppendCallback(Note("inner start")).Append(MoveX(1, 0.5f)).AppendCallback(Note("inner end"));
    Sequence outer = tm.NewSequence();
    outer.Append(inner).AppendInterval(0.5f).SetLoops(3);
    // Twelve steps of 0.25 s make 3 s, or three loops of 0.5 s of contents and 0.5 s of pause. The
    // inner sequence completes in each loop, so it has to be rewound along with its parent for its
    // callbacks to run again.
    Step(0.25f, 12);
    EXPECT_EQ(trace, (std::vector<std::string>{"inner start", "inner end", "inner start", "inner end",
                                               "inner start", "inner end"}));
}

TEST_F(SequenceTest, TheGiftBoxShakeRepeatsFromTheSameAnglesEveryLoop) {
    // Rotate to 5, -5, 5, -5, 0 degrees, 0.1 s each, pause 0.2 s, for ever.
    float angle = 0;
    Sequence s = tm.NewSequence();
    for (float to : {5.0f, -5.0f, 5.0f, -5.0f, 0.0f})
        s.Append(Move(angle, to, 0.1f));
    s.AppendInterval(0.2f).SetLoops(-1).SetId("gift3");
    // Passing false leaves the loops out, giving one pass: 5 * 0.1 + 0.2 = 0.7. The steps in the
    // loop below add up to the same 0.7 s, so each round samples the same places.
    EXPECT_FLOAT_EQ(s.Duration(false), 0.7f);
    for (int loop = 0; loop < 4; ++loop) {
        SCOPED_TRACE(loop);
        Step(0.05f);
        EXPECT_NEAR(angle, 2.5f, 1e-3);  // on the way to 5 from 0, not from where the last loop ended
        Step(0.1f);
        EXPECT_NEAR(angle, 0, 1e-3);  // halfway from 5 to -5
        Step(0.05f, 11);
        EXPECT_NEAR(angle, 0, 1e-3);  // the pause
    }
    // An endless sequence does not finish by itself, so it is killed by id; the result is the
    // number of sequences hit.
    EXPECT_EQ(tm.Kill("gift3"), 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Sequence s = tm.NewSequence();
    s.Append(MoveX(10, 1)).InsertCallback(0.5f, Note("middle")).SetLoops(2, LoopType::Yoyo);
    Step(0.75f);
    EXPECT_FLOAT_EQ(x, 7.5f);
    // Time 1.5 is 0.5 s into the backward pass, so the playhead meets the callback at 0.5 a second
    // time and "middle" is recorded twice.
    Step(0.75f);
    EXPECT_FLOAT_EQ(x, 5);
    Step(0.5f);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"middle", "middle"}));
}

TEST_F(SequenceTest, EndlessSequencesDoNotDriftWithRelativeTweens) {
    // The tutorial hand: up 20 and back four times, a pause, for ever.
    float handY = -385;
    Sequence s = tm.NewSequence();
    // Eight yoyo passes are an even number, so the hand ends where it began. One loop lasts 8 *
    // 0.1 + 1 = 1.8 s. Taking the relative 20 from a wrong start value in a later loop would show
    // up as drift.
    s.Append(Move(handY, 20, 0.1f).SetRelative().SetLoops(8, LoopType::Yoyo))
        .AppendInterval(1)
        .SetLoops(-1)
        .SetId("handAni");
    Step(0.05f);
    EXPECT_FLOAT_EQ(handY, -375);
    Step(0.1f, 18 * 5);  // five whole loops of 1.8 s later: the same place, no drift
    EXPECT_NEAR(handY, -375, 1e-3);
    Step(0.1f, 8);  // the pause at the end of the loop
    EXPECT_NEAR(handY, -385, 1e-3);
    EXPECT_EQ(tm.Kill("handAni"), 1);
    Step(0.5f);
    EXPECT_NEAR(handY, -385, 1e-3);
}

TEST_F(SequenceTest, CompleteWithOrWithoutTheCallbacksInside) {
    struct Case {
        const char* name;
        float stepFirst;
        std::function<void(TweenManager&)> act;
        std::vector<std::string> expected;
    };
    // Completing without callbacks still runs the updates and completions of the nested tweens,
    // but neither their starts nor the callback placed between them. Passing true adds those. A
    // plain kill runs only the kill callbacks, with the sequence ahead of its contents.
    const Case cases[] = {
        {"complete before it starts",
         0,
         [](TweenManager& m) { m.Complete("s"); },
         {"a update", "a complete", "b update", "b complete", "s update", "s complete", "s kill", "a kill",
          "b kill"}},
        {"complete with callbacks before it starts",
         0,
         [](TweenManager& m) { m.Complete("s", true); },
         {"s start", "a start", "a update", "a complete", "cb", "b start", "b update", "b complete",
          "s update", "s complete", "s kill", "a kill", "b kill"}},
        {"complete halfway",
         0.5f,
         [](TweenManager& m) { m.Complete("s"); },
         {"a update", "a complete", "b update", "b complete", "s update", "s complete", "s kill", "a kill",
          "b kill"}},
        {"kill completing",
         0.5f,
         [](TweenManager& m) { m.Kill("s", true); },
         {"a update", "a complete", "b update", "b complete", "s update", "s complete", "s kill", "a kill",
          "b kill"}},
        {"kill", 0.5f, [](TweenManager& m) { m.Kill("s"); }, {"s kill", "a kill", "b kill"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager local;
        std::vector<std::string> log;
        auto note = [&log](const char* s) { return [&log, s] { log.push_back(s); }; };
        float a = 0, b = 0;
        // v is a reference to a or b, so the getter and setter go on reaching that variable after
        // make has returned.
        auto make = [&](float& v, const char* start, const char* update, const char* complete,
                        const char* kill) {
            return local.To<float>([&v] { return v; }, [&v](float n) { v = n; }, 1, 1)
                .OnStart(note(start))
                .OnUpdate(note(update))
                .OnComplete(note(complete))
                .OnKill(note(kill));
        };
        Sequence s = local.NewSequence();
        s.SetId("s")
            .Append(make(a, "a start", "a update", "a complete", "a kill"))
            .AppendCallback(note("cb"))
            .Append(make(b, "b start", "b update", "b complete", "b kill"))
            .OnStart(note("s start"))
            .OnUpdate(note("s update"))
            .OnComplete(note("s complete"))
            .OnKill(note("s kill"));
        // A first step of 0 means no update at all, so the sequence has not started when act runs.
        if (c.stepFirst > 0) local.Update(c.stepFirst, c.stepFirst);
        // Drops what the first step recorded, so the expected lists hold only what act causes.
        log.clear();
        c.act(local);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(s.IsActive());
        // Ties the check to the case name: a case that must not complete has to be called exactly
        // "kill".
        const bool completed = std::string(c.name) != "kill";
        EXPECT_EQ(a, completed ? 1.0f : a);
        // b starts at 1 s and the step stops at 0.5 s, so a plain kill finds it still at 0.
        EXPECT_EQ(b, completed ? 1.0f : 0.0f);
    }
}

TEST_F(SequenceTest, ForcedEndOfAPourSkipsTheStepsInsideButRunsItsOwnEnd) {
    // The pour of tube 2 into tube 3: travel, pour with its sound, end of pour, travel back.
    std::vector<int> pullInIndexList;
    bool soundPlaying = false, holderOnBoard = true;
    float holderX = 0, angle = 0, pivotX = 0.5f;
    int redraws = 0, pourEnds = 0;
    Sequence pour = tm.NewSequence();
    pour.SetId("pull anim3")
        .Append(Move(holderX, 300, 0.2f).OnStart([&] {
            // This runs when the travel starts, not when the sequence is built; after 0.1 s it has
            // run, and a forced end does not undo it.
            pullInIndexList.push_back(2);
            holderOnBoard = false;
        }))
        .Join(Move(angle, 30, 0.2f))
        .AppendCallback([&] { soundPlaying = true; })
        .Append(Move(angle, 80, 0.6f))
        .Join(Move(pivotX, 0.56f, 0.6f))
        .AppendCallback([&] {
            holderOnBoard = true;
            soundPlaying = false;
        })
        .AppendCallback([&] {
            pullInIndexList.erase(std::remove(pullInIndexList.begin(), pullInIndexList.end(), 2),
                                  pullInIndexList.end());
        })
        .Append(Move(holderX, 0, 0.2f))
        .Join(Move(angle, 0, 0.2f))
        .OnUpdate([&] { ++redraws; })
        .OnComplete([&] { ++pourEnds; });
    // The joined tweens run beside the appended ones and add nothing: 0.2 + 0.6 + 0.2 = 1.0.
    EXPECT_FLOAT_EQ(pour.Duration(), 1.0f);
    Step(0.1f);  // travelling in
    EXPECT_EQ(pullInIndexList, std::vector<int>{2});
    const int redrawsBefore = redraws;

    EXPECT_EQ(tm.Complete("pull anim3"), 1);
    EXPECT_FALSE(soundPlaying);   // the sound step never ran
    EXPECT_FALSE(holderOnBoard);  // nor the end-of-pour step: the controller puts the views right
    EXPECT_EQ(pullInIndexList, std::vector<int>{2});
    EXPECT_EQ(pourEnds, 1);  // its own completion ran
    // A forced end counts as one update, however much of the timeline it covers.
    EXPECT_EQ(redraws, redrawsBefore + 1);
    // The contents are brought to their ends in timeline order, so the travel back to 0 wins over
    // the earlier move to 300.
    EXPECT_EQ(holderX, 0);
    EXPECT_EQ(angle, 0);
    EXPECT_FLOAT_EQ(pivotX, 0.56f);
    Step(0.5f);
    // Later updates must not run the completion again.
    EXPECT_EQ(pourEnds, 1);
    EXPECT_FALSE(tm.IsTweening("pull anim3"));
}

TEST_F(SequenceTest, ForcedEndOfADrainWithItsCallbacksReleasesTheTube) {
    bool locked = true;
    float amount = 1, surfaceScale = 1;
    Sequence drain = tm.NewSequence();
    drain.SetId("PullOutAnim2")
        .AppendInterval(0.2f)
        .Append(Move(amount, 0.5f, 0.6f).OnComplete([&] { amount = 0.5f; }))
        .Join(Move(surfaceScale, 0, 0.6f))
        .AppendCallback([&] { surfaceScale = 1; })
        .AppendInterval(0.2f)
        .OnComplete([&] { locked = false; });
    Step(0.1f);
    // Only 0.1 s has passed, which is inside the first interval: neither tween has begun, yet
    // passing true plays everything through, callbacks included.
    EXPECT_EQ(tm.Complete("PullOutAnim2", true), 1);
    EXPECT_FALSE(locked);
    EXPECT_EQ(amount, 0.5f);
    EXPECT_EQ(surfaceScale, 1);
}

TEST_F(SequenceTest, BallMoveKilledWithoutCompletingStaysWhereItIs) {
    std::vector<float> bands = {0, 107, 214};
    std::vector<int> reparented;
    Sequence reversal = tm.NewSequence();
    reversal.SetId("BallMove");
    for (int i = 0; i < 3; ++i) {
        // Read while building, before any band has moved, so the targets are 214, 107 and 0.
        const float to = bands[2 - i];
        // The joined moves all start at 0 and run together. i is captured by value because the
        // loop variable is gone when the callback runs.
        reversal.Join(
            Move(bands[i], to, 0.1f).SetId("BallMove").OnComplete([&, i] { reparented.push_back(i); }));
    }
    reversal.OnComplete(Note("rebuilt"));
    Step(0.05f);
    EXPECT_EQ(tm.Kill("BallMove"), 1);  // the sequence; the tweens inside go with it
    // Halfway, the outer bands meet the middle one: 0 toward 214 and 214 toward 0 are both at 107.
    EXPECT_EQ(bands, (std::vector<float>{107, 107, 107}));
    Step(0.1f);
    EXPECT_EQ(bands, (std::vector<float>{107, 107, 107}));
    EXPECT_TRUE(reparented.empty());
    EXPECT_TRUE(trace.empty());
}

TEST_F(SequenceTest, ALaterFillKillsTheEarlierFillAndTakesItsId) {
    // Two pours into tube 3; the second fill starts while the first is still running.
    float amount = 0;
    int firstEnds = 0, secondEnds = 0;
    auto fill = [&](float target, float moveTime, float time, int& ends) {
        Sequence s = tm.NewSequence();
        s.SetId("PullInAnimTempId3");
        // A fill waits under a temporary id during its interval, so it does not count as the
        // running fill until its move starts.
        s.AppendInterval(moveTime).Append(Move(amount, target, time)
                                              .OnStart([this, s]() mutable {
                                                  // The kill has to come before the new id is taken;
                                                  // the other way round, the sequence would kill
                                                  // itself along with the earlier fill. s is captured
                                                  // by value because the local handle ends with fill,
                                                  // and mutable lets SetId be called on the copy.
                                                  tm.Kill("PullInAnim3");
                                                  s.SetId("PullInAnim3");
                                              })
                                              .OnComplete([&ends] { ++ends; }));
        return s;
    };
    Sequence first = fill(0.25f, 0.5f, 1, firstEnds);
    Step(0.25f, 3);  // 0.75 s: the first fill is a quarter in
    EXPECT_FLOAT_EQ(amount, 0.0625f);
    // Made at 0.75 s with a 0.5 s interval, so its move starts at 1.25 s. By then the first fill
    // is 0.75 s into its move, at 0.25 * 0.75 = 0.1875, and the second carries on from that value
    // without a jump.
    Sequence second = fill(0.5f, 0.5f, 1, secondEnds);
    EXPECT_TRUE(tm.IsTweening("PullInAnimTempId3"));
    Step(0.25f, 2);  // 1.25 s: the second fill starts here
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(second.Id(), "PullInAnim3");
    EXPECT_FALSE(tm.IsTweening("PullInAnimTempId3"));
    EXPECT_EQ(tm.TweensById("PullInAnim3").size(), 1u);
    const float takenOver = amount;
    EXPECT_FLOAT_EQ(takenOver, 0.1875f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(amount, takenOver + (0.5f - takenOver) * 0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(amount, 0.5f);
    // The first fill was killed without completing, so its completion must not have run.
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(secondEnds, 1);
}

TEST_F(SequenceTest, AToastShownAgainDuringItsFadeStartsAFreshFade) {
    struct Toast {
        float alpha = 0;
        bool visible = false;
        std::string text;
        int hides = 0;
    } toast;
    auto show = [&](const std::string& text) {
        // The old fade must be gone before alpha is set to 1; left running, it would go on
        // lowering alpha and hide the new toast at its own end. The address of toast serves as the
        // target that ties the fade to this object.
        tm.KillTarget(&toast);
        toast.text = text;
        toast.visible = true;
        tm.Kill("Toast");
        toast.alpha = 1;
        tm.To<float>([&] { return toast.alpha; }, [&](float a) { toast.alpha = a; }, 0, 2)
            .SetEase(Ease::InExpo)
            .SetId("Toast")
            .SetTarget(&toast)
            .OnComplete([&] {
                toast.visible = false;
                ++toast.hides;
            });
    };
    show("toast_no_undo_step");
    // After 1 s of 2 the InExpo curve has reached only 0.03125, so alpha is still about 0.97.
    Step(0.5f, 2);
    EXPECT_LT(toast.alpha, 1);
    show("toast_no_coin");
    EXPECT_EQ(toast.alpha, 1);
    // The clock reads 2.5 s: the first fade would have ended at 2, the second ends at 3.
    Step(0.5f, 3);  // past where the first fade would have ended
    EXPECT_TRUE(toast.visible);
    EXPECT_EQ(toast.text, "toast_no_coin");
    Step(0.5f);
    EXPECT_FALSE(toast.visible);
    EXPECT_EQ(toast.alpha, 0);
    EXPECT_EQ(toast.hides, 1);
}

TEST_F(SequenceTest, ButtonPulsePlaysTheExistingOneAndStopsAtItsStart) {
    float scale = 1;
    const std::string id = "AniBreathBtnUndo";
    auto pulse = [&] {
        if (!tm.IsTweening(id)) {
            Sequence s = tm.NewSequence();
            // One pass is two pulses of 0.5 s, each out and back, and a pause of 1.5 s, so 2.5 s
            // in all.
            s.Append(Move(scale, 1.1f, 0.25f).SetEase(Ease::InOutQuad).SetLoops(2, LoopType::Yoyo))
                .Append(Move(scale, 1.1f, 0.25f).SetEase(Ease::InOutQuad).SetLoops(2, LoopType::Yoyo))
                .AppendInterval(1.5f)
                .SetLoops(-1)
                .SetId(id);
        } else {
            // Resumes the pulse that is already there, so repeated calls do not stack a second
            // sequence on the same scale.
            tm.FirstById(id).Play();
        }
    };
    auto stop = [&] {
        // Rewinding comes first because a kill leaves the value where it is, here somewhere
        // between 1 and 1.1; once killed, the id finds nothing to rewind.
        tm.Rewind(id);
        tm.Kill(id);
    };
    pulse();
    pulse();  // a second video-loaded message: still one pulse
    EXPECT_EQ(tm.TweensById(id).size(), 1u);
    Step(0.1f);
    EXPECT_GT(scale, 1);
    tm.Pause(id);
    pulse();
    EXPECT_TRUE(tm.IsPlaying(id));
    Step(0.1f);
    stop();
    EXPECT_EQ(scale, 1);
    EXPECT_FALSE(tm.IsTweening(id));
    Step(0.1f);
    EXPECT_EQ(scale, 1);
}

TEST_F(SequenceTest, KeyAndLockCompletedWithTheirEndSteps) {
    // Undo during the key's flight: the key goes home, the lock closes again without animation.
    Vec2 keyPos{0, 0};
    bool keyShown = true, lockShown = true;
    float lockScale = 1;
    tm.To<Vec2>([&] { return keyPos; }, [&](Vec2 v) { keyPos = v; }, {400, 120}, 0.5f)
        .SetId("key1")
        .OnComplete([&] {
            keyShown = false;
            keyPos = {0, 0};
        });
    Sequence lock = tm.NewSequence();
    lock.SetId("lock4")
        .AppendInterval(0.5f)
        .Append(Move(lockScale, 1.4f, 0.3f))
        .Append(Move(lockScale, 0, 0.3f))
        .AppendCallback([&] {
            lockShown = false;
            lockScale = 1;
        });
    Step(0.25f);
    // Passing true makes the last callback run after both scale moves, which would otherwise leave
    // the lock at a scale of 0.
    EXPECT_EQ(tm.Complete("lock4", true), 1);
    // Has to follow Complete, since the callback inside sets lockShown to false.
    lockShown = true;  // Lock(): shown again once the sequence is finished
    EXPECT_EQ(tm.Complete("key1", true), 1);
    keyShown = true;  // RegetKey(): the key is back in its tube
    EXPECT_EQ(lockScale, 1);
    EXPECT_TRUE(lockShown);
    EXPECT_EQ(keyPos, Vec2(0, 0));
    EXPECT_TRUE(keyShown);
    // Both the lock sequence and the key's flight are gone, so nothing can change these values
    // later.
    EXPECT_EQ(tm.ActiveCount(), 0);
}

TEST_F(SequenceTest, ANestedCallbackThatKillsItsSequenceStopsIt) {
    Sequence s = tm.NewSequence();
    // s is captured by reference and kills its own sequence in the middle of an update. The 1 s
    // step would reach the callback and the move to 5 as well, so the sequence has to stop at
    // once, leaving x at 1.
    s.Append(MoveX(1, 0.5f).OnComplete([&] { s.Kill(); }))
        .AppendCallback(Note("never"))
        .Append(MoveX(5, 0.5f))
        .OnComplete(Note("never complete"))
        .OnKill(Note("killed"));
    Step(1);
    EXPECT_EQ(trace, std::vector<std::string>{"killed"});
    EXPECT_EQ(x, 1);
}

TEST_F(SequenceTest, BuildingRulesAndNestedTweensAreTheSequencesOwn) {
    std::vector<std::string> warnings;
    // SetSink hands back the earlier sink. The new one writes to a local vector, so the earlier
    // sink must be put back before the test ends. The line arrives as a view, and emplace_back
    // makes a copy of it.
    auto previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    Tween a = MoveX(1, 1).SetId("a");
    Sequence s = tm.NewSequence();
    s.Append(a).Append(a);  // a tween goes into one place only
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    EXPECT_FALSE(tm.IsTweening("a"));  // id operations see the sequence, not what it holds
    EXPECT_EQ(tm.Kill("a"), 0);
    a.Kill();  // controls on a nested tween do nothing
    EXPECT_TRUE(a.IsActive());
    // From this update on the sequence counts as started and its contents are fixed.
    Step(0.5f);
    s.Append(MoveX(2, 1));  // too late: it has started
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    Tween endless = MoveX(3, 1).SetLoops(-1);
    Sequence t = tm.NewSequence();
    // Counts as a single pass of 1 s, because an endless item would leave the sequence without an
    // end.
    t.Append(endless);  // endless loops cannot nest; it plays once
    EXPECT_FLOAT_EQ(t.Duration(), 1);
    Sequence self = tm.NewSequence();
    // A sequence that held itself would never stop unfolding, so it is refused and stays empty.
    self.Append(self);
    EXPECT_FLOAT_EQ(self.Duration(), 0);
    Log::SetSink(previous);
    EXPECT_EQ(warnings.size(), 5u);  // each refusal says why
}

TEST_F(SequenceTest, ASequenceKilledBeforeItRunsGivesBackEachSlotOnce) {
    Sequence s = tm.NewSequence();
    s.Append(MoveX(1, 1)).Append(MoveX(2, 1));  // made after the sequence, so listed after it
    s.Kill();
    // Six new moves reuse the slots just given back. If a slot had been returned twice, two moves
    // could end up sharing it, and then a value or the active count would be wrong.
    std::vector<float> values(6, 0.0f);
    for (float& v : values)
        Move(v, 10, 1);
    Step(0.5f);
    EXPECT_EQ(values, std::vector<float>(6, 5.0f));
    EXPECT_EQ(tm.ActiveCount(), 6);
}

TEST_F(SequenceTest, GotoPlacesTheContentsWithoutRunningCallbacks) {
    Sequence s = tm.NewSequence();
    s.Append(MoveX(10, 1)).InsertCallback(0.5f, Note("half")).AppendCallback(Note("end"));
    // The jump passes the callback at 0.5 without running it, and the later step does not make up
    // for it; only "end" at 1 is still ahead.
    s.Goto(0.75f);
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_TRUE(trace.empty());
    s.Play();
    Step(0.25f);
    EXPECT_EQ(trace, std::vector<std::string>{"end"});
}

TEST_F(SequenceTest, DelayedAndUnscaledSequences) {
    float y = 0;
    // The returned handle is dropped at once; the manager keeps the sequence running.
    tm.NewSequence().Append(MoveX(1, 1)).SetDelay(0.5f);
    // SetUpdate(true) makes the sequence follow the second argument of Update, the unscaled time,
    // instead of the first.
    tm.NewSequence().Append(Move(y, 1, 1)).SetUpdate(true);
    tm.Update(0.75f, 0.75f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.75f);
    // Scaled time stands still, as in a paused game, so x keeps its 0.25 while y gets its last
    // quarter second.
    tm.Update(0, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_EQ(y, 1);
}
