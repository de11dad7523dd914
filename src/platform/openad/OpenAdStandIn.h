#pragma once
// The open-app ad plugin on the desktop. "initMobileAds" starts it; its "appOpenManager"
// object fetches an ad that arrives after a set latency with a set fill rate (the same seed
// gives the same fills), answers "isAdAvailable", and "showAdIfAvailable" announces the show
// and, after the display time or when the overlay closes it, the dismissal. It also answers
// the tracking-consent question once after start-up. Everything runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "profile/NativePlugin.h"

namespace flasko {

struct OpenAdStandInSettings {
    double LoadLatencySeconds = 2.0;
    double FillRate = 1.0;  // share of fetches that bring an ad, 0 to 1
    uint32_t Seed = 1;
    double DisplaySeconds = 5.0;  // 0: stays until the overlay closes it
    std::optional<std::string> TrackingAnswer = std::string("[true]");  // none: never answers
    double TrackingDelaySeconds = 0.0;
};

// Made with std::make_shared (Install does): its delayed answers hold it weakly.
class OpenAdStandIn : public NativePluginClass, public std::enable_shared_from_this<OpenAdStandIn> {
public:
    // Runs an action on the main thread after a number of seconds (wall clock by default).
    using Delay = std::function<void(double seconds, std::function<void()> action)>;
    // Called when an ad goes on screen; the overlay calls `close` when the player closes it.
    using ShowHook = std::function<void(double displaySeconds, std::function<void()> close)>;

    // Makes the stand-in, registers it under the open-ad plugin's class name and queues the
    // tracking answer.
    static std::shared_ptr<OpenAdStandIn> Install(OpenAdStandInSettings settings = {}, Delay delay = {});

    OpenAdStandIn(OpenAdStandInSettings settings, Delay delay);

    // Queues the tracking answer (Install does this).
    void Start();
    void SetShowHook(ShowHook hook) { _showHook = std::move(hook); }

    // NativePluginClass: "initMobileAds"; the field "appOpenManager" once initialised.
    void CallStatic(std::string_view method, NativeArgs args) override;
    std::shared_ptr<NativePlugin> GetStatic(std::string_view field) override;

    // The manager object's methods.
    void FetchAd();
    bool IsAdAvailable() const { return _available; }
    void ShowAdIfAvailable();
    // Ends the current showing; nothing when none is on screen.
    void CloseAd();

    bool IsInitialised() const { return _initialised; }
    bool IsLoading() const { return _loading; }
    bool IsShowing() const { return _showing; }
    const OpenAdStandInSettings& Settings() const { return _settings; }

private:
    void Send(std::string_view method, std::string argument);
    void After(double seconds, std::function<void(OpenAdStandIn&)> action);
    bool RollFill();

    OpenAdStandInSettings _settings;
    Delay _delay;
    ShowHook _showHook;
    std::mt19937 _random;
    std::shared_ptr<NativePlugin> _manager;
    bool _initialised = false;
    bool _loading = false;
    bool _available = false;
    bool _showing = false;
    uint64_t _showingId = 0;
};

}  // namespace flasko
