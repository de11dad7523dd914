/*
 * Connects two named native messages to methods of this object for as long as it lives, passing
 * the device token on to MobleInfoManager.
 */
#include "profile/NativeMessageReceiver.h"

#include "engine/BrioLog.h"
#include "engine/NativeMessageRouter.h"
#include "profile/MobleInfoManager.h"

namespace flasko {

NativeMessageReceiver::NativeMessageReceiver() {
    auto& router = NativeMessageRouter::Instance();
    // The handlers capture this, so the object must stay at one address while registered; the
    // deleted copy operations help to ensure that.
    router.Register(ObjectName, "SetDeviceToken",
                    [this](const std::string& token) { SetDeviceToken(token); });
    router.Register(ObjectName, "SetInstallReferer",
                    [this](const std::string& referrer) { SetInstallReferer(referrer); });
}

NativeMessageReceiver::~NativeMessageReceiver() {
    // Removes both handlers at once, since they share the object name.
    NativeMessageRouter::Instance().UnRegisterObject(ObjectName);
}

void NativeMessageReceiver::SetDeviceToken(const std::string& token) {
    MobleInfoManager::Instance().SetDeviceToken(token);
    BrioLog::Log(*this, "", "DeviceToken:{0}", token);
}

void NativeMessageReceiver::SetInstallReferer(const std::string& referrer) {
    BrioLog::Log(*this, "", "InstallReferer:{0}", referrer);
}

}  // namespace flasko
