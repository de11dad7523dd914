#include "engine/ProfileFolder.h"

#include <SDL.h>

#include <system_error>

namespace flasko {

namespace fs = std::filesystem;

namespace {
fs::path& Slot() {
    static fs::path path;
    return path;
}
bool& Created() {
    static bool created = false;
    return created;
}
}  // namespace

const fs::path& ProfileFolder::Path() {
    fs::path& p = Slot();
    if (p.empty()) {
        if (char* pref = SDL_GetPrefPath("BrioVelmo", "Flasko")) {
            p = pref;
            SDL_free(pref);
        } else {
            p = fs::temp_directory_path() / "flasko-profile";
        }
    }
    if (!Created()) {  // every store lookup asks for the folder; make it once
        std::error_code ec;
        fs::create_directories(p, ec);
        Created() = true;
    }
    return p;
}

void ProfileFolder::SetOverride(fs::path folder) {
    Slot() = std::move(folder);
    Created() = false;
}

}  // namespace flasko
