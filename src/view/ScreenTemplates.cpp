/*
 * Fills the panel manager and the resource loader with template builders, keyed by panel type or
 * by name. Register makes the whole pass, from the board through the panels and cells to the
 * smaller groups, and ends with the added registrars. The reward, coin and toast groups can also
 * be run alone, by code that needs just those. The list of registrars is the one piece of state
 * kept here.
 */
#include "view/ScreenTemplates.h"

#include <algorithm>
#include <vector>

#include "account/AccountTemplates.h"
#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "profile/CoinItem.h"
#include "profile/CoinManager.h"
#include "profile/CoinObj.h"
#include "profile/PanelPopGetCoin.h"
#include "profile/PanelPopRewardCommon.h"
#include "view/BoardTemplates.h"
#include "view/CellLevel.h"
#include "view/CellTheme.h"
#include "view/InfoDialogTemplates.h"
#include "view/PanelGame.h"
#include "view/PanelPopAbout.h"
#include "view/PanelPopExtraTube.h"
#include "view/PanelPopFirstSpecialTips.h"
#include "view/PanelPopGameComplete.h"
#include "view/PanelPopHowToPlay.h"
#include "view/PanelPopLevel.h"
#include "view/PanelPopPersonalize.h"
#include "view/PanelPopSetting.h"
#include "view/PanelPopTheme.h"
#include "view/PanelPopViewStep.h"
#include "view/PanelPreload.h"
#include "view/SpecialCellLevel.h"
#include "view/ToastManager.h"
#include "view/TutorialObj.h"

namespace flasko {

namespace {

// Replacing a template drops its cached tree; the managers only fill in what is missing.
void AddCoinViews(bool replace) {
    ResourceLoader& loader = ResourceLoader::Instance();
    using Build = void (*)(Node&);
    const std::pair<std::string_view, Build> views[] = {
        {CoinManager::CoinItemTemplate, &CoinItem::BuildTemplate},
        {CoinManager::CoinObjTemplate, &CoinObj::BuildTemplate},
    };
    // With replace false and only CoinItemTemplate registered, the first pair is skipped and
    // CoinObjTemplate is added; with replace true both are registered again.
    for (const auto& [name, build] : views)
        if (replace || !loader.Has(name)) loader.Register(std::string(name), build);
}

// The list is built on the first call, so a registrar can be added even while other globals are
// still being initialised.
std::vector<ScreenTemplates::Registrar>& Registrars() {
    static std::vector<ScreenTemplates::Registrar> registrars;
    return registrars;
}

}  // namespace

void ScreenTemplates::AddRegistrar(Registrar registrar) {
    auto& list = Registrars();
    // Null is dropped here, which lets Register call each entry without a check. Duplicates are
    // found by comparing function pointers.
    if (registrar && std::find(list.begin(), list.end(), registrar) == list.end()) list.push_back(registrar);
}

void ScreenTemplates::Register() {
    RegisterBoardTemplates();
    PanelManager& panels = PanelManager::Instance();
    panels.Register<PanelPreload>(&PanelPreload::BuildTemplate);
    panels.Register<PanelGame>(&PanelGame::BuildTemplate);
    panels.Register<PanelPopHowToPlay>(&PanelPopHowToPlay::BuildTemplate);
    panels.Register<PanelPopViewStep>(&PanelPopViewStep::BuildTemplate);
    panels.Register<PanelPopExtraTube>(&PanelPopExtraTube::BuildTemplate);
    // The game screen opens its dialogs through these hooks. The lambda captures nothing and asks
    // for the panel manager when it runs, so setting it again in a later Register changes nothing.
    PanelGame::OpenExtraTubeDialog = [] {
        PanelManager::Instance().Open<PanelPopExtraTube>(PanelLayer::PopUp);
    };
    panels.Register<PanelPopFirstSpecialTips>(&PanelPopFirstSpecialTips::BuildTemplate);
    panels.Register<PanelPopSetting>(&PanelPopSetting::BuildTemplate);
    panels.Register<PanelPopAbout>(&PanelPopAbout::BuildTemplate);
    panels.Register<PanelPopPersonalize>(&PanelPopPersonalize::BuildTemplate);
    PanelGame::OpenSettingDialog = [] { PanelManager::Instance().Open<PanelPopSetting>(PanelLayer::PopUp); };
    panels.Register<PanelPopLevel>(&PanelPopLevel::BuildTemplate);
    panels.Register<PanelPopTheme>(&PanelPopTheme::BuildTemplate);
    PanelGame::OpenThemeDialog = [] { PanelManager::Instance().Open<PanelPopTheme>(PanelLayer::PopUp); };
    ResourceLoader& loader = ResourceLoader::Instance();
    loader.Register(std::string(CellLevel::TemplateName), &CellLevel::BuildTemplate);
    loader.Register(std::string(SpecialCellLevel::TemplateName), &SpecialCellLevel::BuildTemplate);
    ResourceLoader::Instance().Register("tutorialobj", [](Node& root) { TutorialObj::BuildTemplate(root); });
    RegisterRewardDialogs();
    AccountTemplates::Register();
    RegisterToast();
    InfoDialogTemplates::Register();
    // Runs after the game's own templates are in place. A registrar must not add a new one from
    // here, since growing the vector would invalidate this loop.
    for (Registrar registrar : Registrars())
        registrar();
}

void ScreenTemplates::RegisterRewardDialogs() {
    PanelManager& panels = PanelManager::Instance();
    panels.Register<PanelPopGameComplete>(&PanelPopGameComplete::BuildTemplate);
    panels.Register<PanelPopRewardCommon>(&PanelPopRewardCommon::BuildTemplate);
    panels.Register<PanelPopGetCoin>(&PanelPopGetCoin::BuildTemplate);
    ResourceLoader::Instance().Register("celltheme", &CellTheme::BuildTemplate);
    // True makes a full registration renew the coin views, even if RegisterCoinViews put them
    // there earlier.
    AddCoinViews(true);
}

void ScreenTemplates::RegisterCoinViews() {
    AddCoinViews(false);
}

void ScreenTemplates::RegisterToast() {
    ResourceLoader& loader = ResourceLoader::Instance();
    // Unlike the coin views in a full pass, a toast template that is already there stays when
    // Register runs again.
    if (!loader.Has(ToastManager::TemplateName))
        loader.Register(std::string(ToastManager::TemplateName), &ToastManager::BuildTemplate);
}

}  // namespace flasko
