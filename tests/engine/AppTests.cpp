/*
 * Drives the App singleton frame by frame and checks the order of a frame's steps, the clock,
 * pausing, quitting and when a frame is drawn. Most tests call Init without a device, add hooks
 * that note what ran, then call Step with a chosen delta; the tests of the loop itself use Run,
 * with fast stepping where frames have to pass. The scene, clock, tweens, scheduler and posted
 * work are shared singletons or statics, so a test that changes a mode or leaves work running puts
 * it back before it ends.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/App.h"
#include "engine/GameClock.h"
#include "engine/Image.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scheduler.h"
#include "engine/Tweens.h"

using namespace flasko;

namespace {

// A global, because Ticker is created by the engine and has no way to a test's locals. The fixture
// empties it before each test.
std::vector<std::string> g_order;

struct Ticker : public Clonable<Ticker> {
    // Asks for both calls, Update and LateUpdate; the frame order test expects to see one of each.
    Ticker() { SetWantsUpdate(true, true); }
    void Start() override { g_order.push_back("start"); }
    void Update(float dt) override { g_order.push_back("update " + std::to_string(dt)); }
    void LateUpdate(float) override { g_order.push_back("late"); }
};

class AppTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The base sets the engine up first; the list is emptied last, so nothing noted during
        // that set-up reaches a test.
        EngineTest::SetUp();
        g_order.clear();
    }
    App& app = App::Instance();
};

TEST_F(AppTest, AFrameRunsItsStepsInTheFixedOrder) {
    app.Init(nullptr, nullptr);
    CanvasRoot().AddChild("T")->AddComponent<Ticker>();
    app.AddHook(FramePhase::Input, [](const FrameTime&) { g_order.push_back("input"); });
    app.AddHook(FramePhase::Timers, [](const FrameTime& t) {
        g_order.push_back("timers " + std::to_string(t.deltaTime) + " " +
                          std::to_string(t.unscaledDeltaTime));
    });
    app.AddHook(FramePhase::Update, [](const FrameTime&) { g_order.push_back("update hook"); });
    app.AddHook(FramePhase::LateUpdate, [](const FrameTime&) { g_order.push_back("late hook"); });
    app.AddHook(FramePhase::EndOfFrame, [](const FrameTime&) { g_order.push_back("end of frame"); });
    MainThreadQueue::Instance().Post([] { g_order.push_back("posted"); });
    // At half speed a step of 0.25 moves game time by 0.125 while unscaled time moves by the full
    // 0.25. Both values are exact in binary, so the texts and the doubles below can be compared
    // exactly.
    GameClock::SetTimeScale(0.5f);
    app.Step(0.25f);
    // Posted work runs after the input hooks and before the timers. Start comes in the component's
    // first frame, just before its first Update, and in both update phases the components go
    // before the hooks.
    EXPECT_EQ(g_order, (std::vector<std::string>{"input", "posted", "timers 0.125000 0.250000", "start",
                                                 "update 0.125000", "update hook", "late", "late hook",
                                                 "end of frame"}));
    EXPECT_DOUBLE_EQ(GameClock::Time(), 0.125);
    EXPECT_DOUBLE_EQ(GameClock::UnscaledTime(), 0.25);
    EXPECT_EQ(GameClock::FrameCount(), 1u);
}

TEST_F(AppTest, TweensAndRoutinesRunOnTheSteppedClock) {
    app.Init(nullptr, nullptr);
    Node* tube = CanvasRoot().AddChild("RTTube");
    // Linear from 0 to 60 in 0.1 s, so a step of 0.05 s lands on 30 and the second one on 60.
    Tweens::To<float>([tube] { return tube->AnchoredPosition().y; },
                      [tube](float y) {
                          tube->SetAnchoredPosition({0, y});
                      },
                      60, 0.1f)
        .SetEase(Ease::Linear)
        .SetTarget(tube);
    std::vector<std::string> seen;
    app.AddHook(FramePhase::Update, [&seen](const FrameTime&) { seen.push_back("update"); });
    // The first part runs ahead of the Update hooks of the first frame. The wait then ends at the
    // close of that same frame, so its second part is noted before the second frame's update.
    Scheduler::Instance().Start(
        Routine().Then([&seen] { seen.push_back("routine"); }).WaitEndOfFrame().Then([&seen] {
            seen.push_back("after the frame");
        }));
    app.Step(0.05f);
    EXPECT_NEAR(tube->AnchoredPosition().y, 30, 1e-3);
    app.Step(0.05f);
    EXPECT_NEAR(tube->AnchoredPosition().y, 60, 1e-3);
    EXPECT_EQ(seen, (std::vector<std::string>{"routine", "update", "after the frame", "update"}));
    // The tween holds the node and the routine's steps hold the local list, while both managers
    // outlive this test, so they are emptied here.
    TweenManager::Instance().KillAll();
    Scheduler::Instance().StopAll();
}

TEST_F(AppTest, AStallIsNotALeapInGameTime) {
    app.Init(nullptr, nullptr);
    // With no idle time given, the whole 5 s count as a stall and are cut to a third of a second.
    app.Step(5.0f);
    EXPECT_NEAR(GameClock::UnscaledDeltaTime(), 1.0f / 3.0f, 1e-6);
    // A loop that slept with nothing to do hands the sleep on whole; only the rest counts as a stall.
    struct Case {
        float delta, idle, expected;
    };
    // Idle time passes whole and the rest is capped at 1/3 s: 4.9 idle leaves 0.1, under the cap,
    // so 5.0 stays; 2.0 idle leaves 3.0, cut to 1/3, which gives 2.333. Idle time longer than the
    // step adds nothing: 0.1 with 3.0 idle stays 0.1.
    for (const Case c : {Case{5.0f, 4.9f, 5.0f}, Case{5.0f, 2.0f, 2.0f + 1.0f / 3.0f}, Case{0.1f, 3.0f, 0.1f},
                         Case{0.05f, 0.0f, 0.05f}}) {
        app.Step(c.delta, c.idle);
        EXPECT_NEAR(GameClock::UnscaledDeltaTime(), c.expected, 1e-5)
            << c.delta << " with " << c.idle << " idle";
    }
}

TEST_F(AppTest, HooksAddedOrRemovedDuringAPhaseWaitForTheNextOne) {
    app.Init(nullptr, nullptr);
    // Declared ahead of the first hook, which captures it by reference and so finds the id that is
    // assigned only after that hook was added.
    ListenerId second = 0;
    app.AddHook(FramePhase::Update, [&](const FrameTime&) {
        g_order.push_back("first");
        app.RemoveHook(second);
        app.AddHook(FramePhase::Update, [](const FrameTime&) { g_order.push_back("late comer"); });
    });
    second = app.AddHook(FramePhase::Update, [](const FrameTime&) { g_order.push_back("removed"); });
    app.Step(0.016f);
    // The two changes differ in timing: the removed hook had not had its turn yet and is skipped
    // in this very phase, while the added one does not run until a later phase.
    EXPECT_EQ(g_order, (std::vector<std::string>{"first"}));
}

TEST_F(AppTest, PausingStopsGameTimeButScriptsStillRun) {
    app.Init(nullptr, nullptr);
    std::vector<bool> heard;
    app.AddPauseListener([&heard](bool paused) { heard.push_back(paused); });
    int inputs = 0, updates = 0;
    app.AddHook(FramePhase::Input, [&inputs](const FrameTime&) { ++inputs; });
    app.AddHook(FramePhase::Update, [&updates](const FrameTime&) { ++updates; });
    app.Pause();
    // The second Pause changes nothing, so the listener hears a single true.
    app.Pause();
    app.Step(0.1f);
    EXPECT_DOUBLE_EQ(GameClock::Time(), 0);
    app.Resume();
    app.Step(0.1f);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // Input hooks ran in both steps, but Update hooks only in the one after Resume: a paused frame
    // still takes input and leaves the update phase out.
    EXPECT_EQ(inputs, 2);
    EXPECT_EQ(updates, 1);
}

TEST_F(AppTest, ClosingTheWindowPausesFirstThenQuits) {
    app.Init(nullptr, nullptr);
    std::vector<std::string> seen;
    // The listener asks for the quit flag while it is being told of the pause. It would note
    // "late" if the quit were already requested by then, when a game should still be saving.
    app.AddPauseListener(
        [&](bool paused) { seen.push_back(paused ? (app.QuitRequested() ? "late" : "pause") : "resume"); });
    app.RequestClose();
    EXPECT_EQ(seen, (std::vector<std::string>{"pause"}));
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(app.Run(), 0);  // returns at once
}

TEST_F(AppTest, FastRunsStepTheNominalFrameTimeUntilQuit) {
    app.Init(nullptr, nullptr);
    app.SetFastStepping(true);
    int frames = 0;
    app.AddHook(FramePhase::Update, [&](const FrameTime& t) {
        EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.0f / 60);
        // Quit is called inside frame 120, and its argument becomes the result of Run. 120 frames
        // of 1/60 s make 2 s of unscaled time; the tolerance takes up the rounding that adds up
        // over them.
        if (++frames == 120) app.Quit(3);
    });
    EXPECT_EQ(app.Run(), 3);
    EXPECT_NEAR(GameClock::UnscaledTime(), 2.0, 1e-4);
    app.SetFastStepping(false);
}

// A terminal's Ctrl-C or a system's SIGTERM closes the app as its window's close button does:
// paused first (the game saves), then the loop ends with exit code 0, in fast runs too.
TEST_F(AppTest, TermAndIntSignalsCloseTheAppLikeItsWindow) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        app.Init(nullptr, nullptr);
        app.SetFastStepping(true);
        std::vector<std::string> seen;
        const ListenerId listener =
            app.AddPauseListener([&](bool paused) { seen.push_back(paused ? "pause" : "resume"); });
        int frames = 0;
        const ListenerId hook = app.AddHook(FramePhase::Update, [&](const FrameTime&) {
            // raise runs the handler on this thread before it returns. The count stays at 10, so
            // the frame in progress is the last one.
            if (++frames == 10) std::raise(signal);
            if (frames == 1000) app.Quit(5);  // the signal was not heard
        });
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(frames, 10);
        EXPECT_EQ(seen, (std::vector<std::string>{"pause"}));
        // The same App serves the next signal, so the callbacks that hold this pass's locals go
        // first. Resume follows because a pause is announced only when the state changes, and the
        // next pass has to hear one again.
        app.RemoveHook(hook);
        app.RemovePauseListener(listener);
        app.SetFastStepping(false);
        app.Resume();
    }
}

TEST_F(AppTest, IdleFramesAreNotDrawnAndScreenshotsForceOne) {
    auto device = std::make_unique<test::RecordingDevice>(540, 960);
    // Init takes ownership of the device, so a plain pointer is kept for reading its records.
    test::RecordingDevice* dev = device.get();
    app.Init(std::move(device), nullptr);
    // 540 x 960 is half the 1080 x 1920 reference in both directions.
    EXPECT_FLOAT_EQ(Canvas::Instance().Scale(), 0.5f);
    Node* box = CanvasRoot().AddChild("Box");
    box->AddComponent<Image>();
    app.Step(0.016f);
    EXPECT_EQ(dev->frames, 1);
    app.Step(0.016f);
    app.Step(0.016f);
    EXPECT_EQ(dev->frames, 1);  // nothing changed
    box->SetAnchoredPosition({10, 0});
    app.Step(0.016f);
    EXPECT_EQ(dev->frames, 2);

    bool ok = false;
    app.RequestScreenshot("shot.png", [&ok](bool result) { ok = result; });
    // Nothing in the scene has changed since the last frame, so this third one is drawn for the
    // screenshot alone, and its callback has run by the time Step returns.
    app.Step(0.016f);
    EXPECT_EQ(dev->frames, 3);
    EXPECT_TRUE(ok);
    ASSERT_EQ(dev->saved.size(), 1u);
    EXPECT_EQ(dev->saved[0], "shot.png");
}

TEST_F(AppTest, AScreenshotWithoutADeviceReportsFailure) {
    app.Init(nullptr, nullptr);
    // Both start at the opposite of the expected value, so a callback that never runs cannot pass
    // for a reported failure.
    bool called = false, ok = true;
    app.RequestScreenshot("x.png", [&](bool result) {
        called = true;
        ok = result;
    });
    app.Step(0.016f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(ok);
}

}  // namespace
