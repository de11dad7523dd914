/*
 * Answers the game's native ad calls on the desktop with house ads and timers. Calls arrive by
 * method name in the CallStatic family and work on one Unit per ad unit id, whose State goes from
 * idle through loading to ready or failed, and back to idle when a full-screen show uses it up.
 * Answers return as JSON events through NativeMessageRouter. Loads fail until Start has finished;
 * a full-screen ad needs a finished load, while a banner or MREC may be shown first and appears
 * once its load succeeds.
 */
#include "platform/zyad/DesktopAdPlugin.h"

#include <algorithm>
#include <cctype>

#include "ads/AdConfig.h"
#include "ads/ZySdkCallbacks.h"
#include "analytics/FirebaseHelper.h"
#include "engine/JsonInput.h"
#include "engine/Log.h"
#include "engine/NativeMessageRouter.h"
#include "engine/Scheduler.h"
#include "platform/zyad/DesktopAdTokens.h"
#include "platform/zyad/HouseAdOverlay.h"

// Sections: start-up and registration; the method table; loads; banner and MREC; full-screen
// ads; remote configuration; events and the record.

namespace flasko {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The three helpers below read loosely typed arguments: where no value of the wanted type is
// found, the caller gets a null pointer or the fallback, and the call goes on.
const std::string* TextArg(NativeArgs args, size_t i) {
    return NativeArgAs<std::string>(args, i);
}
int IntArg(NativeArgs args, size_t i, int fallback = 0) {
    const int* v = NativeArgAs<int>(args, i);
    return v ? *v : fallback;
}
bool BoolArg(NativeArgs args, size_t i, bool fallback = false) {
    const bool* v = NativeArgAs<bool>(args, i);
    return v ? *v : fallback;
}

std::string_view FormatName(DesktopAdPlugin::Format format) {
    switch (format) {
        case DesktopAdPlugin::Format::Banner:
            return "banner";
        case DesktopAdPlugin::Format::MRec:
            return "mrec";
        case DesktopAdPlugin::Format::Interstitial:
            return "interstitial";
        case DesktopAdPlugin::Format::Rewarded:
            return "rewarded";
    }
    return {};
}

// The events of a format: loaded, load failed, display failed.
struct FormatEvents {
    std::string_view loaded, loadFailed, displayFailed;
};
// Banner and MREC have no display-failed event; the empty name is not sent, because only
// ShowFullScreen uses that field.
FormatEvents EventsOf(DesktopAdPlugin::Format format) {
    switch (format) {
        case DesktopAdPlugin::Format::Banner:
            return {"OnBannerLoadedCallback", "OnBannerLoadFailedCallback", ""};
        case DesktopAdPlugin::Format::MRec:
            return {"OnMRecLoadedCallback", "OnMRecLoadFailedCallback", ""};
        case DesktopAdPlugin::Format::Interstitial:
            return {"OnInterstitialLoadedCallback", "OnInterstitialLoadFailedCallback",
                    "OnInterstitialDisplayFailedCallback"};
        case DesktopAdPlugin::Format::Rewarded:
            return {"OnRvLoadedCallback", "OnRvLoadFailedCallback", "OnRvDisplayFailedCallback"};
    }
    return {};
}

// What one impression earns, in US dollars (the plugin's lifetime ad value adds them up).
double ImpressionValue(DesktopAdPlugin::Format format) {
    switch (format) {
        case DesktopAdPlugin::Format::Banner:
            return 0.0004;
        case DesktopAdPlugin::Format::MRec:
            return 0.001;
        case DesktopAdPlugin::Format::Interstitial:
            return 0.012;
        case DesktopAdPlugin::Format::Rewarded:
            return 0.02;
    }
    return 0;
}

// Makes an argument fit for the record. Bundles are walked recursively, and a null bundle becomes
// an empty object; a native object has no JSON form, so just its presence is noted.
Json ArgJson(const NativeArg& arg) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, NativeNull>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, NativeObject>) {
                return v ? "<object>" : Json(nullptr);
            } else if constexpr (std::is_same_v<T, NativeBundlePtr>) {
                Json bundle = Json::object();
                if (v) {
                    for (const auto& [key, value] : v->Entries)
                        bundle[key] = ArgJson(value);
                }
                return bundle;
            } else {
                return v;
            }
        },
        arg);
}

