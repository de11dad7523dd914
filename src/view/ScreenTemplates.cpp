#include "view/ScreenTemplates.h"

#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "view/PanelGame.h"
#include "view/PanelPopFirstSpecialTips.h"
#include "view/PanelPopHowToPlay.h"
#include "view/PanelPopViewStep.h"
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
    panels.Register<PanelPopViewStep>(&PanelPopViewStep::BuildTemplate);
    panels.Register<PanelPopFirstSpecialTips>(&PanelPopFirstSpecialTips::BuildTemplate);
    ResourceLoader::Instance().Register("tutorialobj", [](Node& root) { TutorialObj::BuildTemplate(root); });
}

}  // namespace flasko
