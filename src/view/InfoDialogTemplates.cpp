/*
 * Hands the panel manager the template builders of five dialogs and installs the hook through
 * which Firebase code opens the update notice. The hook looks the panel manager up again when it
 * runs, so it captures nothing.
 */
#include "view/InfoDialogTemplates.h"

#include "analytics/FirebaseManager.h"
#include "engine/PanelManager.h"
#include "view/PanelPopFeedback.h"
#include "view/PanelPopGDPR.h"
#include "view/PanelPopPrivacy.h"
#include "view/PanelPopRate.h"
#include "view/PanelPopUpdate.h"

namespace flasko {

void InfoDialogTemplates::Register() {
    PanelManager& panels = PanelManager::Instance();
    panels.Register<PanelPopRate>(&PanelPopRate::BuildTemplate);
    panels.Register<PanelPopFeedback>(&PanelPopFeedback::BuildTemplate);
    panels.Register<PanelPopUpdate>(&PanelPopUpdate::BuildTemplate);
    panels.Register<PanelPopGDPR>(&PanelPopGDPR::BuildTemplate);
    panels.Register<PanelPopPrivacy>(&PanelPopPrivacy::BuildTemplate);
    FirebaseManager::OpenUpdateDialog = [](const FirebaseManager::FirebaseUpdateInfo& info) {
        PanelPopUpdateData data;
        // The info is only borrowed from the caller, so it goes into the dialog's own data before
        // that is moved into Open.
        data.FirebaseUpdateInfo = info;
        PanelManager::Instance().Open<PanelPopUpdate>(PanelLayer::PopUp, std::move(data));
    };
}

}  // namespace flasko