void Line(const std::string& message) {
    Log::Write("Desktop ad plugin: " + message);
}

}  // namespace

// --- start-up and registration ---

std::shared_ptr<DesktopAdPlugin> DesktopAdPlugin::Install(const std::filesystem::path& profileFolder,
                                                          std::shared_ptr<HouseAdOverlay> overlay) {
    auto plugin = std::make_shared<DesktopAdPlugin>(AdPluginConfig::Load(profileFolder), std::move(overlay),
                                                    profileFolder / RecordFile);
    Register(plugin);
    return plugin;
}

// The class names come from the ad settings, so the game's calls by those names reach this plugin
// and its token builder.
void DesktopAdPlugin::Register(const std::shared_ptr<DesktopAdPlugin>& plugin) {
    const AdConfigSettings& settings = AdConfig::Settings();
    NativePluginClasses::Register(settings.PluginClassName, plugin);
    NativePluginClasses::Register(settings.TokenBuilderClassName,
                                  std::make_shared<DesktopAdTokenBuilderClass>());
}

DesktopAdPlugin::DesktopAdPlugin(AdPluginConfig config, std::shared_ptr<HouseAdOverlay> overlay,
                                 std::filesystem::path recordFile, Delay delay)
    : _config(std::move(config)),
      _overlay(std::move(overlay)),
      _record(std::move(recordFile)),
      _delay(std::move(delay)),
      _random(_config.Seed),
      _failNextLoads(_config.FailNextLoads),
      _displayFailures(_config.DisplayFailures) {
    // Without a delay from the caller, time comes from the Scheduler. The plugin is passed as the
    // owner, which is what lets the destructor cancel whatever is still waiting.
    if (!_delay) {
        _delay = [this](double seconds, std::function<void()> action) {
            Scheduler::Instance().Delay(static_cast<float>(seconds), std::move(action), this, true);
        };
    }
}

DesktopAdPlugin::~DesktopAdPlugin() {
    // The default delay's actions capture a raw `this`, so they must be stopped here. HasInstance
    // is asked first because the scheduler may already be gone, or may never have been made.
    if (Scheduler::HasInstance()) Scheduler::Instance().StopOwner(this);
}

// Takes the mediation even when the SDK is started or starting, but runs the start-up once:
// _starting covers the wait and _initialised the time after it, so a repeated call brings no
// second OnSdkInitializedCallback.
void DesktopAdPlugin::Start(Mediation mediation) {
    _mediation = mediation;
    if (_initialised || _starting) return;
    _starting = true;
    After(StartSeconds, [](DesktopAdPlugin& self) {
        self._starting = false;
        self._initialised = true;
        Line(std::string("started with ") + (self._mediation == Mediation::Admob ? "AdMob" : "MAX"));
        self.SendJson({{"type", "OnSdkInitializedCallback"}});
    });
}

// --- the method table ---

