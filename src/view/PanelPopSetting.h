#pragma once
// The settings dialog of the game screen: sound and vibration switches, the about page, continue,
// the version, and (once the developer code has been entered on the about page) the developer
// tools. It closes itself when a level starts. The level select, the theme screen, cloud save,
// feedback, rating and sharing have rows shown only with every entry offered
// (GameConfigSettings::ShowAllEntries), and the level select and theme screen buttons among the
// developer tools, which take those rows' place in developer mode; the row of a feature this build
// does not offer (removing ads) exists but stays hidden.
#include <string>

#include "control/GameEvents.h"
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class BtnSwitch;
class CellSettingContent;
class TextBase;

struct PanelPopSettingData : PanelData {};

class PanelPopSetting : public Clonable<PanelPopSetting, PanelOf<PanelPopSettingData, PanelPopBase>> {
public:
    // The card's height without the developer tools.
    static constexpr float _popBgHight = 900;
    static constexpr int CheatCoins = 1000;

    // --- parts (set by the template; the frame's TextTitle and BtnClose too) ---
    Part<CellSettingContent> CellLevel{this};
    Part<CellSettingContent> CellTheme{this};
    Part<CellSettingContent> CellSound{this};
    Part<CellSettingContent> CellVibrate{this};
    Part<CellSettingContent> CellColorBlind{this};
    Part<CellSettingContent> CellTransfer{this};
    Part<CellSettingContent> CellFeedBack{this};
    Part<CellSettingContent> CellRate{this};
    Part<CellSettingContent> CellShareApp{this};
    Part<CellSettingContent> CellAbout{this};
    Part<BtnSwitch> BtnSwitchSound{this};
    Part<BtnSwitch> BtnSwitchVibrate{this};
    Part<BtnSwitch> BtnSwitchColorBlind{this};
    Part<TextBase> TextVersionCode{this};
    Part<Node> ImgGameLogo{this};
    Part<BtnCommon> BtnContinue{this};
    Part<Node> BtnRemovedAd{this};

    // Developer tools, shown only in developer mode.
    Part<Node> DeveloperGroup{this};
    Part<BtnCommon> BtnCheatComplete{this};
    Part<BtnCommon> BtnCheatAutoSolve{this};
    Part<BtnCommon> BtnCheatTenStep{this};
    Part<BtnCommon> BtnCheatAllStep{this};
    Part<BtnCommon> BtnCheatAddCoin{this};
    Part<BtnCommon> BtnCheatCheckLevel{this};
    Part<BtnCommon> BtnCheatLastLevel{this};
    Part<BtnCommon> BtnCheatNextLevel{this};
    Part<BtnCommon> BtnCheatLevelSelect{this};
    Part<BtnCommon> BtnCheatTheme{this};
    Part<BtnCommon> BtnCheatMrec{this};
    Part<BtnCommon> BtnCheatAdDebugger{this};
    Part<TextBase> TextCheatResult{this};

    // --- rows ---
    void OnCellSoundClick();
    void OnCellVibrateClick();
    // Every colour's symbol on the board's layers and streams, or none.
    void OnCellColorBlindClick();
    void OnCellAboutClick();
    // The feedback form and the rate dialog over this one; the share text through the native
    // plugin.
    void OnCellFeedBackClick();
    void OnCellRateClick();
    void OnCellShareAppClick();
    // Cloud save: the sign-in choice, or the fetch when signed in already.
    void OnCellTransferClick();
    // The level select and the theme screen, over this dialog.
    void OnCellLevelClick();
    void OnCellThemeClick();
    // Close button, continue, logo and the back key: the close button stops taking taps first,
    // so a double tap cannot close twice. False when the dialog was already closing.
    bool CloseDialog(bool playSound = true);

    // --- developer tools (those that act on the board close the dialog first) ---
    // Wins the level in play at once.
    void CheatComplete();
    // The controller solves the board as it stands and plays the moves.
    void CheatAutoSolve();
    // Plays the short (viewAll false) or the whole solution, as after a rewarded video.
    void CheatViewStep(bool viewAll);
    void CheatAddCoin();
    // Looks for levels that start with a complete tube and shows what it found.
    void CheatCheckLevel();
    // Plays the level `delta` away from the current one, fresh.
    void CheatJumpLevel(int delta);
    // Shows the MREC over the game (closing the dialog) until the menu opens again.
    void CheatMrec();
    // The ad SDK's mediation debugger (the desktop plugin logs its ad units).
    void CheatAdDebugger();

    static void BuildTemplate(Node& root, PanelPopSetting& panel);

protected:
    void OnPopOpen() override;
    void OnPopClose() override;
    void OnBack() override;
    void OnCloseButton() override;

private:
    void OnStartGame(const GEvent_Start_Game&);
    void RefreshSwitch();
    void Layout();

    bool _registered = false;
};

}  // namespace flasko
