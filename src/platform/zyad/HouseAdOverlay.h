#pragma once
// Puts the desktop ad plugin's house ads on screen, on the ad layer above every dialog: the
// banner and the MREC beside the game, the interstitial, rewarded, open-app and consent screens
// over it. While a full-screen ad is up the banner and the MREC are covered (undrawn) and sound is
// muted; both come back as they were. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ZyAdConstants.h"
#include "engine/Node.h"

namespace flasko {

class HouseAdOverlay : public std::enable_shared_from_this<HouseAdOverlay> {
public:
    using Action = std::function<void()>;

    // The templates of every house ad (the app and the tests call it once).
    static void RegisterTemplates();

    void ShowBanner(AdPosition position, Action clicked);
    void HideBanner();
    bool BannerShowing() const;
    void ShowMrec(AdPosition position, Action clicked);
    void HideMrec();
    bool MrecShowing() const;

    void ShowInterstitial(const std::string& unitId, float closeAfterSeconds, Action clicked, Action closed);
    void ShowRewarded(const std::string& unitId, float videoSeconds, Action clicked, Action rewarded,
                      Action closed);
    void ShowOpenApp(Action closed);
    void ShowConsent(std::function<void(std::optional<bool>)> dismissed);

    // Full-screen ads on screen now.
    int FullScreenCount() const { return _fullScreen; }

private:
    Node* Inline(NodeHandle& handle, std::string_view templateName, AdPosition position);
    // Wraps a full-screen ad's close: the sound comes back with the last one.
    Action BeginFullScreen(Action closed);
    void EndFullScreen();
    void RefreshInline();

    NodeHandle _banner;
    NodeHandle _mrec;
    bool _bannerOn = false;
    bool _mrecOn = false;
    int _fullScreen = 0;
    bool _soundWasOn = true;
};

}  // namespace flasko
