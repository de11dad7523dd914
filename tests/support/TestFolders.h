#pragma once
// Test fixtures: a temporary folder that is removed afterwards, a packaged-data root pointed at
// such a folder (restored afterwards), and a capture of the log lines written meanwhile.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/Log.h"
#include "engine/Resources.h"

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

class CapturedLog {
public:
    CapturedLog() {
        _previous = Log::SetSink([this](LogLevel, std::string_view line) {
            std::lock_guard lock(_mutex);
            lines.emplace_back(line);
        });
    }
    ~CapturedLog() { Log::SetSink(std::move(_previous)); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Lines that contain `part`.
    // Lines may arrive from other threads (an SDK's answers) while a test reads.
    std::vector<std::string> With(std::string_view part) const {
        std::lock_guard lock(_mutex);
        std::vector<std::string> found;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) found.push_back(l);
        return found;
    }

    std::vector<std::string> lines;

private:
    mutable std::mutex _mutex;
    Log::Sink _previous;
};

}  // namespace flasko::test
