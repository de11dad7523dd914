/*
 * Carries ad operations across to the plugin: Class() supplies the entry class, Args turns C++
 * values into a list of NativeArg, and the class is called with a method name and that list. Two
 * local macros wrap this pattern, one for calls and one for queries; methods without arguments, or
 * whose answer needs more handling, spell it out. SetAdjustTokens and TrackEvent do more: the
 * first drives a builder object from a second plugin class, the second packs its parameters into a
 * bundle. The lookup state in Class() is shared by all of them.
 */
#include "ads/ZySdkAndroid.h"

#include <array>
#include <stdexcept>

#include "ads/AdConfig.h"
#include "ads/ZyAdjustTokens.h"
#include "ads/ZyLogger.h"
#include "ads/ZySdkCallbacks.h"
#include "engine/Log.h"

namespace flasko {

namespace {

// Converts the values in the order given and sizes the array by their count, so Args(id, true)
// yields two entries. Callers must list the values in the order the plugin method takes them.
template <class... A>
std::array<NativeArg, sizeof...(A)> Args(const A&... args) {
    return {ToNativeArg(args)...};
}

}  // namespace

NativePluginClass* ZySdkAndroid::Class() {
    if (!_lookedUp) {
        // Set before the lookup and kept apart from the pointer, so a class that was not found is
        // remembered too: the search is not repeated and the warning appears once.
        _lookedUp = true;
        ZySdkCallbacks::Instance();  // the receiver of the plugin's events exists from the first call on
        // The name is read only on this first pass, so the settings must hold it before the first
        // ad call; a later change has no effect.
        const std::string& name = AdConfig::Settings().PluginClassName;
        _class = NativePluginClasses::Find(name);
        if (!_class) Log::Warning("ZySdkAndroid: no ad plugin " + name + "; every ad call answers nothing");
    }
    return _class.get();
}

bool ZySdkAndroid::HasPlugin() {
    // Performs the lookup if none has happened yet, so even this question creates the event
    // receiver and may log the warning.
    return Class() != nullptr;
}

// For calls without an answer. The list is a named local, so it outlives the plugin call, and the
// arguments are not evaluated when the class is missing. The do/while makes the macro a single
// statement.
#define FLASKO_CALL(method, ...)                 \
    do {                                         \
        if (NativePluginClass* c = Class()) {    \
            const auto list = Args(__VA_ARGS__); \
            c->CallStatic(method, list);         \
        }                                        \
    } while (false)
// Returns on both paths, so it has to be the last statement of a method. The kind is pasted onto
// the call name: Bool gives CallStaticBool. The fallback is used only without the class; otherwise
// the plugin's answer is returned as it is.
#define FLASKO_QUERY(kind, fallback, method, ...) \
    do {                                          \
        NativePluginClass* c = Class();           \
        if (!c) return fallback;                  \
        const auto list = Args(__VA_ARGS__);      \
        return c->CallStatic##kind(method, list); \
    } while (false)

// --- SDK ---

void ZySdkAndroid::InitializeSdk() {
    if (NativePluginClass* c = Class()) c->CallStatic("initializeSdk", {});
}
void ZySdkAndroid::InitializeSdk(Mediation mediation) {
    // The variant with a mediation has its own method name on the plugin side instead of being an
    // overload.
    FLASKO_CALL("initializeSdkWithMediation", MediationCode(mediation));
}
bool ZySdkAndroid::IsSdkInitialized() {
    NativePluginClass* c = Class();
    return c && c->CallStaticBool("isSdkInitialized", {});
}
std::string ZySdkAndroid::GetSdkVersion() {
    NativePluginClass* c = Class();
    // The empty text covers two cases: no class, and a plugin call that produced no string.
    return c ? c->CallStaticString("getSdkVersion", {}).value_or("") : std::string();
}
Mediation ZySdkAndroid::GetMediation() {
    NativePluginClass* c = Class();
    // Without the class, code 0 takes the same conversion as a real answer, so the result is
    // whatever MediationFromCode gives for 0.
    return MediationFromCode(c ? c->CallStaticInt("getPlatform", {}) : 0);
}
void ZySdkAndroid::SetDefaultMediation(Mediation mediation) {
    FLASKO_CALL("setDefaultMediationPlatform", MediationCode(mediation));
}
void ZySdkAndroid::SwitchMediation(Mediation mediation) {
    FLASKO_CALL("switchMediationPlatform", MediationCode(mediation));
}
void ZySdkAndroid::EnableDebug(bool enable) {
    FLASKO_CALL("enableDebug", enable);
}
void ZySdkAndroid::ShowMediationDebugger() {
    if (NativePluginClass* c = Class()) c->CallStatic("showMediationDebugger", {});
}
void ZySdkAndroid::OnRemoteConfigFetchCompleted() {
    if (NativePluginClass* c = Class()) c->CallStatic("onRemoteConfigFetchCompleted", {});
}

// --- consent ---

void ZySdkAndroid::InitConsentManager(GdprTool tool, const std::string& privacyLink) {
    FLASKO_CALL("initConsentManager", GdprToolCode(tool), privacyLink);
}
bool ZySdkAndroid::IsSubjectToGdpr() {
    NativePluginClass* c = Class();
    return c && c->CallStaticBool("isSubjectToGDPR", {});
}
bool ZySdkAndroid::ShowConsentDialog(bool force) {
    FLASKO_QUERY(Bool, false, "showConsentDialog", force);
}
void ZySdkAndroid::SetHasUserConsent(bool consent) {
    FLASKO_CALL("setHasUserConsent", consent);
}

// --- the plugin's remote configuration ---

int ZySdkAndroid::GetRcInt(std::string_view key, int defaultValue) {
    // The default is used twice: it is sent along with the key, and it is the local answer without
    // the class. GetRcInt(key, 5) thus returns 5 when there is no plugin.
    FLASKO_QUERY(Int, defaultValue, "getRcInt", key, defaultValue);
}
bool ZySdkAndroid::GetRcBool(std::string_view key, bool defaultValue) {
    FLASKO_QUERY(Bool, defaultValue, "getRcBool", key, defaultValue);
}
std::string ZySdkAndroid::GetRcString(std::string_view key, const std::string& defaultValue) {
    NativePluginClass* c = Class();
    // Written out instead of using the query macro because the string call may hold no value; the
    // default then replaces it, just as it does for a missing class.
    if (!c) return defaultValue;
    const auto list = Args(key, defaultValue);
    return c->CallStaticString("getRcString", list).value_or(defaultValue);
}
double ZySdkAndroid::GetRcDouble(std::string_view key, double defaultValue) {
    FLASKO_QUERY(Double, defaultValue, "getRcDouble", key, defaultValue);
}

// --- banner ---

void ZySdkAndroid::LoadBanner(const std::string& id, AdPosition position, const Placement& placement) {
    // The placement is optional but keeps its slot when unset, so the list has three entries
    // either way.
    FLASKO_CALL("loadBanner", id, PositionCode(position), placement);
}
bool ZySdkAndroid::IsBannerReady(const std::string& id) {
    // False means either that the plugin says the banner is not ready or that there is no plugin
    // class.
    FLASKO_QUERY(Bool, false, "isBannerReady", id);
}
void ZySdkAndroid::ShowBanner(const std::string& id, const Placement& placement) {
    FLASKO_CALL("showBanner", id, placement);
}
void ZySdkAndroid::HideBanner(const std::string& id) {
    FLASKO_CALL("hideBanner", id);
}
void ZySdkAndroid::DestroyBanner(const std::string& id) {
    FLASKO_CALL("destroyBanner", id);
}
void ZySdkAndroid::EnableBannerAutoRefresh(const std::string& id, bool enable) {
    FLASKO_CALL("enableBannerAutoRefresh", id, enable);
}
void ZySdkAndroid::SetBannerExtraParametersForMax(const std::string& id, const std::string& key,
                                                  const std::string& value) {
    FLASKO_CALL("setBannerExtraParametersForMax", id, key, value);
}

// --- MREC ---

void ZySdkAndroid::LoadMRec(const std::string& id, AdPosition position, const Placement& placement) {
    FLASKO_CALL("loadMRec", id, PositionCode(position), placement);
}
bool ZySdkAndroid::IsMRecReady(const std::string& id) {
    FLASKO_QUERY(Bool, false, "isMRecReady", id);
}
void ZySdkAndroid::ShowMRec(const std::string& id, const Placement& placement) {
    FLASKO_CALL("showMRec", id, placement);
}
void ZySdkAndroid::HideMRec(const std::string& id) {
    FLASKO_CALL("hideMRec", id);
}
void ZySdkAndroid::DestroyMRec(const std::string& id) {
    FLASKO_CALL("destroyMRec", id);
}
void ZySdkAndroid::EnableMRecAutoRefresh(const std::string& id, bool enable) {
    FLASKO_CALL("enableMRecAutoRefresh", id, enable);
}
void ZySdkAndroid::SetMRecExtraParametersForMax(const std::string& id, const std::string& key,
                                                const std::string& value) {
    FLASKO_CALL("setMRecExtraParametersForMax", id, key, value);
}

// --- interstitial ---

void ZySdkAndroid::LoadInterstitial(const std::string& id, const Placement& placement) {
    FLASKO_CALL("loadInterstitial", id, placement);
}
bool ZySdkAndroid::IsInterstitialReady(const std::string& id) {
    FLASKO_QUERY(Bool, false, "isInterstitialReady", id);
}
void ZySdkAndroid::ShowInterstitial(const std::string& id, const Placement& placement) {
    // The show is passed on without asking for readiness here; a caller that cares asks
    // IsInterstitialReady first.
    FLASKO_CALL("showInterstitial", id, placement);
}
void ZySdkAndroid::DestroyInterstitial(const std::string& id) {
    FLASKO_CALL("destroyInterstitial", id);
}
void ZySdkAndroid::SetInterstitialReloadAfterFailed(const std::string& id, bool reload) {
    FLASKO_CALL("setInterstitialReloadAfterFailed", id, reload);
}
void ZySdkAndroid::SetInterstitialExtraParametersForMax(const std::string& id, const std::string& key,
                                                        const std::string& value) {
    FLASKO_CALL("setInterstitialExtraParametersForMax", id, key, value);
}

// --- rewarded video ---

void ZySdkAndroid::LoadRv(const std::string& id, const Placement& placement) {
    FLASKO_CALL("loadRv", id, placement);
}
bool ZySdkAndroid::IsRvReady(const std::string& id) {
    FLASKO_QUERY(Bool, false, "isRvReady", id);
}
void ZySdkAndroid::ShowRv(const std::string& id, const Placement& placement) {
    FLASKO_CALL("showRv", id, placement);
}
void ZySdkAndroid::DestroyRv(const std::string& id) {
    FLASKO_CALL("destroyRv", id);
}
void ZySdkAndroid::SetRVReloadAfterFailed(const std::string& id, bool reload) {
    FLASKO_CALL("setRVReloadAfterFailed", id, reload);
}
void ZySdkAndroid::SetRewardedExtraParametersForMax(const std::string& id, const std::string& key,
                                                    const std::string& value) {
    FLASKO_CALL("setRewardedExtraParametersForMax", id, key, value);
}

// --- reporting ---

void ZySdkAndroid::ReportShowAdLimitedByClient(const std::string& id, const std::string& limitation,
                                               const Placement& placement) {
    FLASKO_CALL("reportShowAdLimitedByClient", id, limitation, placement);
}
void ZySdkAndroid::SetGameLevel(int level) {
    FLASKO_CALL("setGameLevel", level);
}
void ZySdkAndroid::SetUserId(const std::string& userId) {
    FLASKO_CALL("setUserId", userId);
}
void ZySdkAndroid::SetExtraParameter(const std::string& key, const std::string& value) {
    FLASKO_CALL("setExtraParameter", key, value);
}
void ZySdkAndroid::SetDayCountSinceInstall(int days) {
    FLASKO_CALL("setDayCountSinceInstall", days);
}
int ZySdkAndroid::GetFrequencyOfEvent(CountedEvent event) {
    FLASKO_QUERY(Int, 0, "getFrequencyOfEvent", CountedEventCode(event));
}
double ZySdkAndroid::GetLtAdValue() {
    NativePluginClass* c = Class();
    return c ? c->CallStaticDouble("getLtAdValue", {}) : 0.0;
}
void ZySdkAndroid::SetIsLogTaEvent(bool log) {
    FLASKO_CALL("setIsLogTaEvent", log);
}
bool ZySdkAndroid::IsLogTaEvent() {
    NativePluginClass* c = Class();
    return c && c->CallStaticBool("isLogTaEvent", {});
}

#undef FLASKO_CALL
#undef FLASKO_QUERY

void ZySdkAndroid::SetAdjustTokens(const ZyAdjustTokens& tokens) {
    NativePluginClass* c = Class();
    // Leaves before the builder class is searched for, so a missing plugin does not also log a
    // missing token builder.
    if (!c) return;
    const std::string& builderName = AdConfig::Settings().TokenBuilderClassName;
    auto builderClass = NativePluginClasses::Find(builderName);
    // A class that was not found and an object that could not be created both end as a null
    // builder, handled by the one check below.
    NativeObject builder = builderClass ? builderClass->NewObject({}) : nullptr;
    if (!builder) {
        ZyLogger::E("No token builder " + builderName + "; the Adjust tokens are not set");
        return;
    }
    // The names are the plugin's own spelling and differ in case from the C++ ones in places, such
    // as tokenOfTotalAdsRevenueFB against TotalAdsRevenueFbToken. The pointers refer to strings
    // inside tokens, which outlives this call.
    const std::pair<const char*, const std::string*> calls[] = {
        {"tokenOfTop10", &tokens.Top10Token()},
        {"tokenOfTop20", &tokens.Top20Token()},
        {"tokenOfTop30", &tokens.Top30Token()},
        {"tokenOfTop40", &tokens.Top40Token()},
        {"tokenOfTop50", &tokens.Top50Token()},
        {"tokenOfTop60", &tokens.Top60Token()},
        {"tokenOfAdImpressionRevenue", &tokens.ADImpressionRevenueToken()},
        {"tokenOfTotalAdsRevenue001", &tokens.TotalAdsRevenue001Token()},
        {"tokenOfTotalAdsRevenueFB", &tokens.TotalAdsRevenueFbToken()},
        {"tokenOfTotalAdsRevenueM", &tokens.TotalAdsRevenueMToken()},
        {"tokenOfTotalAdsRevenueN", &tokens.TotalAdsRevenueNToken()},
    };
    for (const auto& [method, token] : calls) {
        const auto list = Args(*token);
        // Each setter is called on the object the previous one returned, so the chain works
        // whether the plugin hands back the same builder or a new one. A null result ends it
        // before setAdjustTokens, so a partly filled set is never handed over.
        builder = builder->CallObject(method, list);
        if (!builder) {
            ZyLogger::E(std::string("The token builder refused ") + method);
            return;
        }
    }
    // Comes after the loop because the built object has to carry all eleven tokens.
    const NativeObject built = builder->CallObject("build", {});
    const auto list = Args(built);
    c->CallStatic("setAdjustTokens", list);
}

void ZySdkAndroid::TrackEvent(const std::string& name, const AnalyticParams& parameters) {
    // Filled completely before anything is sent, so an exception halfway through the parameters
    // leaves no partial event behind.
    auto bundle = std::make_shared<NativeBundle>();
    for (const auto& [key, value] : parameters) {
        const auto& v = value.value();
        NativeArg arg;
        // At most one of these tests matches, since get_if gives a pointer only for the type
        // actually held. The type is preserved: an int32_t 3 goes in as an int and a double 0.5 as
        // a double, with no conversion to text.
        if (const auto* s = std::get_if<std::string>(&v)) {
            arg = ToNativeArg(*s);
        } else if (const auto* i = std::get_if<int32_t>(&v)) {
            arg = ToNativeArg(static_cast<int>(*i));
        } else if (const auto* l = std::get_if<int64_t>(&v)) {
            arg = ToNativeArg(*l);
        } else if (const auto* f = std::get_if<float>(&v)) {
            arg = ToNativeArg(*f);
        } else if (const auto* d = std::get_if<double>(&v)) {
            arg = ToNativeArg(*d);
        } else if (const auto* b = std::get_if<bool>(&v)) {
            arg = ToNativeArg(*b);
        } else {
            // Thrown whether or not a plugin exists, because the class is fetched only after this
            // loop; a wrong type therefore shows up on builds without the plugin as well.
            throw std::invalid_argument("Only string、int、long、float、double、bool are supported");
        }
        // Entries follow the iteration order of the parameters.
        bundle->Entries.emplace_back(key, std::move(arg));
    }
    NativePluginClass* c = Class();
    if (!c) return;
    // An event without parameters is sent with its name alone, one argument instead of two, so no
    // empty bundle crosses over.
    if (bundle->Entries.empty()) {
        const auto list = Args(name);
        c->CallStatic("trackEvent", list);
    } else {
        // The bundle is not needed here afterwards, so this pointer is moved into the argument.
        const auto list = Args(name, NativeBundlePtr(std::move(bundle)));
        c->CallStatic("trackEvent", list);
    }
}

}  // namespace flasko
