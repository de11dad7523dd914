#pragma once
// Wires the desktop stand-ins for Firebase, Adjust, the analytics SDK and Facebook into the
// analytics layers. The app calls it at start-up, before the boot sequence.
#include <filesystem>

namespace flasko {

class AnalyticsStandIns {
public:
    // Every stand-in records into `profileFolder`; Firebase asks the game's server
    // (GameConfigSettings::GameServerRoot) when there is one.
    static void Install(const std::filesystem::path& profileFolder);
    // At quit: the stand-ins' own threads stop (at most one answer being delivered is waited for).
    static void Shutdown();
};

}  // namespace flasko
