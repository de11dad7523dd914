#pragma once
// The one place that registers the game's templates with the resource loader: the board's
// ("tubeobj", the holders, "wateritem", "tubemoveablemark"), the screens and dialogs (under their
// panel type names), the first-level tutorial ("tutorialobj"), the theme cell, the level-select
// cells ("celllevel", "specialcelllevel"), the coin views and the toast. ResourceLoader::Names()
// lists what is registered; a test copies and opens every one. The platform adds the templates of
// its own views (the desktop ad plugin's house ads) as a registrar, which every Register runs too.
// The game screen's settings button opens the settings dialog, its theme button the theme screen.
namespace flasko {

class ScreenTemplates {
public:
    using Registrar = void (*)();

    // Every template of the game, then those of the registrars.
    static void Register();
    // Runs with every Register from now on (once per registrar, however often it is added).
    static void AddRegistrar(Registrar registrar);
    // The level complete screen, the reward dialog, the coin dialog and the coin views.
    static void RegisterRewardDialogs();
    // The coin counter and the flying coin, unless registered already (the coin manager asks).
    static void RegisterCoinViews();
    // The toast's view, unless registered already (the toast manager asks).
    static void RegisterToast();
};

}  // namespace flasko