void DesktopAdPlugin::CallStatic(std::string_view method, NativeArgs args) {
    // Recorded before the dispatch, so ignored and unknown methods show up in the record as well.
    Record(method, args);
    const std::string id = TextArg(args, 0) ? *TextArg(args, 0) : std::string();
    if (method == "initializeSdk") return Start(_mediation);
    if (method == "initializeSdkWithMediation") return Start(MediationFromCode(IntArg(args, 0)));
    if (method == "setDefaultMediationPlatform") {
        // The default counts only until start-up has finished; after that, switchMediationPlatform
        // is the call that changes it.
        if (!_initialised) _mediation = MediationFromCode(IntArg(args, 0));
        return;
    }
    if (method == "switchMediationPlatform") {
        _mediation = MediationFromCode(IntArg(args, 0));
        return;
    }
    if (method == "enableDebug") {
        _debug = BoolArg(args, 0);
        return;
    }
    if (method == "showMediationDebugger") {
        Line(std::string("mediation ") + (_mediation == Mediation::Admob ? "AdMob" : "MAX") + ", " +
             std::to_string(_units.size()) + " ad units");
        for (const auto& [unitId, unit] : _units) {
            // Indexed by the unit's state, so the order must match the UnitState enum.
            static constexpr const char* states[] = {"idle", "loading", "ready", "failed"};
            Line("  " + std::string(FormatName(unit.Kind)) + " " + unitId + ": " +
                 states[static_cast<int>(unit.State)] + (unit.Visible || unit.Showing ? ", on screen" : ""));
        }
        return;
    }
    if (method == "onRemoteConfigFetchCompleted") return;
    if (method == "initConsentManager") {
        After(StartSeconds, [](DesktopAdPlugin& self) {
            self.SendJson(
                {{"type", "OnConsentCheckResult"}, {"isSubjectToGDPR", self._config.SubjectToGdpr}});
        });
        return;
    }
    if (method == "setHasUserConsent") {
        _consent = BoolArg(args, 0);
        return;
    }

    if (method == "loadBanner") return Load(Format::Banner, args);
    if (method == "showBanner") return ShowInline(Format::Banner, args);
    if (method == "hideBanner") return HideInline(Format::Banner, id);
    if (method == "loadMRec") return Load(Format::MRec, args);
    if (method == "showMRec") return ShowInline(Format::MRec, args);
    if (method == "hideMRec") return HideInline(Format::MRec, id);
    if (method == "loadInterstitial") return Load(Format::Interstitial, args);
    if (method == "showInterstitial") return ShowFullScreen(Format::Interstitial, args);
    if (method == "loadRv") return Load(Format::Rewarded, args);
    if (method == "showRv") return ShowFullScreen(Format::Rewarded, args);
    // The id alone picks the unit, so the four calls share one path whatever the format.
    if (method == "destroyBanner" || method == "destroyMRec" || method == "destroyInterstitial" ||
        method == "destroyRv")
        return Destroy(id);
    if (method == "enableBannerAutoRefresh" || method == "enableMRecAutoRefresh") {
        Unit& unit = UnitFor(id, method == "enableBannerAutoRefresh" ? Format::Banner : Format::MRec);
        unit.AutoRefresh = BoolArg(args, 1, true);
        // A banner already on screen needs its timer started now; one shown later gets it from
        // PutOnScreen.
        if (unit.AutoRefresh && unit.Visible) ScheduleRefresh(unit);
        return;
    }
    if (method == "setInterstitialReloadAfterFailed" || method == "setRVReloadAfterFailed") {
        UnitFor(id, method == "setRVReloadAfterFailed" ? Format::Rewarded : Format::Interstitial)
            .ReloadAfterFailed = BoolArg(args, 1);
        return;
    }
    if (method == "setBannerExtraParametersForMax" || method == "setMRecExtraParametersForMax" ||
        method == "setInterstitialExtraParametersForMax" || method == "setRewardedExtraParametersForMax") {
        const Format format = method == "setBannerExtraParametersForMax"     ? Format::Banner
                              : method == "setMRecExtraParametersForMax"     ? Format::MRec
                              : method == "setRewardedExtraParametersForMax" ? Format::Rewarded
                                                                             : Format::Interstitial;
        const std::string* key = TextArg(args, 1);
        const std::string* value = TextArg(args, 2);
        // A key without a text value is stored with an empty one; without a key there is nothing
        // to store.
        if (key) UnitFor(id, format).Extra[*key] = value ? *value : std::string();
        return;
    }
    if (method == "setAdjustTokens") {
        const NativeObject* object = NativeArgAs<NativeObject>(args, 0);
        // A missing argument, a null object and an object of another class all end up as a null
        // set here, and the tokens from an earlier call stay in place.
        const auto* set = object ? dynamic_cast<const DesktopAdTokenSet*>(object->get()) : nullptr;
        if (!set) {
            Line("setAdjustTokens without a built token set; ignored");
            return;
        }
        _adjustTokens = set->Tokens;
        return;
    }
    if (method == "setIsLogTaEvent") {
        _logTaEvent = BoolArg(args, 0);
        return;
    }
    // Reported and kept in the record only.
    if (method == "reportShowAdLimitedByClient" || method == "setGameLevel" || method == "setUserId" ||
        method == "setExtraParameter" || method == "setDayCountSinceInstall" || method == "trackEvent")
        return;
    Line("unknown method " + std::string(method));
}

