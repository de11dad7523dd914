/*
 * Joins prefix and message into one line for the engine log; D and E give identical output.
 */
#include "ads/ZyLogger.h"

#include <string>

#include "engine/Log.h"

namespace flasko {

namespace {

void Write(std::string_view message) {
    // Both switches are tested before the line is built, so a muted log costs no string work.
    if (!ZyLogger::LogEnabled() || !Log::IsEnabled()) return;
    std::string line(ZyLogger::Prefix);
    line += message;
    Log::Write(line);
}

}  // namespace

void ZyLogger::D(std::string_view message) {
    Write(message);
}

void ZyLogger::E(std::string_view message) {
    Write(message);
}

}  // namespace flasko
