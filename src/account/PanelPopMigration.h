#pragma once
// The sign-in choice of the account flow: Facebook, and Apple where the platform offers it (or
// the configuration shows it). A sign-in that reports success closes the dialog and starts the
// fetch flow.
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class TextBase;

struct PanelPopMigrationData : PanelData {};

class PanelPopMigration : public Clonable<PanelPopMigration, PanelOf<PanelPopMigrationData, PanelPopBase>> {
public:
    Part<TextBase> TextDes{this};
    Part<BtnCommon> BtnFacebook{this};
    Part<BtnCommon> BtnApple{this};

    // PlatformUtil.IsHighVersion(13), or the configuration's ShowAppleSignIn.
    static bool ShowsApple();

    void OnBtnFacebookClick();
    void OnBtnAppleClick();

    static void BuildTemplate(Node& root, PanelPopMigration& panel);

protected:
    void OnPopOpen() override;
    void OnCloseButton() override;
};

}  // namespace flasko
