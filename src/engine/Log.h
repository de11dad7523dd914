#pragma once
// The engine's log: one sink for every line the game writes, with a global switch.
// When the switch is off, callers must not even build their lines (see BrioLog).
#include <functional>
#include <string_view>

namespace flasko {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static bool IsEnabled();
    static void SetEnabled(bool enabled);

    static void Write(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Replaces where lines go (stderr when unset); returns the previous sink. Tests capture with it.
    static Sink SetSink(Sink sink);
};

}  // namespace flasko
