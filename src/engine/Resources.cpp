/*
 * Turns slash-separated resource names into paths below one data root and reads the files found
 * there into strings. The root lives in two function-local statics, one a path and one text with a
 * trailing slash; SetRoot rewrites both without a lock, so it must not run beside a read on
 * another thread. File reads pass through ReadInto, which checks the name before it touches the
 * disk, and the text variants only append ".txt" first.
 */
#include "engine/Resources.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace flasko {

namespace fs = std::filesystem;

namespace {

// A non-empty FLASKO_DATA wins without a check that it exists. For an executable /opt/g/bin/game
// the candidates are /opt/g/data, then /opt/g/share/flasko.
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
    // DefaultRoot runs once, on first use, even when that first use is SetRoot about to replace
    // the result.
    static fs::path root = DefaultRoot();
    return root;
}

// The root as text with a trailing slash, for building paths without path objects.
std::string& RootText() {
    static std::string text = RootSlot().string() + "/";
    return text;
}

// Resource names come from code and data, never from the player; still, keep them inside the root.
bool IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    for (size_t start = 0; start <= relative.size();) {
        // On the last part find gives npos; min turns that into the size, so start ends past it
        // and the loop stops. Whole parts are compared: "a/../b" is refused, "a..b" passes.
        const size_t slash = std::min(relative.find('/', start), relative.size());
        if (relative.substr(start, slash - start) == "..") return false;
        start = slash + 1;
    }
    return true;
}

// The whole file, by one open and as many reads as it takes; false when it cannot be opened.
bool ReadWhole(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Starting from the string's capacity lets a reused buffer be filled without allocating. The
    // floor of 4096 keeps the size above zero, which the doubling below relies on.
    out.resize(std::max<size_t>(out.capacity(), 4096));
    size_t size = 0;
    for (;;) {
        // A read of zero bytes would look like the end of the file, so there must be room before
        // each read. A 10000-byte file grows the buffer from 4096 to 8192 to 16384.
        if (size == out.size()) out.resize(out.size() * 2);
        const ssize_t got = ::read(fd, out.data() + size, out.size() - size);
        if (got < 0 && errno == EINTR) continue;
        // Zero is the end of the file, a negative count a failure. Both close the descriptor and
        // trim the spare bytes, but after a failure `out` holds only what had arrived.
        if (got <= 0) {
            ::close(fd);
            out.resize(size);
            return got == 0;
        }
        size += static_cast<size_t>(got);
    }
}

}  // namespace

const fs::path& Resources::Root() {
    return RootSlot();
}
void Resources::SetRoot(fs::path root) {
    RootSlot() = std::move(root);
    // The text must follow the path, or ReadInto would go on reading below the old root.
    RootText() = RootSlot().string() + "/";
}

fs::path Resources::FilePath(std::string_view relative) {
    return Root() / fs::path(relative);
}

std::optional<std::string> Resources::ReadFile(std::string_view relative) {
    std::string out;
    if (!ReadInto(relative, out)) return std::nullopt;
    return out;
}

bool Resources::ReadInto(std::string_view relative, std::string& out) {
    // A refused name returns before `out` is touched.
    if (!IsSafeRelative(relative)) return false;
    std::string path = RootText();
    path += relative;
    return ReadWhole(path, out);
}

bool Resources::ReadTextInto(std::string_view path, std::string& out) {
    std::string relative(path);
    relative += ".txt";
    return ReadInto(relative, out);
}

std::string Resources::LoadText(std::string_view path) {
    std::string relative(path);
    relative += ".txt";
    // A missing file and an empty one look the same here; ReadTextInto tells them apart.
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
