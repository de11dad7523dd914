#pragma once
// The game's sound effects, each a recipe of the synthesiser.
#include <span>

#include "Synth.h"

namespace flasko::soundgen {

struct ClipRecipe {
    const char* name;       // the clip's file name without ".wav"
    const char* character;  // what it should sound like
    Buffer (*make)();
};

std::span<const ClipRecipe> AllClips();

}  // namespace flasko::soundgen
