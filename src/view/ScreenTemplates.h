#pragma once
// Registers the templates of the screens this game opens by name: the preload screen, the game
// screen, the first-level tutorial ("tutorialobj"), and the hint and help dialogs.
namespace flasko {

class ScreenTemplates {
public:
    static void Register();
};

}  // namespace flasko