bool DesktopAdPlugin::CallStaticBool(std::string_view method, NativeArgs args) {
    const std::string* id = TextArg(args, 0);
    if (method == "isSdkInitialized") return _initialised;
    if (method == "isSubjectToGDPR") return _config.SubjectToGdpr;
    if (method == "isLogTaEvent") return _logTaEvent;
    if (method == "isBannerReady" || method == "isMRecReady" || method == "isInterstitialReady" ||
        method == "isRvReady") {
        // FindUnit and not UnitFor, so that asking about an unknown id does not create a unit.
        const Unit* unit = id ? FindUnit(*id) : nullptr;
        return unit && unit->State == UnitState::Ready;
    }
    if (method == "getRcBool") {
        const auto value = id ? RemoteValue(*id) : std::nullopt;
        // A remote value of another type counts as absent: the number 1 does not pass for true,
        // and the caller's own default is returned.
        return value && value->is_boolean() ? value->get<bool>() : BoolArg(args, 1);
    }
    if (method == "showConsentDialog") {
        // The one method here that does something and does not just answer a question, so it is
        // the one that goes into the record.
        Record(method, args);
        const bool force = BoolArg(args, 0);
        // Any earlier answer, a refusal included, keeps the form away unless the call forces it.
        // False tells the game that no form opened, so no OnConsentDialogDismiss will follow.
        if (!_config.SubjectToGdpr || (_consent && !force)) return false;
        std::weak_ptr<DesktopAdPlugin> weak = weak_from_this();
        _overlay->ShowConsent([weak](std::optional<bool> answer) {
            auto self = weak.lock();
            if (!self) return;
            // A form closed without an answer leaves the earlier consent as it was, yet the
            // dismiss event is still sent, since the game was told that a form is open.
            if (answer) self->_consent = answer;
            self->SendJson({{"type", "OnConsentDialogDismiss"}});
        });
        return true;
    }
    Line("unknown bool method " + std::string(method));
    return false;
}

int DesktopAdPlugin::CallStaticInt(std::string_view method, NativeArgs args) {
    if (method == "getPlatform") return MediationCode(_mediation);
    if (method == "getFrequencyOfEvent") return 0;  // no revenue threshold is ever crossed here
    if (method == "getRcInt") {
        const std::string* key = TextArg(args, 0);
        const auto value = key ? RemoteValue(*key) : std::nullopt;
        // A fractional value such as 2.5 is not rounded; it gives the caller's default.
        if (value && value->is_number_integer()) return value->get<int>();
        return IntArg(args, 1);
    }
    Line("unknown int method " + std::string(method));
    return 0;
}

double DesktopAdPlugin::CallStaticDouble(std::string_view method, NativeArgs args) {
    if (method == "getLtAdValue") return _ltv;
    if (method == "getRcDouble") {
        const std::string* key = TextArg(args, 0);
        const auto value = key ? RemoteValue(*key) : std::nullopt;
        // Whole numbers pass too, so a remote 3 is returned as 3.0.
        if (value && value->is_number()) return value->get<double>();
        const double* fallback = NativeArgAs<double>(args, 1);
        return fallback ? *fallback : 0;
    }
    Line("unknown double method " + std::string(method));
    return 0;
}

