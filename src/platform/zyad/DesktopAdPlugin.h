#pragma once
// The ad-mediation plugin on the desktop: the far side of the ad binding. It answers every
// method of the plugin's entry class, keeps each ad unit's state, answers a load after a short
// delay (filled or not, as ad_plugin.json says), shows its ads as house ads on the ad layer, and
// sends every event back as a JSON text to ZySdkCallbacks.OnZyCallback through the native message
// path, as a phone's plugin does. Its delays run on the frame loop's real time (stepped with
// --fast and in tests). Every call that changes something and every event it sends is recorded
// in "ad_plugin_events.jsonl" in the profile folder. Main thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ads/ZyAdConstants.h"
#include "platform/StandInFiles.h"
#include "platform/zyad/AdPluginConfig.h"
#include "profile/NativePlugin.h"

namespace flasko {

class HouseAdOverlay;

class DesktopAdPlugin : public NativePluginClass, public std::enable_shared_from_this<DesktopAdPlugin> {
public:
    static constexpr const char* RecordFile = "ad_plugin_events.jsonl";
    static constexpr const char* SdkVersion = "desktop-1.0";
    // From the SDK start call to its answer, and from a consent check to its result.
    static constexpr double StartSeconds = 0.2;
    // A shown banner or MREC loads a fresh ad this often while auto-refresh is on.
    static constexpr double RefreshSeconds = 30;
    // A failed interstitial or rewarded load is tried again after this, when asked to.
    static constexpr double RetrySeconds = 5;

    using Delay = std::function<void(double seconds, std::function<void()> action)>;

    enum class Format { Banner, MRec, Interstitial, Rewarded };
    enum class UnitState { Idle, Loading, Ready, Failed };
    struct Unit {
        std::string Id;
        Format Kind = Format::Banner;
        UnitState State = UnitState::Idle;
        bool Visible = false;  // banner, MREC: shown and not hidden (on screen once loaded)
        bool Showing = false;  // interstitial, rewarded: on screen
        AdPosition Position = AdPosition::BottomCenter;
        bool AutoRefresh = true;
        bool ReloadAfterFailed = false;
        std::map<std::string, std::string> Extra;
        uint64_t Generation = 0;  // a destroy or a new load makes older answers stale
        int Loads = 0;
    };

    // Registers the plugin under the entry class name of the ad settings, with the settings of
    // the profile folder's ad_plugin.json.
    static std::shared_ptr<DesktopAdPlugin> Install(const std::filesystem::path& profileFolder,
                                                    std::shared_ptr<HouseAdOverlay> overlay);
    // Registers `plugin` (and the token builder) under the names the game looks up.
    static void Register(const std::shared_ptr<DesktopAdPlugin>& plugin);

    DesktopAdPlugin(AdPluginConfig config, std::shared_ptr<HouseAdOverlay> overlay,
                    std::filesystem::path recordFile, Delay delay = {});
    ~DesktopAdPlugin() override;

    // NativePluginClass: the entry class's static methods.
    void CallStatic(std::string_view method, NativeArgs args) override;
    bool CallStaticBool(std::string_view method, NativeArgs args) override;
    int CallStaticInt(std::string_view method, NativeArgs args) override;
    double CallStaticDouble(std::string_view method, NativeArgs args) override;
    std::optional<std::string> CallStaticString(std::string_view method, NativeArgs args) override;
    std::shared_ptr<NativePlugin> GetStatic(std::string_view) override { return nullptr; }

    // What it holds (tests, the mediation debugger).
    const Unit* FindUnit(std::string_view id) const;
    bool Initialised() const { return _initialised; }
    Mediation CurrentMediation() const { return _mediation; }
    const AdPluginConfig& Config() const { return _config; }
    const std::map<std::string, std::string>& AdjustTokens() const { return _adjustTokens; }
    std::optional<bool> UserConsent() const { return _consent; }
    double LifetimeAdValue() const { return _ltv; }
    HouseAdOverlay& Overlay() { return *_overlay; }

private:
    void Start(Mediation mediation);
    void Load(Format format, NativeArgs args);
    void FinishLoad(const std::string& id, uint64_t generation);
    void ShowInline(Format format, NativeArgs args);
    void HideInline(Format format, const std::string& id);
    void PutOnScreen(Unit& unit);
    void ScheduleRefresh(Unit& unit);
    void ShowFullScreen(Format format, NativeArgs args);
    void Destroy(const std::string& id);
    bool RollFill(Format format);
    bool OtherMediationsUnit(const std::string& id) const;
    Unit& UnitFor(const std::string& id, Format format);
    Unit* Find(std::string_view id);

    // The plugin's own remote configuration: ad_plugin.json, then the game's remote values.
    std::optional<nlohmann::json> RemoteValue(std::string_view key) const;

    void Send(std::string_view type, const std::string& id, const std::optional<std::string>& error = {});
    void SendJson(const nlohmann::ordered_json& event);
    void After(double seconds, std::function<void(DesktopAdPlugin&)> action);
    void Record(std::string_view method, NativeArgs args);

    AdPluginConfig _config;
    std::shared_ptr<HouseAdOverlay> _overlay;
    JsonLinesFile _record;
    Delay _delay;
    std::mt19937 _random;
    std::map<std::string, Unit, std::less<>> _units;
    bool _initialised = false;
    bool _starting = false;
    Mediation _mediation = Mediation::Max;
    int _failNextLoads = 0;
    int _displayFailures = 0;
    bool _debug = false;
    bool _logTaEvent = false;
    std::optional<bool> _consent;
    std::map<std::string, std::string> _adjustTokens;
    double _ltv = 0;
};

}  // namespace flasko
