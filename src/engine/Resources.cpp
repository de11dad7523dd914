#include "engine/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace flasko {

namespace fs = std::filesystem;

namespace {

fs::path DefaultRoot() {
    if (const char* env = std::getenv("FLASKO_DATA"); env && *env) return fs::path(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // The build tree keeps data beside bin/; an installed game in share/flasko.
        for (const fs::path& candidate : {exe.parent_path().parent_path() / "data",
                                          exe.parent_path().parent_path() / "share" / "flasko"}) {
            if (fs::is_directory(candidate, ec)) return candidate;
        }
    }
    return fs::current_path(ec) / "data";
}

fs::path& RootSlot() {
    static fs::path root = DefaultRoot();
    return root;
}

// Resource names come from code and data, never from the player; still, keep them inside the root.
bool IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    for (const auto& part : fs::path(relative)) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

const fs::path& Resources::Root() {
    return RootSlot();
}
void Resources::SetRoot(fs::path root) {
    RootSlot() = std::move(root);
}

fs::path Resources::FilePath(std::string_view relative) {
    return Root() / fs::path(relative);
}

std::optional<std::string> Resources::ReadFile(std::string_view relative) {
    if (!IsSafeRelative(relative)) return std::nullopt;
    std::ifstream in(FilePath(relative), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Resources::LoadText(std::string_view path) {
    std::string relative(path);
    relative += ".txt";
    return ReadFile(relative).value_or(std::string());
}

std::string Resources::LoadText(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '/';
    path += name;
    return LoadText(path);
}

bool Resources::HasText(std::string_view path) {
    std::string relative(path);
    relative += ".txt";
    if (!IsSafeRelative(relative)) return false;
    std::error_code ec;
    return fs::is_regular_file(FilePath(relative), ec);
}

}  // namespace flasko
