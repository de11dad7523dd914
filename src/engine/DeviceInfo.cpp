#include "engine/DeviceInfo.h"

#include <sys/utsname.h>

#include <atomic>
#include <fstream>

namespace flasko {

namespace {

std::atomic<NetworkReachability> g_reachability{NetworkReachability::ReachableViaLocalAreaNetwork};

}  // namespace

std::string DeviceInfo::Model() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in) std::getline(in, model);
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
    return FLASKO_VERSION;
}

NetworkReachability DeviceInfo::Reachability() {
    return g_reachability.load();
}

void DeviceInfo::SetReachability(NetworkReachability reachability) {
    g_reachability.store(reachability);
}

}  // namespace flasko
