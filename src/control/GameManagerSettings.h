#pragma once
// The values configured on the game controller's scene object: the liquid colours, the pour
// sounds and the three pour times. Kept in one place so the feel of a pour is tuned here.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "view/Palette.h"

namespace flasko {

struct GameManagerSettings {
    // The pouring tube's trip to the receiving tube, and back.
    float startMoveTubeTime = 0.25f;
    float endMoveTubeTime = 0.25f;
    // Pour time of one layer (the whole pour in fast mode).
    float pullTime = 0.3f;
    // Colour of each colour index; entry 0 is the empty colour. The game's unless set.
    Palette palette;
    // Pour sounds; the configuration picks entry Water_Sound.
    std::vector<std::string> waterSounds;

    // The game's values: the game's palette and the "pour" clip.
    static GameManagerSettings Configured();
};

}  // namespace flasko
