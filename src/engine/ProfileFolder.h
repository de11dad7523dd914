#pragma once
// Where the player's profile lives: the user's data folder (SDL_GetPrefPath, XDG on Linux),
// or the folder given with --data-dir. Created on first use.
#include <filesystem>

namespace flasko {

class ProfileFolder {
public:
    static const std::filesystem::path& Path();
    // Overrides the folder (command line --data-dir, tests). Takes effect for later calls.
    static void SetOverride(std::filesystem::path folder);
};

}  // namespace flasko