std::optional<std::string> DesktopAdPlugin::CallStaticString(std::string_view method, NativeArgs args) {
    if (method == "getSdkVersion") return std::string(SdkVersion);
    if (method == "getRcString") {
        const std::string* key = TextArg(args, 0);
        const auto value = key ? RemoteValue(*key) : std::nullopt;
        if (value && value->is_string()) return value->get<std::string>();
        const std::string* fallback = TextArg(args, 1);
        return fallback ? *fallback : std::string();
    }
    Line("unknown text method " + std::string(method));
    return std::nullopt;
}

// --- loads ---

DesktopAdPlugin::Unit& DesktopAdPlugin::UnitFor(const std::string& id, Format format) {
    // Creates the unit on first mention, so settings and shows may come before the first load. The
    // format counts only at creation here; Load sets Kind anew on each call.
    auto it = _units.find(id);
    if (it == _units.end()) {
        it = _units.emplace(id, Unit{}).first;
        it->second.Id = id;
        it->second.Kind = format;
    }
    return it->second;
}

DesktopAdPlugin::Unit* DesktopAdPlugin::Find(std::string_view id) {
    const auto it = _units.find(id);
    return it == _units.end() ? nullptr : &it->second;
}

const DesktopAdPlugin::Unit* DesktopAdPlugin::FindUnit(std::string_view id) const {
    const auto it = _units.find(id);
    return it == _units.end() ? nullptr : &it->second;
}

// AdMob ad unit ids have the account's "ca-app-pub-" form; MAX ids are 16 hexadecimal characters.
bool DesktopAdPlugin::OtherMediationsUnit(const std::string& id) const {
    // Compares two yes-or-no facts: an id starting with "ca-app-pub-" under MAX gives true !=
    // false, so the unit is foreign; the same id under AdMob gives true != true, so it is
    // accepted.
    const bool admobId = id.rfind("ca-app-pub-", 0) == 0;
    return admobId != (_mediation == Mediation::Admob);
}

void DesktopAdPlugin::Load(Format format, NativeArgs args) {
    const std::string* idArg = TextArg(args, 0);
    if (!idArg || idArg->empty()) {
        Line("a load without an ad unit id; ignored");
        return;
    }
    const std::string id = *idArg;
    Unit& unit = UnitFor(id, format);
    unit.Kind = format;
    // Set before the checks below, so even a load that is turned away or already answered moves
    // the unit's next showing to the new place.
    if (format == Format::Banner || format == Format::MRec) unit.Position = PositionFromCode(IntArg(args, 1));
    const FormatEvents events = EventsOf(format);
    // This refusal and the next leave State alone and go out at once. The automatic retry belongs
    // to FinishLoad, so the game has to ask again itself.
    if (!_initialised) return Send(events.loadFailed, id, "the ad SDK is not initialised");
    if (OtherMediationsUnit(id))
        return Send(events.loadFailed, id, "the ad unit belongs to the other mediation");
    if (unit.State == UnitState::Loading) return;  // its answer is on the way
    // An ad that is still unused is announced again without a new load, so it takes no fill draw
    // and uses up none of the forced failures.
    if (unit.State == UnitState::Ready) return Send(events.loaded, id);
    unit.State = UnitState::Loading;
    ++unit.Loads;
    // Each load gets its own number, and the delayed answer carries it, so that FinishLoad can
    // tell it from the answer to another load. The id is captured and not the unit, which may be
    // destroyed during the wait.
    const uint64_t generation = ++unit.Generation;
    After(_config.LoadSeconds, [id, generation](DesktopAdPlugin& self) { self.FinishLoad(id, generation); });
}

