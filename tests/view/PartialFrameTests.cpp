// The game drawn as the app draws it (only what changed since the last frame) against the same
// scene drawn whole by a second renderer and device: every compared frame must match pixel for
// pixel. The scenes are those where little of the screen changes: the tutorial's hand, pours on
// the 14-tube board, a win and the complete screen, the settings and about dialogs and the
// extra-tube offer, and changes deep in subtrees whose draws the app keeps from frame to frame.
// A mismatch leaves both pictures in "partial_frames/".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/ConvexMask.h"
#include "engine/GameClock.h"
#include "engine/Image.h"
#include "engine/RenderDevice.h"
#include "engine/SceneRenderer.h"
#include "engine/Text.h"
#include "support/CompleteScreen.h"
#include "support/GameBootFixture.h"

namespace flasko::test {
namespace {

class PartialFrames : public GameBootFixture {
protected:
    void TearDown() override {
        _whole.reset();
        GameBootFixture::TearDown();
    }

    // The game on a fresh profile at `levelIndex` (0-based), drawn offscreen, its board shown.
    bool Boot(int levelIndex) {
        StatusManager::SetLaunchTime(4);
        StatusManager::SetHighestLevelIndex(levelIndex);
        StatusManager::SetNowLevelIndex(levelIndex);
        StatusManager::SetTutorialTotalState(std::min(levelIndex, 2));
        ResetEngine();
        RenderDeviceOptions options;
        options.headless = true;
        auto device = CreateSdlRenderDevice(options);
        _whole = CreateSdlRenderDevice(options);
        if (!device || !_whole) return false;
        _wholeRenderer.SetKeepsSubtrees(false);
        App::Instance().Init(std::move(device), nullptr);
        App::Instance().SetClearColor(Color::FromHex(0x1E2A38));
        GameSceneSettings settings;
        settings.showLog = false;
        GameScene::Load(settings);
        Step();
        return StepUntilBoard();
    }

    // Frames drawn by the app, each `every`-th drawn one compared with the whole scene.
    void Frames(int count, int every = 4) {
        for (int i = 0; i < count && !HasFailure(); ++i) {
            App::Instance().Step(kFrame);
            const FrameReport& report = App::Instance().Renderer().LastFrame();
            if (!report.drawn) continue;
            if (report.full) {
                ++_fullFrames;
                continue;
            }
            if (_partialFrames++ % every == 0) Compare();
        }
    }
    void Seconds(float seconds, int every = 4) { Frames(static_cast<int>(seconds / kFrame + 0.5f), every); }
    void Tap(const std::string& name) {
        Node* node = Canvas::Instance().Root().FindDeep(name);
        ASSERT_NE(node, nullptr) << name;
        Input::Instance().QueueTap(node->WorldRectCenter());
        Frames(2);
    }

