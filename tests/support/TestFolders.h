#pragma once
// Test fixtures: a temporary folder that is removed afterwards, a packaged-data root pointed at
// such a folder (restored afterwards); CapturedLog.h captures the log lines written meanwhile.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/Resources.h"
#include "support/CapturedLog.h"

namespace flasko::test {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("flasko-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Writes the bytes exactly (no newline translation), creating folders on the way.
    void Write(std::string_view relative, std::string_view bytes) const {
        const auto file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path _path;
};

// Resources read from a fresh temporary folder until this goes out of scope.
class TempDataRoot : public TempFolder {
public:
    TempDataRoot() : _previous(Resources::Root()) { Resources::SetRoot(Path()); }
    ~TempDataRoot() { Resources::SetRoot(_previous); }

    // A text resource "<folder>/<name>.txt".
    void WriteText(std::string_view resource, std::string_view text) const {
        Write(std::string(resource) + ".txt", text);
    }

private:
    std::filesystem::path _previous;
};

}  // namespace flasko::test
