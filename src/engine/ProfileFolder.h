#pragma once
// Where the player's profile lives: the user's data folder (SDL_GetPrefPath, XDG on Linux),
// or the folder given with --data-dir. Created on first use, readable by its owner only.
#include <filesystem>

namespace flasko {

class ProfileFolder {
public:
    static const std::filesystem::path& Path();
    // Overrides the folder (command line --data-dir, tests). Takes effect for later calls.
    static void SetOverride(std::filesystem::path folder);

    // The profile holds device ids, event logs and progress: its folders are the owner's only
    // (0700) and so are its files (0600), wherever --data-dir puts them.
    static void CreatePrivate(const std::filesystem::path& folder);
    static void MakePrivate(const std::filesystem::path& file);
};

}  // namespace flasko