void DesktopAdPlugin::FinishLoad(const std::string& id, uint64_t generation) {
    Unit* unit = Find(id);
    // Drops an answer whose unit was destroyed or has moved on to another load since the timer was
    // set.
    if (!unit || unit->Generation != generation || unit->State != UnitState::Loading) return;
    const FormatEvents events = EventsOf(unit->Kind);
    std::optional<std::string> error;
    // The forced failures are counted over all units and formats together. They come before the
    // draw and take no random number: with fail_next_loads at 2, the third load gets the seed's
    // first draw.
    if (_failNextLoads > 0) {
        --_failNextLoads;
        error = "the load was set to fail (fail_next_loads)";
    } else if (!RollFill(unit->Kind)) {
        error = "no fill";
    }
    if (error) {
        unit->State = UnitState::Failed;
        Send(events.loadFailed, id, error);
        // The retry goes through Load, so a second failure arms the next one, and this repeats
        // until an ad fills or the game turns the setting off.
        if (unit->ReloadAfterFailed) {
            After(RetrySeconds, [id](DesktopAdPlugin& self) {
                Unit* again = self.Find(id);
                // The game may have destroyed the unit or loaded it again itself during the wait;
                // then this retry has nothing left to do.
                if (!again || again->State != UnitState::Failed) return;
                const std::string idCopy = id;
                const NativeArg list[] = {ToNativeArg(idCopy), ToNativeArg(NativeNull{})};
                self.Load(again->Kind, list);
            });
        }
        return;
    }
    unit->State = UnitState::Ready;
    Send(events.loaded, id);
    // Covers a show that came before its load had finished, and a refresh of a banner or MREC that
    // is already up.
    if (unit->Visible) PutOnScreen(*unit);
}

bool DesktopAdPlugin::RollFill(Format format) {
    const AdPluginFillRates& fill = _config.FillRate;
    const double rate = format == Format::Banner         ? fill.Banner
                        : format == Format::MRec         ? fill.MRec
                        : format == Format::Interstitial ? fill.Interstitial
                                                         : fill.Rewarded;
    // Drawn by hand from the engine's output, which the standard fixes: a seed gives the same
    // fills everywhere.
    const double roll = static_cast<double>(_random() >> 8) / 16777216.0;
    // A 32-bit draw without its low 8 bits, divided by 2^24, lies from 0 up to but not including
    // 1. So a rate of 1 always fills and a rate of 0 never does; a draw of 2147483648 gives 0.5,
    // which fills at 0.6 but not at 0.5.
    return roll < std::clamp(rate, 0.0, 1.0);
}

void DesktopAdPlugin::Destroy(const std::string& id) {
    Unit* unit = Find(id);
    if (!unit) return;
    // Hidden while the unit can still be found: HideInline looks it up by id, and after the erase
    // the ad would stay on the overlay.
    if (unit->Visible) HideInline(unit->Kind, id);
    _units.erase(_units.find(id));
}

// --- banner and MREC ---

void DesktopAdPlugin::ShowInline(Format format, NativeArgs args) {
    const std::string* id = TextArg(args, 0);
    if (!id || id->empty()) return;
    Unit& unit = UnitFor(*id, format);
    // One banner and one MREC on screen: showing a unit hides the others of its format.
    for (auto& [otherId, other] : _units) {
        // Done before the new unit goes up, because the overlay is told to hide a format and not a
        // unit: hiding afterwards would take the new ad down. HideInline erases nothing, so the
        // loop over _units may go on.
        if (otherId != *id && other.Kind == format && other.Visible) HideInline(format, otherId);
    }
    unit.Visible = true;
    // A unit that is not ready is only marked visible; FinishLoad puts it up when the ad arrives.
    if (unit.State == UnitState::Ready) PutOnScreen(unit);
}

