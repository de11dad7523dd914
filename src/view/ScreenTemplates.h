#pragma once
// Registers the templates of the screens this game opens by name: the preload screen, the game
// screen, the first-level tutorial ("tutorialobj") and the dialogs; the game screen's settings
// button opens the settings dialog.
namespace flasko {

class ScreenTemplates {
public:
    static void Register();
};

}  // namespace flasko