    void Compare() {
        Canvas& canvas = Canvas::Instance();
        // The same frame number: sprites whose size changes are rasterised alike by both.
        _wholeRenderer.Render(*_whole, canvas.Root(), canvas.CanvasToScreenMatrix(),
                              App::Instance().ClearColor(), true, GameClock::FrameCount());
        const auto partial = App::Instance().Device()->CaptureFrame();
        const auto whole = _whole->CaptureFrame();
        ASSERT_TRUE(partial && whole);
        ++_compared;
        if (partial->rgba == whole->rgba) return;
        long differing = 0;
        int x0 = partial->width, y0 = partial->height, x1 = -1, y1 = -1;
        for (int y = 0; y < partial->height; ++y) {
            for (int x = 0; x < partial->width; ++x) {
                const size_t at = (static_cast<size_t>(y) * partial->width + x) * 4;
                if (std::equal(partial->rgba.begin() + at, partial->rgba.begin() + at + 4,
                               whole->rgba.begin() + at))
                    continue;
                ++differing;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
        std::filesystem::create_directories("partial_frames");
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        App::Instance().Device()->SavePng("partial_frames/" + name + "_partial.png");
        _whole->SavePng("partial_frames/" + name + "_whole.png");
        ADD_FAILURE() << differing << " pixels differ in the partial frame " << _partialFrames
                      << ", within x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1;
    }

    // A few partial frames were compared; in a scene where little moves, most frames are partial.
    void ExpectPartialFramesCompared(bool mostlyPartial = true) {
        if (mostlyPartial) {
            EXPECT_GT(_partialFrames, _fullFrames);
        }
        EXPECT_GT(_compared, 3);
    }

private:
    std::unique_ptr<RenderDevice> _whole;
    SceneRenderer _wholeRenderer;
    int _partialFrames = 0, _fullFrames = 0, _compared = 0;
};

TEST_F(PartialFrames, TheTutorialHandBobs) {
    if (!Boot(0)) GTEST_SKIP() << "no offscreen renderer";
    Seconds(2.5f, 3);
    ExpectPartialFramesCompared();
}

TEST_F(PartialFrames, PoursOnFourteenTubes) {
    if (!Boot(602)) GTEST_SKIP() << "no offscreen renderer";
    Tap("Tube0");
    Seconds(0.2f);
    Tap("Tube13");
    Seconds(0.2f);
    Tap("Tube7");
    Seconds(0.2f);
    Tap("Tube12");
    Seconds(2.5f);
    ExpectPartialFramesCompared();
}

TEST_F(PartialFrames, AWinAndTheCompleteScreen) {
    if (!Boot(2)) GTEST_SKIP() << "no offscreen renderer";
    // Level 3's winning taps (tests/scripts/win_moment.txt).
    for (auto [from, to] : {std::pair{0, 3}, {1, 4}, {1, 0}, {2, 3}, {2, 4}, {2, 0}}) {
        Tap("Tube" + std::to_string(from));
        Seconds(0.2f, 8);
        Tap("Tube" + std::to_string(to));
        Seconds(1.5f, 8);
    }
    ASSERT_TRUE(WaitForNextButton([this] { Frames(1, 6); }));
    ExpectPartialFramesCompared();
}

// The app keeps the draws of subtrees in which nothing changed; a change deep inside one (while
// the hand bobs elsewhere) must reach the screen, as the same frame drawn whole shows it.
TEST_F(PartialFrames, ChangesDeepInsideKeptSubtrees) {
    if (!Boot(0)) GTEST_SKIP() << "no offscreen renderer";
    Seconds(0.5f, 1);
    Node& root = Canvas::Instance().Root();
    Node* tube0 = root.FindDeep("Tube0");
    Node* tube1 = root.FindDeep("Tube1");
    Node* caption = root.FindDeep("TextTutorialObj");
    ASSERT_TRUE(tube0 && tube1 && caption);
    ASSERT_GT(tube0->ChildCount(), 1u);
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a colour", [&] { tube0->GetComponentInChildren<Image>()->SetColor(Color::FromHex(0x30C040)); }},
        {"an active flag", [&] { tube1->Child(tube1->ChildCount() - 1)->SetActive(false); }},
        {"a text", [&] { caption->GetComponent<Text>()->SetText("Another caption, longer than before."); }},
        {"a sibling order", [&] { tube0->Child(0)->SetAsLastSibling(); }},
        {"a canvas group", [&] { tube1->AddComponent<CanvasGroup>()->SetAlpha(0.5f); }},
        {"its alpha", [&] { tube1->GetComponent<CanvasGroup>()->SetAlpha(0.2f); }},
        {"a mask",
         [&] {
             auto* mask = tube0->GetComponentInChildren<ConvexMask>();
             ASSERT_NE(mask, nullptr);
             mask->SetEnabled(false);
         }},
        {"a place",
         [&] {
             tube1->Child(0)->SetAnchoredPosition(tube1->Child(0)->AnchoredPosition() + Vec2{9, 4});
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        Frames(6, 1);
        Compare();  // also when the frames after the change drew nothing
    }
    EXPECT_LT(App::Instance().Renderer().NodesWalked(), 40u) << "frames walk only what changed";
}

TEST_F(PartialFrames, TheSettingsAboutAndExtraTubeDialogs) {
    if (!Boot(11)) GTEST_SKIP() << "no offscreen renderer";
    Tap("BtnOption");
    Seconds(0.6f, 3);
    Tap("CellAbout");
    Seconds(0.6f, 3);
    Input::Instance().QueueBack();
    Seconds(0.6f, 3);
    Input::Instance().QueueBack();
    Seconds(0.8f, 3);
    Tap("BtnAddTube");
    Seconds(0.8f, 3);
    // Dialogs dim the whole screen as they open and close: those frames are whole.
    ExpectPartialFramesCompared(false);
}

}  // namespace
}  // namespace flasko::test
