#include "view/ScreenTemplates.h"

#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "profile/CoinItem.h"
#include "profile/CoinManager.h"
#include "profile/CoinObj.h"
#include "profile/PanelPopGetCoin.h"
#include "profile/PanelPopRewardCommon.h"
#include "view/BoardTemplates.h"
#include "view/CellTheme.h"
#include "view/InfoDialogTemplates.h"
#include "view/PanelGame.h"
#include "view/PanelPopAbout.h"
#include "view/PanelPopExtraTube.h"
#include "view/PanelPopFirstSpecialTips.h"
#include "view/PanelPopGameComplete.h"
#include "view/PanelPopHowToPlay.h"
#include "view/PanelPopPersonalize.h"
#include "view/PanelPopSetting.h"
#include "view/PanelPopViewStep.h"
#include "view/PanelPreload.h"
#include "view/TutorialObj.h"

namespace flasko {

void ScreenTemplates::Register() {
    RegisterBoardTemplates();
    PanelManager& panels = PanelManager::Instance();
    panels.Register<PanelPreload>(&PanelPreload::BuildTemplate);
    panels.Register<PanelGame>(&PanelGame::BuildTemplate);
    panels.Register<PanelPopHowToPlay>(&PanelPopHowToPlay::BuildTemplate);
    panels.Register<PanelPopViewStep>(&PanelPopViewStep::BuildTemplate);
    panels.Register<PanelPopExtraTube>(&PanelPopExtraTube::BuildTemplate);
    PanelGame::OpenExtraTubeDialog = [] {
        PanelManager::Instance().Open<PanelPopExtraTube>(PanelLayer::PopUp);
    };
    panels.Register<PanelPopFirstSpecialTips>(&PanelPopFirstSpecialTips::BuildTemplate);
    panels.Register<PanelPopSetting>(&PanelPopSetting::BuildTemplate);
    panels.Register<PanelPopAbout>(&PanelPopAbout::BuildTemplate);
    panels.Register<PanelPopPersonalize>(&PanelPopPersonalize::BuildTemplate);
    PanelGame::OpenSettingDialog = [] { PanelManager::Instance().Open<PanelPopSetting>(PanelLayer::PopUp); };
    ResourceLoader::Instance().Register("tutorialobj", [](Node& root) { TutorialObj::BuildTemplate(root); });
    RegisterRewardDialogs();
    InfoDialogTemplates::Register();
}

void ScreenTemplates::RegisterRewardDialogs() {
    PanelManager& panels = PanelManager::Instance();
    panels.Register<PanelPopGameComplete>(&PanelPopGameComplete::BuildTemplate);
    panels.Register<PanelPopRewardCommon>(&PanelPopRewardCommon::BuildTemplate);
    panels.Register<PanelPopGetCoin>(&PanelPopGetCoin::BuildTemplate);
    ResourceLoader& loader = ResourceLoader::Instance();
    loader.Register("celltheme", &CellTheme::BuildTemplate);
    loader.Register(std::string(CoinManager::CoinItemTemplate), &CoinItem::BuildTemplate);
    loader.Register(std::string(CoinManager::CoinObjTemplate), &CoinObj::BuildTemplate);
}

}  // namespace flasko
