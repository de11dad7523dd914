/*
 * Tells the panel manager how to build each account dialog, pairing a panel type with its static
 * BuildTemplate function.
 */
#include "account/AccountTemplates.h"

#include "account/PanelPopDeleteAccountConfirm.h"
#include "account/PanelPopDeleteAccountFail.h"
#include "account/PanelPopLogOut.h"
#include "account/PanelPopMigration.h"
#include "account/PanelPopMigrationConfirm.h"
#include "account/PanelPopMigrationDetail.h"
#include "account/PanelPopSignIn.h"
#include "account/PanelPopSyncState.h"
#include "engine/PanelManager.h"

namespace flasko {

// The builders are passed by address and not called here. The type argument and the function must
// belong to the same class, or a request for one dialog would be tied to another's template. A
// dialog added to this group needs its own header and line here.
void AccountTemplates::Register() {
    PanelManager& panels = PanelManager::Instance();
    panels.Register<PanelPopMigration>(&PanelPopMigration::BuildTemplate);
    panels.Register<PanelPopSyncState>(&PanelPopSyncState::BuildTemplate);
    panels.Register<PanelPopMigrationDetail>(&PanelPopMigrationDetail::BuildTemplate);
    panels.Register<PanelPopMigrationConfirm>(&PanelPopMigrationConfirm::BuildTemplate);
    panels.Register<PanelPopLogOut>(&PanelPopLogOut::BuildTemplate);
    panels.Register<PanelPopDeleteAccountConfirm>(&PanelPopDeleteAccountConfirm::BuildTemplate);
    panels.Register<PanelPopDeleteAccountFail>(&PanelPopDeleteAccountFail::BuildTemplate);
    panels.Register<PanelPopSignIn>(&PanelPopSignIn::BuildTemplate);
}

}  // namespace flasko