void DesktopAdPlugin::PutOnScreen(Unit& unit) {
    const std::string id = unit.Id;
    std::weak_ptr<DesktopAdPlugin> weak = weak_from_this();
    const bool banner = unit.Kind == Format::Banner;
    auto clicked = [weak, id, banner] {
        if (auto self = weak.lock())
            self->Send(banner ? "OnBannerClickedCallback" : "OnMRecClickedCallback", id);
    };
    // Read before the overlay call, which changes the answer. A banner that replaces itself, after
    // a refresh or a repeated show, earns nothing here; ScheduleRefresh adds the value of a
    // refreshed ad.
    const bool wasOnScreen = banner ? _overlay->BannerShowing() : _overlay->MrecShowing();
    if (banner) {
        _overlay->ShowBanner(unit.Position, clicked);
    } else {
        _overlay->ShowMrec(unit.Position, clicked);
    }
    if (!wasOnScreen) _ltv += ImpressionValue(unit.Kind);
    // Each time the ad goes up the next refresh is armed, which keeps the cycle running.
    if (unit.AutoRefresh) ScheduleRefresh(unit);
}

// Arms one refresh, tied to the unit's current load. If two timers wait for the same load, say
// after showBanner was called twice, the first to fire raises Generation and the second finds a
// mismatch and stops. Hiding the unit or turning auto-refresh off also ends it.
void DesktopAdPlugin::ScheduleRefresh(Unit& unit) {
    const std::string id = unit.Id;
    const uint64_t generation = unit.Generation;
    After(RefreshSeconds, [id, generation](DesktopAdPlugin& self) {
        Unit* shown = self.Find(id);
        if (!shown || shown->Generation != generation || !shown->Visible || !shown->AutoRefresh) return;
        // The old ad stays on the overlay during the load, but the unit no longer counts as ready.
        // The load is started here directly, because Load would answer a ready unit with its
        // present ad.
        shown->State = UnitState::Loading;
        const uint64_t next = ++shown->Generation;
        ++shown->Loads;
        self.After(self._config.LoadSeconds, [id, next](DesktopAdPlugin& s) { s.FinishLoad(id, next); });
        self._ltv += ImpressionValue(shown->Kind);
    });
}

void DesktopAdPlugin::HideInline(Format format, const std::string& id) {
    Unit* unit = Find(id);
    // Hiding a unit that is not visible must stop here: the overlay's banner or MREC may belong to
    // another unit, and the call below would remove it.
    if (!unit || !unit->Visible) return;
    unit->Visible = false;
    if (format == Format::Banner) {
        _overlay->HideBanner();
    } else {
        _overlay->HideMrec();
    }
}

// --- full-screen ads ---

void DesktopAdPlugin::ShowFullScreen(Format format, NativeArgs args) {
    const std::string* idArg = TextArg(args, 0);
    if (!idArg) return;
    const std::string id = *idArg;
    const FormatEvents events = EventsOf(format);
    Unit* unit = Find(id);
    if (!unit || unit->State != UnitState::Ready)
        return Send(events.displayFailed, id, "the ad is not ready");
    // Checked across both full-screen formats, and before the ad is used up, so a show refused
    // here leaves the ad ready for a later try.
    if (_overlay->FullScreenCount() > 0) return Send(events.displayFailed, id, "another ad is on screen");
    // Set ahead of the forced failure, so a show that fails to display also costs the ad and the
    // game has to load again.
    unit->State = UnitState::Idle;  // a shown ad is used up
    if (_displayFailures > 0) {
        --_displayFailures;
        return Send(events.displayFailed, id, "the show was set to fail (display_failures)");
    }
    unit->Showing = true;
    _ltv += ImpressionValue(format);
    const bool rewarded = format == Format::Rewarded;
    // The game hears that the ad opened before the overlay is called, so opened and displayed come
    // ahead of any click, reward or close event.
    Send(rewarded ? "OnRvOpenedCallback" : "OnInterstitialOpenedCallback", id);
    Send(rewarded ? "OnRvDisplayedCallback" : "OnInterstitialDisplayedCallback", id);

    std::weak_ptr<DesktopAdPlugin> weak = weak_from_this();
    auto clicked = [weak, id, rewarded] {
        if (auto self = weak.lock())
            self->Send(rewarded ? "OnRvClickedCallback" : "OnInterstitialClickedCallback", id);
    };
    auto closed = [weak, id, rewarded] {
        auto self = weak.lock();
        if (!self) return;
        // Looked up again by id, since the unit may have been destroyed while its ad was on
        // screen. The closed event goes out either way, so a game waiting for it can go on.
        if (Unit* shown = self->Find(id)) shown->Showing = false;
        self->Send(rewarded ? "OnRvClosedCallback" : "OnInterstitialClosedCallback", id);
    };
    if (!rewarded) {
        _overlay->ShowInterstitial(id, static_cast<float>(_config.InterstitialCloseSeconds), clicked, closed);
        return;
    }
    // The reward has an event of its own, apart from closing, so the closed event alone does not
    // mean that a reward was earned.
    auto earned = [weak, id] {
        auto self = weak.lock();
        if (!self) return;
        OrderedJson event = {{"type", "OnRvRewardedCallback"},
                             {"ad_id", id},
                             {"reward_label", "reward"},
                             {"reward_amount", 1}};
        self->SendJson(event);
    };
    _overlay->ShowRewarded(id, static_cast<float>(_config.RewardedSeconds), clicked, earned, closed);
}

