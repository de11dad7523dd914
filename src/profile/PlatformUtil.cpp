/*
 * Passes the game's requests to the Android side by method name, with at most one argument, and
 * answers the screen shape and country questions through the engine. It keeps no state of its own.
 */
#include "profile/PlatformUtil.h"

#include "engine/AppShell.h"
#include "engine/BrioLog.h"
#include "engine/SystemCountry.h"
#include "profile/AndroidNativeInterface.h"

namespace flasko {

namespace {

AndroidNativeInterface& Native() {
    return AndroidNativeInterface::Instance();
}

}  // namespace

bool PlatformUtil::IsNeedScreenFit() {
    return IsNeedScreenFit(AppShell::ScreenWidth(), AppShell::ScreenHeight());
}

bool PlatformUtil::IsNeedScreenFit(int width, int height) {
    BrioLog::StaticLog("PlatformUtil", "Screen width:{0} height:{1}", width, height);
    // Guards the division below; a width of zero or less counts as not needing the fit.
    if (width <= 0) return false;
    // A 1080 by 2400 screen gives about 2.22 and needs the fit; 1080 by 1920 gives about 1.78 and
    // does not.
    return static_cast<double>(height) / width >= 2.0;
}

void PlatformUtil::ShareGame(const std::string& content) {
    Native().Call("ShareGame", content);
}

void PlatformUtil::RateUs() {
    Native().Call("RateUs");
}

bool PlatformUtil::HaveNotificatoinPermission() {
    return Native().CallBool("HaveNotificatoinPermission");
}

void PlatformUtil::Vibrate(int time) {
    Native().Call("Vibrate", time);
}

std::optional<std::string> PlatformUtil::GetUUIDInKeychain() {
    return Native().CallString("GetUUID");
}

std::string PlatformUtil::GetIDFV() {
    return {};
}

void PlatformUtil::InstallReferer() {
    Native().Call("InstallReferer");
}

void PlatformUtil::Home() {
    Native().Call("Home");
}

bool PlatformUtil::IsHighVersion(int /*version*/) {
    return false;
}

std::string PlatformUtil::GetCurrentCountry() {
    return SystemCountry::Detect();
}

}  // namespace flasko
