/*
 * Boots the game from its start scene and checks the order of the init steps, then checks how the
 * canvas is fitted to different screen shapes. The boot test loads the scene, steps one frame and
 * reads the captured log, while the canvas test skips the scene and calls InitGUI directly after
 * setting a screen size. Both work on process-wide singletons, so the fixture resets the engine
 * and the native bridges before and after each test.
 */
#include <gtest/gtest.h>

#include "control/EnterManager.h"
#include "control/GameScene.h"
#include "core/LevelManager.h"
#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/EngineFixture.h"
#include "engine/PanelManager.h"
#include "profile/LaunchManager.h"
#include "support/FakeNativePlugin.h"
#include "support/TempProfile.h"
#include "support/TestFolders.h"
#include "view/PanelPreload.h"

using namespace flasko;

namespace {

class EnterManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        test::ResetNativeBridges();
    }
    void TearDown() override {
        test::ResetEngine();
        test::ResetNativeBridges();
    }
};

// The boot over the packaged data, from the start scene: every step runs in order and reports
// itself, and the boot ends marked as done.
TEST_F(EnterManagerTest, InitManagerWritesItsInitLinesInOrder) {
    test::TempProfile profile(false);
    // The capture has to exist before the scene loads, or lines written during the load would be
    // missed.
    test::CapturedLog log;
    GameScene::Load({});
    // A single frame is enough: all fourteen lines are expected right after it.
    App::Instance().Step(1.0f / 60);
    const auto lines = log.With("[Init]");
    const std::vector<std::string> expected = {
        "[Brio-Velmo] [Init] [String] GameConfig",       "[Brio-Velmo] [Init] [String] TemplateManager",
        "[Brio-Velmo] [Init] [String] LanguageManager",  "[Brio-Velmo] [Init] [String] MobleInfoManager",
        "[Brio-Velmo] [Init] [String] GameManager",      "[Brio-Velmo] [Init] [String] AnalyticManager",
        "[Brio-Velmo] [Init] [String] SqliteManager",    "[Brio-Velmo] [Init] [String] ParticleManager",
        "[Brio-Velmo] [Init] [String] LevelManager",     "[Brio-Velmo] [Init] [String] SpecialLevelManager",
        "[Brio-Velmo] [Init] [String] LaunchManager",    "[Brio-Velmo] [Init] [String] ThemeManager",
        "[Brio-Velmo] [Init] [String] CoinManager",      "[Brio-Velmo] [Init] [String] TestManager Log",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(LaunchManager::Instance()->IsInited());
    EXPECT_NE(PanelManager::Instance().Find<PanelPreload>(), nullptr);
    EXPECT_FALSE(EnterManager::LoadedSummary().empty());
}

// The canvas keeps the reference width on screens at least twice as tall as wide.
TEST_F(EnterManagerTest, TheCanvasMatchFollowsTheScreensShape) {
    test::TempProfile profile(false);
    struct Case {
        int w, h;
        CanvasMatch match;
    };
    // The ratios are about 2.17, 1.78 and exactly 2. The last one expects Width, so the limit
    // itself counts as tall.
    for (const Case c : {Case{1080, 2340, CanvasMatch::Width}, Case{1080, 1920, CanvasMatch::Height},
                         Case{1080, 2160, CanvasMatch::Width}}) {
        SCOPED_TRACE(c.h);
        // Each shape starts from a fresh engine, and the size must be set before InitGUI, which
        // chooses the match from it.
        test::ResetEngine();
        AppShell::SetScreenSize(c.w, c.h);
        EnterManager::InitGUI();
        EXPECT_EQ(Canvas::Instance().Match(), c.match);
        EXPECT_EQ(App::Instance().TargetFrameRate(), 60);
    }
    AppShell::Reset();
}

}  // namespace
