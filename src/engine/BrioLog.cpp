/*
 * Builds a prefixed line and formats it before writing it to the engine's log. Empty tags and type
 * names lose their brackets too: tag "Net" without a type gives "[Brio-Velmo] [Net] message".
 */
#include "engine/BrioLog.h"

namespace flasko {

std::string BrioLog::BuildLine(std::string_view tag, std::string_view typeName, std::string_view message) {
    std::string line(Prefix);
    if (!tag.empty()) {
        line += '[';
        line += tag;
        line += "] ";
    }
    if (!typeName.empty()) {
        line += '[';
        line += typeName;
        line += "] ";
    }
    line += message;
    return line;
}

void BrioLog::Emit(const std::string& line, std::span<const FormatArg> args) {
    try {
        flasko::Log::Write(FormatComposite(line, args));
    } catch (const FormatError&) {
        // A bad format string must not lose the message, so the raw line is written with its
        // arguments, such as "3,a".
        std::string joined;
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) joined += ',';
            joined += args[i].ToText();
        }
        flasko::Log::Write("Format exception while logging message { " + line + " } with arguments { " + joined +
                           " }");
    }
}

}  // namespace flasko
