#pragma once
// Wires the desktop stand-ins for Firebase, Adjust, the analytics SDK and Facebook into the
// analytics layers. The app calls it at start-up, before the boot sequence.
#include <filesystem>

namespace flasko {

class AnalyticsStandIns {
public:
    // Every stand-in records into `profileFolder`.
    static void Install(const std::filesystem::path& profileFolder);
};

}  // namespace flasko
