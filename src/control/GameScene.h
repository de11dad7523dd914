#pragma once
// The start scene of the game: one object carrying the build settings, the launch bookkeeping,
// the game controller and the boot component, which opens the preload screen when the scene
// starts.
#include <functional>

#include "engine/App.h"
#include "engine/SystemLanguage.h"

namespace flasko {

struct GameSceneSettings {
    bool showLog = true;
    bool useTestConfig = false;
    SystemLanguage language = SystemLanguage::English;
};

class GameScene {
public:
    static void Load(const GameSceneSettings& settings);
    // Runs `action` once, at the end of the first frame in which the game screen's board has
    // fully faded in (or after 20 s of real time without one, so a broken start still ends).
    static void WhenBoardShown(App& app, std::function<void()> action);
};

}  // namespace flasko
