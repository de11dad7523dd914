#pragma once
// The game's debug log: "[Brio-Velmo] [tag] [WriterType] message", composite-formatted.
// Nothing is built while the engine's log is switched off.
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/TextFormat.h"
#include "engine/TypeName.h"

namespace flasko {

class BrioLog {
public:
    static constexpr std::string_view Prefix = "[Brio-Velmo] ";

    template <class T, class... Args>
    static void Log(const T& writer, std::string_view tag, std::string_view message, const Args&... args) {
        if (!flasko::Log::IsEnabled()) return;
        const FormatArg list[] = {FormatArg(args)..., FormatArg(int64_t{0})};
        Emit(BuildLine(tag, TypeNameOf(writer), message), std::span<const FormatArg>(list, sizeof...(Args)));
    }

    template <class... Args>
    static void StaticLog(std::string_view tag, std::string_view message, const Args&... args) {
        if (!flasko::Log::IsEnabled()) return;
        const FormatArg list[] = {FormatArg(args)..., FormatArg(int64_t{0})};
        Emit(BuildLine(tag, {}, message), std::span<const FormatArg>(list, sizeof...(Args)));
    }

    // The line before formatting; exposed for tests.
    static std::string BuildLine(std::string_view tag, std::string_view typeName, std::string_view message);

private:
    static void Emit(const std::string& line, std::span<const FormatArg> args);
};

}  // namespace flasko
