#pragma once
// The about page of the settings dialog: the game's icon, name and version, the terms and the
// privacy policy (web pages), and the privacy settings where ad consent applies. Tapping the
// title, the icon and the name in the right order (the developer code, a setting) switches
// developer mode on for the rest of the run.
#include <vector>

#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class Button;
class TextBase;

struct PanelPopAboutData : PanelData {};

class PanelPopAbout : public Clonable<PanelPopAbout, PanelOf<PanelPopAboutData, PanelPopBase>> {
public:
    enum class EggCode { TitleClick = 0, IconClick = 1, AppNameClick = 2 };
    static constexpr const char* DeveloperModeToast = "作弊器已开启";

    // --- parts (set by the template; the frame's TextTitle and BtnClose too) ---
    Part<Node> ImgIcon{this};
    Part<TextBase> TextContent{this};
    Part<TextBase> TextTerm{this};
    Part<Button> BtnTerm{this};
    Part<TextBase> TextPrivacy{this};
    Part<Button> BtnPrivacy{this};
    Part<TextBase> TextGDPR{this};
    Part<Button> BtnGDPR{this};

    void OnBtnTermClick();
    void OnBtnPrivacyClick();
    // Where the ad SDK asks for consent its own form opens; elsewhere our ad preferences.
    void OnBtnGDPRClick();
    // One tap of the developer code.
    void OnEggCode(EggCode code);
    const std::vector<int>& EggCodeInput() const { return _eggCodeInput; }

    static void BuildTemplate(Node& root, PanelPopAbout& panel);

protected:
    void OnPopOpen() override;

private:
    void Layout(bool showGdpr);
    static void TurnOnDeveloperMode();

    std::vector<int> _eggCodeCheatPassword;
    std::vector<int> _eggCodeInput;
};

}  // namespace flasko
