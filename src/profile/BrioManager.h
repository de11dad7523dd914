#pragma once
// The open-app ad plugin and the tracking-consent answer. Calls go to the plugin class by
// name; the plugin answers with native messages addressed to the object "BrioManager".
// Open-ad calls before InitOpenAd() are ignored and report not ready.
#include <memory>
#include <string>
#include <string_view>

#include "engine/BrioSingleton.h"
#include "engine/MulticastCallback.h"
#include "profile/NativePlugin.h"

namespace flasko {

class BrioManager : public BrioSingleton<BrioManager> {
public:
    static constexpr std::string_view ObjectName = "BrioManager";
    static constexpr std::string_view DefaultClazzName = "com.briovelmo.openad.BrioOpenAdPlugin";
    static constexpr std::string_view PluginObjectField = "appOpenManager";

    // Raised by the plugin's messages; subscribe and unsubscribe from any thread.
    static inline MulticastCallback<const std::string&> IdfaTrackStateCallBack;
    static inline MulticastCallback<const std::string&> GoogleOpenAdDismissCallBack;
    static inline MulticastCallback<const std::string&> GoogleOpenAdShowCallBack;
    static inline MulticastCallback<bool> GoogleOpenAdInitSuccessCallBack;

    // Once: looks up the plugin class and calls its "initMobileAds".
    void InitOpenAd();
    void openAdRequest();
    void openAdShow();
    bool openAdIsReady();

    ~BrioManager();

    bool IsInit() const { return _isInit; }
    bool IsOpenAdsShowing() const { return _isOpenAdsShowing; }
    void SetIsOpenAdsShowing(bool value) { _isOpenAdsShowing = value; }
    const std::string& AndroidJavaClazzName() const { return _androidJavaClazzName; }
    void SetAndroidJavaClazzName(std::string name) { _androidJavaClazzName = std::move(name); }

    // The plugin's messages (registered with the native message router under ObjectName).
    void EmitTrackingAgreeEvent(const std::string& state);
    void EmitGoogleOpenAdsShowEvent(const std::string& msg);
    void EmitGoogleOpenAdsDismissEvent(const std::string& msg);
    void EmitGoogleOpenAdsInitSuccess(const std::string& result);

private:
    friend class BrioSingleton<BrioManager>;
    BrioManager();

    // The plugin object, read from the class's field until it is there.
    NativePlugin* PluginObject();

    bool _isInit = false;
    bool _isOpenAdsShowing = false;
    std::string _androidJavaClazzName{DefaultClazzName};
    std::shared_ptr<NativePluginClass> _class;
    std::shared_ptr<NativePlugin> _plugin;
};

}  // namespace flasko
