/*
 * Passes open-ad calls to the native plugin and turns its messages into callbacks. InitOpenAd
 * finds the plugin class; the plugin object is read from it later, by the first call that needs
 * it. Messages come back through the router to the Emit methods, which update the showing flag
 * where it applies and then invoke the subscribers.
 */
#include "profile/BrioManager.h"

#include "engine/BrioLog.h"
#include "engine/NativeMessageRouter.h"

namespace flasko {

namespace {

// Text other than these four spellings, the empty string included, counts as false.
bool ParseBool(const std::string& text) {
    return text == "true" || text == "True" || text == "TRUE" || text == "1";
}

}  // namespace

BrioManager::BrioManager() {
    auto& router = NativeMessageRouter::Instance();
    router.Register(ObjectName, "EmitTrackingAgreeEvent",
                    [this](const std::string& a) { EmitTrackingAgreeEvent(a); });
    router.Register(ObjectName, "EmitGoogleOpenAdsShowEvent",
                    [this](const std::string& a) { EmitGoogleOpenAdsShowEvent(a); });
    router.Register(ObjectName, "EmitGoogleOpenAdsDismissEvent",
                    [this](const std::string& a) { EmitGoogleOpenAdsDismissEvent(a); });
    router.Register(ObjectName, "EmitGoogleOpenAdsInitSuccess",
                    [this](const std::string& a) { EmitGoogleOpenAdsInitSuccess(a); });
}

BrioManager::~BrioManager() {
    // The registered lambdas hold this, so they must not outlive the object.
    NativeMessageRouter::Instance().UnRegisterObject(ObjectName);
}

void BrioManager::InitOpenAd() {
    if (_isInit) return;
    // Set before the lookup, so a missing class is not looked for again. A different class name
    // has to be set before this call.
    _isInit = true;
    _class = NativePluginClasses::Find(_androidJavaClazzName);
    if (!_class) {
        BrioLog::Log(*this, "OpenAd", "No open-ad plugin {0}", _androidJavaClazzName);
        return;
    }
    _class->CallStatic("initMobileAds", {});
}

NativePlugin* BrioManager::PluginObject() {
    if (!_plugin && _class) _plugin = _class->GetStatic(PluginObjectField);
    return _plugin.get();
}

void BrioManager::openAdRequest() {
    if (!_isInit) return;
    if (auto* plugin = PluginObject()) plugin->Call("fetchAd", {});
}

void BrioManager::openAdShow() {
    if (!_isInit) return;
    _isOpenAdsShowing = true;
    if (auto* plugin = PluginObject()) plugin->Call("showAdIfAvailable", {});
}

bool BrioManager::openAdIsReady() {
    if (!_isInit) return false;
    auto* plugin = PluginObject();
    return plugin && plugin->CallBool("isAdAvailable", {});
}

void BrioManager::EmitTrackingAgreeEvent(const std::string& state) {
    BrioLog::Log(*this, "EmitTrackingAgreeEvent", "ATT state:{0}", state);
    IdfaTrackStateCallBack.Invoke(state);
}

void BrioManager::EmitGoogleOpenAdsShowEvent(const std::string& msg) {
    // The flag changes before the callback, so a subscriber that reads IsOpenAdsShowing sees the
    // new state.
    _isOpenAdsShowing = true;
    GoogleOpenAdShowCallBack.Invoke(msg);
}

void BrioManager::EmitGoogleOpenAdsDismissEvent(const std::string& msg) {
    _isOpenAdsShowing = false;
    GoogleOpenAdDismissCallBack.Invoke(msg);
}

void BrioManager::EmitGoogleOpenAdsInitSuccess(const std::string& result) {
    GoogleOpenAdInitSuccessCallBack.Invoke(ParseBool(result));
}

}  // namespace flasko
