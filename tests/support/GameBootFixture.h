#pragma once
// The whole game in-process on a fresh profile: the start scene as the launcher loads it, the
// boot through the preload screen, the game screen, all driven frame by frame with Step.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "control/GameManager.h"
#include "control/GameScene.h"
#include "engine/App.h"
#include "engine/EngineFixture.h"
#include "engine/EventBus.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PanelManager.h"
#include "engine/Scheduler.h"
#include "engine/TweenManager.h"
#include "platform/DesktopAds.h"
#include "platform/zyad/DesktopAdPlugin.h"
#include "profile/GStaticDefine.h"
#include "profile/StatusManager.h"
#include "support/AppSteps.h"
#include "support/FakeNativePlugin.h"
#include "support/HeadlessDevice.h"
#include "support/ProfileFixture.h"
#include "view/PanelGame.h"
#include "view/PanelPreload.h"

namespace flasko::test {

class GameBootFixture : public testing::ProfileFixture, protected AppSteps {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        ResetEngine();
        ResetNativeBridges();
        Log::SetEnabled(false);
        App::Instance().SetDrawOnlyForScreenshots(drawOnlyForScreenshots);
    }
    void TearDown() override {
        adPlugin.reset();
        ResetEngine();
        App::Instance().SetDrawOnlyForScreenshots(false);
        TweenManager::Instance().KillAll();
        Scheduler::Instance().StopAll();
        ResetNativeBridges();
        Input::Instance().SetPointerInputEnabled(true);
        Log::SetEnabled(true);
        ProfileFixture::TearDown();
    }

    // The desktop's ad plugins, as the launcher installs them (ad_plugin.json of the profile).
    std::shared_ptr<DesktopAdPlugin> InstallAds() {
        adPlugin = DesktopAds::Install(folder);
        return adPlugin;
    }

    // A launch: the start scene; its first frame boots and opens the preload screen. The test
    // language, when set, is the developer's substitute for the system's (FLASKO_TEST_LANGUAGE).
    void Launch() {
        ResetEngine();
        GameSceneSettings settings;
        settings.showLog = false;
        if (testLanguage) {
            settings.useTestConfig = true;
            settings.language = *testLanguage;
        }
        GameScene::Load(settings);
        Step();
    }
    std::optional<SystemLanguage> testLanguage;

    // Boots straight into a level (0-based), past the splash, with its board faded in; `drawn`
    // draws it on the offscreen device (pictures).
    void PlayLevel(int levelIndex, bool drawn = false) {
        StatusManager::SetLaunchTime(4);
        StatusManager::SetHighestLevelIndex(levelIndex);
        StatusManager::SetNowLevelIndex(levelIndex);
        Launch();
        if (drawn) {
            InitHeadlessApp();
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(StepUntilBoard());
    }

    // Frames until the board of the latest level start has faded in (at most `seconds`).
    bool StepUntilBoard(float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (Screen() && Screen()->BoardReady()) return true;
            Step();
        }
        return Screen() && Screen()->BoardReady();
    }

    // A finger tap on the tube view named Tube<index>, down and up.
    void TapTube(int index) {
        Node* tube = Canvas::Instance().Root().FindDeep("Tube" + std::to_string(index));
        ASSERT_NE(tube, nullptr) << "Tube" << index;
        Input::Instance().QueueTap(tube->WorldRectCenter());
        Step(2);
    }

    std::shared_ptr<DesktopAdPlugin> adPlugin;
    // Pictures taken only through Screenshot() (it draws its frame whole) need no frame drawn
    // between them, as in the game's own headless runs; set before SetUp.
    bool drawOnlyForScreenshots = false;

    static PanelGame* Screen() { return PanelManager::Instance().Find<PanelGame>(); }
    static PanelPreload* Preload() { return PanelManager::Instance().Find<PanelPreload>(); }
    static GameManager& Game() { return *GameManager::Instance(); }
};

}  // namespace flasko::test
