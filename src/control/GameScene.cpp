/*
 * Sets up the start scene and lets a caller wait for the board. Load attaches the manager
 * components to one root node, fills TestManager's fields from the given settings, then ensures
 * the game manager exists. WhenBoardShown polls the game panel from an end-of-frame hook and runs
 * the action once the board is ready or the wait is over.
 */
#include "control/GameScene.h"

#include <memory>

#include "account/AppleLoginManager.h"
#include "account/AppleSignIn.h"
#include "account/SyncDataManager.h"
#include "control/EnterManager.h"
#include "control/GameManager.h"
#include "control/TestManager.h"
#include "engine/BuildSettings.h"
#include "engine/Log.h"
#include "engine/PanelManager.h"
#include "engine/SceneManager.h"
#include "profile/LaunchManager.h"
#include "view/PanelGame.h"

namespace flasko {

void GameScene::Load(const GameSceneSettings& settings) {
    SceneManager::Instance().LoadScene("Start", [&settings](Node& root) {
        Node* managers = root.AddChild("GameRoot");
        auto* test = managers->AddComponent<TestManager>();
        test->product = BuildSettings::Product();
        test->showLog = settings.showLog;
        test->useTestConfig = settings.useTestConfig;
        test->language = settings.language;
        test->SetIsPersistence(true);
        managers->AddComponent<LaunchManager>()->SetIsPersistence(true);
        managers->AddComponent<AppleSignIn>();
        managers->AddComponent<AppleLoginManager>()->SetIsPersistence(true);
        managers->AddComponent<SyncDataManager>()->SetIsPersistence(true);
        managers->AddComponent<EnterManager>();
    });
    GameManager::Ensure();
}

void GameScene::WhenBoardShown(App& app, std::function<void()> action) {
    auto hook = std::make_shared<ListenerId>(0);
    // The hook's id is known only after AddHook returns, so the callback reads it through shared
    // storage that outlives this call.
    auto waited = std::make_shared<float>(0);
    *hook = app.AddHook(FramePhase::EndOfFrame, [&app, hook, waited, action](const FrameTime& t) {
        *waited += t.unscaledDeltaTime;
        const PanelGame* game = PanelManager::Instance().Find<PanelGame>();
        const bool shown = game && game->BoardReady();
        // At 12 s without a board it keeps waiting; from 20 s on it logs the error and runs the
        // action anyway.
        if (!shown && *waited < 20) return;
        if (!shown) Log::Error("flasko: no board was shown within 20 s");
        app.RemoveHook(*hook);
        action();
    });
}

}  // namespace flasko