// --- remote configuration ---

std::optional<nlohmann::json> DesktopAdPlugin::RemoteValue(std::string_view key) const {
    // The settings file wins over everything else, so one key can be overridden for a single
    // profile. The mediation follows, and the game's own remote values come last.
    const auto it = _config.RemoteConfig.find(key);
    if (it != _config.RemoteConfig.end()) return *it;
    if (key == ZyRemoteConfigKeys::AdSdkMediation) return Json(MediationCode(_config.Mediation));
    // The game's remote values serve the plugin too (one remote-config project on a phone).
    const auto text = FirebaseHelper::Instance().GetRemoteConfigValue(key, RemoteConfigType::String);
    if (!text) return std::nullopt;
    const std::string& raw = std::get<std::string>(*text);
    // Remote values arrive as text and get their type here: "true" becomes a boolean and "12" a
    // number. Text that is not JSON, such as a bare word, is kept as a string.
    Json value = ParseJsonInput(raw);
    if (value.is_discarded()) return Json(raw);
    return value;
}

// --- events and the record ---

void DesktopAdPlugin::Send(std::string_view type, const std::string& id,
                           const std::optional<std::string>& error) {
    OrderedJson event = {{"type", type}, {"ad_id", id}};
    if (error) event["error"] = *error;
    SendJson(event);
}

void DesktopAdPlugin::SendJson(const nlohmann::ordered_json& event) {
    OrderedJson line;
    line["event"] = event;
    // Written before the event is sent, so the record shows it ahead of any call the game makes in
    // reply.
    _record.Append(line);
    if (_debug) Line("event " + event.dump());
    NativeMessageRouter::Instance().Send(std::string(ZySdkCallbacks::ObjectName),
                                         std::string(ZySdkCallbacks::MethodName), event.dump());
}

void DesktopAdPlugin::Record(std::string_view method, NativeArgs args) {
    // Ordered JSON keeps the fields as they are added, so each recorded line starts with the
    // method's name.
    OrderedJson line;
    line["call"] = method;
    Json list = Json::array();
    for (const NativeArg& arg : args)
        list.push_back(ArgJson(arg));
    line["args"] = list;
    _record.Append(line);
}

// Runs an action later, provided the plugin still exists by then. The weak pointer keeps a waiting
// action from prolonging the plugin's life. It needs a plugin owned by a shared_ptr, as Install
// makes it; for any other the pointer is empty and no delayed action would run.
void DesktopAdPlugin::After(double seconds, std::function<void(DesktopAdPlugin&)> action) {
    std::weak_ptr<DesktopAdPlugin> weak = weak_from_this();
    _delay(seconds, [weak, action = std::move(action)] {
        if (auto self = weak.lock()) action(*self);
    });
}

}  // namespace flasko
