#include "platform/DesktopAds.h"

#include "engine/Scheduler.h"
#include "platform/openad/OpenAdStandIn.h"
#include "platform/zyad/DesktopAdPlugin.h"
#include "platform/zyad/HouseAdOverlay.h"
#include "view/ScreenTemplates.h"

namespace flasko {

std::shared_ptr<DesktopAdPlugin> DesktopAds::Install(const std::filesystem::path& profileFolder) {
    // With the game's templates, so every registration of them (the boot's, the tests') has the ads'.
    ScreenTemplates::AddRegistrar(&HouseAdOverlay::RegisterTemplates);
    HouseAdOverlay::RegisterTemplates();
    auto overlay = std::make_shared<HouseAdOverlay>();
    auto plugin = DesktopAdPlugin::Install(profileFolder, overlay);

    const AdPluginConfig& config = plugin->Config();
    OpenAdStandInSettings open;
    open.FillRate = config.FillRate.OpenApp;
    open.LoadLatencySeconds = config.LoadSeconds;
    open.Seed = config.Seed;
    open.DisplaySeconds = 0;      // the player closes it
    open.TrackingAnswer.reset();  // an Android device never asks for tracking permission
    // On the frame loop's real time, like the ad plugin (stepped with --fast).
    auto onFrames = [](double seconds, std::function<void()> action) {
        Scheduler::Instance().Delay(static_cast<float>(seconds), std::move(action), nullptr, true);
    };
    auto openAds = OpenAdStandIn::Install(open, onFrames);
    openAds->SetShowHook(
        [overlay](double, std::function<void()> close) { overlay->ShowOpenApp(std::move(close)); });
    return plugin;
}

}  // namespace flasko
