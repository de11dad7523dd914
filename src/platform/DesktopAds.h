#pragma once
// Wires the desktop's ad plugins into the game: the ad-mediation plugin (with the house-ad
// overlay and the settings of "ad_plugin.json" in the profile folder) and the open-app ad plugin,
// whose ads show through the same overlay. The app calls it at start-up, before the boot, unless
// ads are off.
#include <filesystem>
#include <memory>

namespace flasko {

class DesktopAdPlugin;

class DesktopAds {
public:
    static std::shared_ptr<DesktopAdPlugin> Install(const std::filesystem::path& profileFolder);
};

}  // namespace flasko
