/*
 * Boots the game in two stages: the display and the preload screen first, then the managers, which
 * the preload screen starts through InitManager. The order of the manager calls is part of the
 * design, since some steps prepare what later ones use. LoadedSummary only reads back what the
 * managers hold, so it belongs after both stages.
 */
#include "control/EnterManager.h"

#include <clocale>
#include <locale>
#include <string>

#include "account/SyncDataManager.h"
#include "ads/AdManager.h"
#include "analytics/AnalyticManager.h"
#include "control/GameManager.h"
#include "control/TestManager.h"
#include "core/LevelManager.h"
#include "engine/App.h"
#include "engine/BrioLog.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/PanelManager.h"
#include "engine/TextFormat.h"
#include "profile/BrioManager.h"
#include "profile/CoinManager.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/LaunchManager.h"
#include "profile/MobleInfoManager.h"
#include "profile/PlatformUtil.h"
#include "profile/SpecialLevelManager.h"
#include "profile/SqliteManager.h"
#include "profile/TemplateManager.h"
#include "profile/ThemeManager.h"
#include "view/BoardPool.h"
#include "view/PanelPreload.h"
#include "view/ParticleManager.h"
#include "view/PoolManager.h"
#include "view/ScreenTemplates.h"

namespace flasko {

namespace {

// The boot lines are written on behalf of the plain text "EnterManager".
void InitLine(const char* name) {
    // Written after a step has returned, so if the boot stops, the last line names the last step
    // that finished and the trouble lies beyond it.
    BrioLog::Log(std::string("EnterManager"), "Init", name);
}

}  // namespace

void EnterManager::InitGUI() {
    // Numbers and dates are written and read the same way whatever the device's locale.
    std::setlocale(LC_ALL, "C");
    // The call above covers the C functions such as printf and strtod; this one covers C++ streams
    // created from now on.
    std::locale::global(std::locale::classic());

    // Comes ahead of the Open call below, so the templates are known when the first screen is
    // made.
    ScreenTemplates::Register();
    App::Instance().SetTargetFrameRate(60);

    Canvas& canvas = Canvas::Instance();
    canvas.SetReferenceResolution(Canvas::kReferenceSize);
    // A screen that needs fitting takes its scale from the width, others from the height.
    canvas.SetMatch(PlatformUtil::IsNeedScreenFit() ? CanvasMatch::Width : CanvasMatch::Height);

    // The result is dropped; the call is there to have the input object exist before a screen
    // opens.
    Input::Instance();
    PanelManager::Instance().Open<PanelPreload>(PanelLayer::Base);
}

void EnterManager::InitManager() {
    GameConfig::Init();
    InitLine("GameConfig");
    TemplateManager::Instance().Init();
    InitLine("TemplateManager");
    LanguageManager::Instance().Init();
    InitLine("LanguageManager");
    MobleInfoManager::Instance().Init();
    InitLine("MobleInfoManager");
    // Stands before the analytics start because the controller's Init adds its fast-mode hook to
    // AnalyticManager, which is then in place when InitSDK runs.
    if (GameManager* game = GameManager::Instance()) {
        game->Init();
        InitLine("GameManager");
    }
    AnalyticManager::Instance().InitSDK();
    InitLine("AnalyticManager");
    // The database comes up just before the download repair that follows. A new step that reads
    // the profile belongs after that repair.
    SqliteManager::Instance().Init();
    InitLine("SqliteManager");
    // A cloud copy whose download was cut short is finished before anything reads the profile.
    SyncDataManager::FinishInterruptedDownload();
    ParticleManager::Instance().Init();
    InitLine("ParticleManager");
    LevelManager::Instance().Init();
    InitLine("LevelManager");
    SpecialLevelManager::Instance().Init();
    InitLine("SpecialLevelManager");
    LaunchManager* launch = LaunchManager::Instance();
    if (launch) {
        launch->Init();
        InitLine("LaunchManager");
    }
    ThemeManager::Instance().Init();
    InitLine("ThemeManager");
    CoinManager::Instance().Init();
    InitLine("CoinManager");
    PoolManager::Instance().Init(BoardPool::RecycleCallbacks());  // with the tube view's recycling
    if (TestManager* test = TestManager::Instance()) {
        test->ShowLogCheck();
        InitLine("TestManager Log");
    }
    AdManager::Instance().InitSDK();
    BrioManager::Instance().openAdRequest();
    // Set last, so that launch bookkeeping counts as ready only after the steps above have run.
    if (launch) launch->SetIsInited(true);
}

std::vector<std::string> EnterManager::LoadedSummary() {
    auto& templates = TemplateManager::Instance();
    std::vector<std::string> lines;
    lines.push_back(Format("normal levels: {0}", LevelManager::Instance().TotalLevelCount()));
    lines.push_back(Format("special levels: {0}", SpecialLevelManager::Instance().TotalLevelCount()));
    lines.push_back(Format("language: {0} ({1} texts)", LanguageManager::Instance().SwitchLanguage(),
                           templates.GetLanguageTemplate().size()));
    lines.push_back(Format("plugs: {0}, analytics rows: {1} + {2}", templates.GetPlugTemplate().size(),
                           templates.GetAnalyticTemplate().size(), templates.GetAdanalyticTemplate().size()));
    lines.push_back(Format("profile database: {0}",
                           (GameConfig::DBPath() / std::string(GameConfig::SqliteDataName)).string()));
    return lines;
}

}  // namespace flasko
