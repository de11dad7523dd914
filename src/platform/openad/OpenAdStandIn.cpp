/*
 * Plays an open-app ad as a small state machine driven by plugin calls. After initialisation the
 * manager object forwards fetch and show calls to its owner; a fetch goes from loading to
 * available or back to idle, and a show uses up the ad and ends by timer or by the overlay. Each
 * step the game must hear of is sent as a message through NativeMessageRouter. The flags have no
 * lock, so calls and delayed actions must share one thread.
 */
#include "platform/openad/OpenAdStandIn.h"

#include <algorithm>
#include <cmath>

#include "engine/BrioLog.h"
#include "engine/NativeMessageRouter.h"
#include "engine/WallClockDelay.h"
#include "profile/BrioManager.h"

namespace flasko {

namespace {

template <class... Args>
void AdLine(std::string_view message, const Args&... args) {
    BrioLog::Log(std::string("OpenAdStandIn"), "OpenAd", message, args...);
}

// Turns seconds into whole milliseconds, 2.5 becoming 2500. Negative delays become 0, and the cap
// of 2.0e9 keeps the value within a 32-bit int.
void WallClockAfter(double seconds, std::function<void()> action) {
    const double ms = std::max(0.0, seconds) * 1000.0;
    WallClockDelay::Schedule(static_cast<int>(std::lround(std::min(ms, 2.0e9))), std::move(action));
}

// The object behind the class's "appOpenManager" field.
class AppOpenManager : public NativePlugin {
public:
    // Held weakly because the owner keeps this manager in a shared pointer; a strong pointer back
    // would keep both alive for good.
    explicit AppOpenManager(std::weak_ptr<OpenAdStandIn> owner) : _owner(std::move(owner)) {}

    void Call(std::string_view method, NativeArgs) override {
        auto owner = _owner.lock();
        if (!owner) return;
        if (method == "fetchAd") {
            owner->FetchAd();
        } else if (method == "showAdIfAvailable") {
            owner->ShowAdIfAvailable();
        } else {
            AdLine("Unknown method {0}", method);
        }
    }
    bool CallBool(std::string_view method, NativeArgs) override {
        auto owner = _owner.lock();
        // Once the owner is gone, this method too falls through to the log line and false.
        if (owner && method == "isAdAvailable") return owner->IsAdAvailable();
        AdLine("Unknown bool method {0}", method);
        return false;
    }
    std::optional<std::string> CallString(std::string_view method, NativeArgs) override {
        AdLine("Unknown text method {0}", method);
        return std::nullopt;
    }

private:
    std::weak_ptr<OpenAdStandIn> _owner;
};

}  // namespace

std::shared_ptr<OpenAdStandIn> OpenAdStandIn::Install(OpenAdStandInSettings settings, Delay delay) {
    auto standIn = std::make_shared<OpenAdStandIn>(std::move(settings), std::move(delay));
    NativePluginClasses::Register(std::string(BrioManager::DefaultClazzName), standIn);
    // Start needs the shared pointer to exist already: After takes weak_from_this, which is empty
    // during construction, and the queued answer would then be dropped.
    standIn->Start();
    return standIn;
}

// An empty delay selects the wall clock. The generator is seeded from _settings, so that member
// must stay declared before _random.
OpenAdStandIn::OpenAdStandIn(OpenAdStandInSettings settings, Delay delay)
    : _settings(std::move(settings)),
      _delay(delay ? std::move(delay) : Delay(WallClockAfter)),
      _random(_settings.Seed) {}

void OpenAdStandIn::Start() {
    if (!_settings.TrackingAnswer) return;
    After(_settings.TrackingDelaySeconds,
          [](OpenAdStandIn& self) { self.Send("EmitTrackingAgreeEvent", *self._settings.TrackingAnswer); });
}

void OpenAdStandIn::CallStatic(std::string_view method, NativeArgs) {
    if (method != "initMobileAds") {
        AdLine("Unknown static method {0}", method);
        return;
    }
    // A repeated initialisation keeps the manager already handed out and sends no second success
    // message.
    if (_initialised) return;
    _initialised = true;
    // Set before the success message goes out, so a receiver that asks for the field on hearing it
    // finds the manager.
    _manager = std::make_shared<AppOpenManager>(weak_from_this());
    AdLine("Started");
    Send("EmitGoogleOpenAdsInitSuccess", "true");
}

std::shared_ptr<NativePlugin> OpenAdStandIn::GetStatic(std::string_view field) {
    return field == BrioManager::PluginObjectField ? _manager : nullptr;
}

void OpenAdStandIn::FetchAd() {
    // At most one ad is loading, waiting or on screen; a fetch during any of these is dropped.
    if (!_initialised || _loading || _available || _showing) return;
    _loading = true;
    After(_settings.LoadLatencySeconds, [](OpenAdStandIn& self) {
        self._loading = false;
        if (self.RollFill()) {
            self._available = true;
            AdLine("Ad loaded");
        } else {
            AdLine("No fill");
        }
    });
}

void OpenAdStandIn::ShowAdIfAvailable() {
    if (_showing) return;
    // This call only starts a fetch. The ad is not shown when it arrives; the caller has to ask
    // again.
    if (!_available) {
        AdLine("No ad to show; fetching one");
        FetchAd();
        return;
    }
    // The state changes before the message and the hook run, so a close called from inside the
    // hook already finds a showing to end.
    _available = false;
    _showing = true;
    // Ties each close to its own showing. If showing 1 is closed at 2 s and showing 2 starts at 4
    // s, the first one's 5 s timer compares 1 with 2 and leaves the new ad alone.
    const uint64_t id = ++_showingId;
    Send("EmitGoogleOpenAdsShowEvent", "");
    if (_showHook) {
        std::weak_ptr<OpenAdStandIn> weak = weak_from_this();
        _showHook(_settings.DisplaySeconds, [weak, id] {
            auto self = weak.lock();
            if (self && self->_showingId == id) self->CloseAd();
        });
    }
    if (_settings.DisplaySeconds <= 0) return;  // on screen until the player closes it
    After(_settings.DisplaySeconds, [id](OpenAdStandIn& self) {
        if (self._showingId == id) self.CloseAd();
    });
}

void OpenAdStandIn::CloseAd() {
    // Timer and overlay may both get here for one showing; the first sends the dismissal and the
    // second finds the flag cleared.
    if (!_showing) return;
    _showing = false;
    Send("EmitGoogleOpenAdsDismissEvent", "");
}

void OpenAdStandIn::Send(std::string_view method, std::string argument) {
    NativeMessageRouter::Instance().Send(std::string(BrioManager::ObjectName), std::string(method),
                                         std::move(argument));
}

// The pending action holds the object weakly, so it is dropped if the object has gone by the time
// it is due.
void OpenAdStandIn::After(double seconds, std::function<void(OpenAdStandIn&)> action) {
    std::weak_ptr<OpenAdStandIn> weak = weak_from_this();
    _delay(seconds, [weak, action = std::move(action)] {
        if (auto self = weak.lock()) action(*self);
    });
}

bool OpenAdStandIn::RollFill() {
    // Drawn by hand from the engine's output, which the standard fixes, so a seed gives the
    // same fills on every standard library.
    const double roll = static_cast<double>(_random() >> 8) / 16777216.0;
    // The shift leaves 24 bits, so the roll is at least 0 and below 1. With the strict comparison
    // a rate of 0 never fills and a rate of 1 always does; a roll of 0.5 fills at 0.6 but not at
    // 0.5.
    return roll < std::clamp(_settings.FillRate, 0.0, 1.0);
}

}  // namespace flasko
