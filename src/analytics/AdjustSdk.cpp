/*
 * Gives the Adjust environment and log level values their names as text. The returned views point
 * at string literals, so they stay valid for the whole run.
 */
#include "analytics/AdjustSdk.h"

namespace flasko {

std::string_view EnumName(AdjustEnvironment value) {
    switch (value) {
        case AdjustEnvironment::Sandbox:
            return "Sandbox";
        case AdjustEnvironment::Production:
            return "Production";
    }
    // Reached only by a value outside the enumerators, which yields an empty view.
    return {};
}

std::string_view EnumName(AdjustLogLevel value) {
    switch (value) {
        case AdjustLogLevel::Verbose:
            return "Verbose";
        case AdjustLogLevel::Debug:
            return "Debug";
        case AdjustLogLevel::Info:
            return "Info";
        case AdjustLogLevel::Warn:
            return "Warn";
        case AdjustLogLevel::Error:
            return "Error";
        case AdjustLogLevel::Assert:
            return "Assert";
        case AdjustLogLevel::Suppress:
            return "Suppress";
    }
    return {};
}

}  // namespace flasko
