/*
 * Builds a settings value from the header's defaults and a single pour sound.
 */
#include "control/GameManagerSettings.h"

namespace flasko {

GameManagerSettings GameManagerSettings::Configured() {
    GameManagerSettings s;
    s.waterSounds = {"pour"};
    return s;
}

}  // namespace flasko
