#pragma once
// Registers the templates of the screens this game opens by name: the preload screen, the game
// screen, the first-level tutorial ("tutorialobj"), the hint and help dialogs, the win's dialogs
// and the menu dialogs; the game screen's settings button opens the settings dialog.
namespace flasko {

class ScreenTemplates {
public:
    static void Register();
    // The level complete screen, the reward dialog, the coin dialog and the coin views.
    static void RegisterRewardDialogs();
};

}  // namespace flasko
