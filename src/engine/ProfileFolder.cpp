/*
 * Resolves the profile folder lazily and remembers it in a static path, with a separate static
 * flag for whether it has been created. Path() fills in the path if it is empty, then makes the
 * folder; SetOverride() replaces the path and clears the flag, so the next Path() call creates the
 * new folder.
 */
#include "engine/ProfileFolder.h"

#include <SDL.h>

#include <system_error>

namespace flasko {

namespace fs = std::filesystem;

namespace {
fs::path& FolderSlot() {
    static fs::path path;
    return path;
}
bool& Created() {
    static bool created = false;
    return created;
}
}  // namespace

const fs::path& ProfileFolder::Path() {
    fs::path& p = FolderSlot();
    if (p.empty()) {
        if (char* pref = SDL_GetPrefPath("BrioVelmo", "Flasko")) {
            p = pref;
            // SDL allocates the returned string, and the caller has to release it with SDL_free.
            SDL_free(pref);
        } else {
            p = fs::temp_directory_path() / "flasko-profile";
        }
    }
    if (!Created()) {  // every store lookup asks for the folder; make it once
        CreatePrivate(p);
        Created() = true;
    }
    return p;
}

void ProfileFolder::CreatePrivate(const fs::path& folder) {
    // Every folder made on the way is private, not only the last one.
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return;
    // Parents come first: for /a/b/c with only /a present, b is made and then c. A root is its own
    // parent, which ends the recursion.
    if (folder.has_parent_path() && folder.parent_path() != folder) CreatePrivate(folder.parent_path());
    if (fs::create_directory(folder, ec))
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
}

void ProfileFolder::MakePrivate(const fs::path& file) {
    std::error_code ec;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
}

void ProfileFolder::SetOverride(fs::path folder) {
    FolderSlot() = std::move(folder);
    Created() = false;
}

}  // namespace flasko
