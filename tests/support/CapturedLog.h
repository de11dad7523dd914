#pragma once
// The log lines written while this lives (the sink and the log's on/off switch are restored
// afterwards, so a test may switch the log off and on).
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace flasko::test {

class CapturedLog {
public:
    CapturedLog() : _wasEnabled(Log::IsEnabled()) {
        _previous = Log::SetSink([this](LogLevel, std::string_view line) {
            std::lock_guard lock(_mutex);
            lines.emplace_back(line);
        });
    }
    ~CapturedLog() {
        Log::SetSink(std::move(_previous));
        Log::SetEnabled(_wasEnabled);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Lines that contain `part`. Lines may arrive from other threads (an SDK's answers) while a
    // test reads.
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
    bool _wasEnabled;
};

}  // namespace flasko::test
