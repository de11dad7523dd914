/*
 * Sends each line to the installed sink, or to stderr when none is set. The switch is an atomic
 * read before any locking, while one mutex guards both the sink and the writing.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace flasko {

namespace {
std::atomic<bool> g_enabled{true};
std::mutex g_sinkMutex;
Log::Sink& SinkSlot() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

bool Log::IsEnabled() { return g_enabled.load(std::memory_order_relaxed); }
void Log::SetEnabled(bool enabled) { g_enabled.store(enabled, std::memory_order_relaxed); }

void Log::Write(LogLevel level, std::string_view line) {
    if (!IsEnabled()) return;
    std::lock_guard lock(g_sinkMutex);
    if (auto& sink = SinkSlot()) {
        // Runs with the mutex held, so a sink must not call Write or SetSink itself.
        sink(level, line);
        return;
    }
    std::FILE* out = stderr;
    const char* prefix = level == LogLevel::Error ? "ERROR " : (level == LogLevel::Warning ? "WARN " : "");
    // The length is passed because a string_view need not end in a zero byte.
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(g_sinkMutex);
    Sink previous = std::move(SinkSlot());
    SinkSlot() = std::move(sink);
    return previous;
}

}  // namespace flasko
