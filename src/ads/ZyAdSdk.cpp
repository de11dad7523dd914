/*
 * Gives callers static access to the SDK-wide operations of the ZySdkAndroid singleton and keeps
 * no state of its own. Return values, and what happens when the plugin class is absent, are
 * therefore decided by the binding. No set-up call is needed here, because the binding looks up
 * the plugin class when an operation first needs it.
 */
#include "ads/ZyAdSdk.h"

#include "ads/ZyLogger.h"
#include "ads/ZySdkAndroid.h"

namespace flasko {

namespace {
ZySdkAndroid& Sdk() {
    return ZySdkAndroid::Instance();
}
}  // namespace

bool ZyAdSdk::IsSdkInitialized() {
    return Sdk().IsSdkInitialized();
}
std::string ZyAdSdk::GetSdkVersion() {
    return Sdk().GetSdkVersion();
}
Mediation ZyAdSdk::GetMediation() {
    return Sdk().GetMediation();
}
void ZyAdSdk::SetDefaultMediation(Mediation mediation) {
    Sdk().SetDefaultMediation(mediation);
}
void ZyAdSdk::SwitchMediation(Mediation mediation) {
    Sdk().SwitchMediation(mediation);
}
void ZyAdSdk::EnableDebug(bool enable) {
    // The bridge's log is switched before the plugin is called, so bridge messages written during
    // that call already follow the new value. It changes even when there is no plugin.
    ZyLogger::SetLogEnabled(enable);
    Sdk().EnableDebug(enable);
}
void ZyAdSdk::ShowMediationDebugger() {
    Sdk().ShowMediationDebugger();
}
void ZyAdSdk::SetAdjustTokens(const ZyAdjustTokens& tokens) {
    Sdk().SetAdjustTokens(tokens);
}
int ZyAdSdk::GetFrequencyOfEvent(CountedEvent event) {
    return Sdk().GetFrequencyOfEvent(event);
}
double ZyAdSdk::GetLtAdValue() {
    return Sdk().GetLtAdValue();
}
void ZyAdSdk::SetGameLevel(int level) {
    Sdk().SetGameLevel(level);
}
void ZyAdSdk::SetUserId(const std::string& userId) {
    Sdk().SetUserId(userId);
}
void ZyAdSdk::SetExtraParameter(const std::string& key, const std::string& value) {
    Sdk().SetExtraParameter(key, value);
}
void ZyAdSdk::SetDayCountSinceInstall(int days) {
    Sdk().SetDayCountSinceInstall(days);
}
bool ZyAdSdk::IsSubjectToGdpr() {
    return Sdk().IsSubjectToGdpr();
}
bool ZyAdSdk::ShowConsentDialog(bool force) {
    // False is also the answer when the plugin class is missing.
    return Sdk().ShowConsentDialog(force);
}
void ZyAdSdk::SetHasUserConsent(bool consent) {
    Sdk().SetHasUserConsent(consent);
}
void ZyAdSdk::SetIsLogTaEvent(bool log) {
    Sdk().SetIsLogTaEvent(log);
}
bool ZyAdSdk::IsLogTaEvent() {
    return Sdk().IsLogTaEvent();
}
void ZyAdSdk::TrackEvent(const std::string& name, const AnalyticParams& parameters) {
    // A parameter of an unsupported type makes the binding throw std::invalid_argument, which
    // passes through to the caller.
    Sdk().TrackEvent(name, parameters);
}
void ZyAdSdk::OnRemoteConfigFetchCompleted() {
    Sdk().OnRemoteConfigFetchCompleted();
}

}  // namespace flasko
