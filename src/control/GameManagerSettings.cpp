#include "control/GameManagerSettings.h"

#include "view/GameColors.h"

namespace flasko {

GameManagerSettings GameManagerSettings::Configured() {
    GameManagerSettings s;
    const auto& colours = GameColors::List();
    s.colorArr.assign(colours.begin(), colours.end());
    s.waterSounds = {"pour"};
    return s;
}

}  // namespace flasko
