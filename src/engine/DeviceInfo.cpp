/*
 * Reads the model from Linux's DMI entry and the system text from uname, each falling back to
 * "Desktop". The version and reachability are process-wide values that a setter can replace, the
 * string under a mutex and the enum as an atomic.
 */
#include "engine/DeviceInfo.h"

#include <sys/utsname.h>

#include <atomic>
#include <fstream>
#include <mutex>

namespace flasko {

namespace {

std::atomic<NetworkReachability> g_reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
std::mutex g_versionMutex;
std::string g_version;  // empty: the build's

}  // namespace

std::string DeviceInfo::Model() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in) std::getline(in, model);
    // getline already dropped the newline; a name made only of spaces ends up empty and also gives
    // "Desktop".
    while (!model.empty() && (model.back() == ' ' || model.back() == '\r'))
        model.pop_back();
    return model.empty() ? "Desktop" : model;
}

std::string DeviceInfo::OperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Desktop";
    return std::string(u.sysname) + " " + u.release + " / " + u.machine;
}

std::string DeviceInfo::AppVersion() {
    // The lock covers the copy into the return value, so a concurrent SetAppVersion cannot change
    // the string halfway.
    std::lock_guard lock(g_versionMutex);
    return g_version.empty() ? std::string(FLASKO_VERSION) : g_version;
}

void DeviceInfo::SetAppVersion(std::string version) {
    std::lock_guard lock(g_versionMutex);
    g_version = std::move(version);
}

NetworkReachability DeviceInfo::Reachability() {
    return g_reachability.load();
}

void DeviceInfo::SetReachability(NetworkReachability reachability) {
    g_reachability.store(reachability);
}

}  // namespace flasko
