#include "view/ScreenTemplates.h"

#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "view/PanelGame.h"
#include "view/PanelPopAbout.h"
#include "view/PanelPopHowToPlay.h"
#include "view/PanelPopPersonalize.h"
#include "view/PanelPopSetting.h"
#include "view/PanelPreload.h"
#include "view/TutorialObj.h"
#include "view/BoardTemplates.h"

namespace flasko {

void ScreenTemplates::Register() {
    RegisterBoardTemplates();
    PanelManager& panels = PanelManager::Instance();
    panels.Register<PanelPreload>(&PanelPreload::BuildTemplate);
    panels.Register<PanelGame>(&PanelGame::BuildTemplate);
    panels.Register<PanelPopHowToPlay>(&PanelPopHowToPlay::BuildTemplate);
    panels.Register<PanelPopSetting>(&PanelPopSetting::BuildTemplate);
    panels.Register<PanelPopAbout>(&PanelPopAbout::BuildTemplate);
    panels.Register<PanelPopPersonalize>(&PanelPopPersonalize::BuildTemplate);
    PanelGame::OpenSettingDialog = [] { PanelManager::Instance().Open<PanelPopSetting>(PanelLayer::PopUp); };
    ResourceLoader::Instance().Register("tutorialobj", [](Node& root) { TutorialObj::BuildTemplate(root); });
}

}  // namespace flasko
