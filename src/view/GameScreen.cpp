/*
 * Finds the game screen among the open panels by its interface, so callers need not know the
 * panel's class.
 */
#include "view/GameScreen.h"

#include "engine/PanelManager.h"

namespace flasko {

bool GameScreen::IsTopPanel() {
    return dynamic_cast<GameScreen*>(PanelManager::Instance().TopPanel()) != nullptr;
}

GameScreen* GameScreen::FindOpen() {
    for (Panel* panel : PanelManager::Instance().OpenPanels()) {
        // A closing screen is still listed but must not be returned.
        if (panel->IsClosing()) continue;
        if (auto* screen = dynamic_cast<GameScreen*>(panel)) return screen;
    }
    return nullptr;
}

}  // namespace flasko
