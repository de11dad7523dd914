#pragma once
// The ad bridge's own log: "Debug [ZY_AD_SDK] " and the message, written only while it is on
// (ZyAdSdk::EnableDebug switches it) and the engine's log is on. Main thread.
#include <string_view>

namespace flasko {

class ZyLogger {
public:
    static constexpr std::string_view Prefix = "Debug [ZY_AD_SDK] ";

    static bool LogEnabled() { return _logEnabled; }
    static void SetLogEnabled(bool enabled) { _logEnabled = enabled; }

    static void D(std::string_view message);
    static void E(std::string_view message);

private:
    static inline bool _logEnabled = false;
};

}  // namespace flasko
