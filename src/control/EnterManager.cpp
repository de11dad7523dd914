#include "control/EnterManager.h"

#include <string>

#include "ads/AdManager.h"
#include "analytics/AnalyticManager.h"
#include "core/LevelManager.h"
#include "engine/BrioLog.h"
#include "engine/TextFormat.h"
#include "profile/BrioManager.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/MobleInfoManager.h"
#include "profile/SpecialLevelManager.h"
#include "profile/SqliteManager.h"
#include "profile/TemplateManager.h"

namespace flasko {

namespace {

// The boot lines are written on behalf of the plain text "EnterManager".
void InitLine(const char* name) { BrioLog::Log(std::string("EnterManager"), "Init", name); }

}  // namespace

void EnterManager::InitManager() {
    GameConfig::Init();
    InitLine("GameConfig");
    TemplateManager::Instance().Init();
    InitLine("TemplateManager");
    LanguageManager::Instance().Init();
    InitLine("LanguageManager");
    MobleInfoManager::Instance().Init();
    InitLine("MobleInfoManager");
    AnalyticManager::Instance().InitSDK();
    InitLine("AnalyticManager");
    SqliteManager::Instance().Init();
    InitLine("SqliteManager");
    LevelManager::Instance().Init();
    InitLine("LevelManager");
    SpecialLevelManager::Instance().Init();
    InitLine("SpecialLevelManager");
    AdManager::Instance().InitSDK();
    BrioManager::Instance().openAdRequest();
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
    lines.push_back(Format("profile database: {0}", (GameConfig::DBPath() / std::string(GameConfig::SqliteDataName)).string()));
    return lines;
}

}  // namespace flasko
