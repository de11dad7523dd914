#pragma once
// What the platform tells about the device: its model, its operating-system text, the app's
// version and whether the network is reachable. A phone build fills these from the system; the
// desktop reads what it can and counts the network as reachable over the local network.
#include <string>

namespace flasko {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class DeviceInfo {
public:
    static std::string Model();
    // "<system> <release> / <machine>", the shape of a phone's own text.
    static std::string OperatingSystem();
    static std::string AppVersion();
    // Another version for the app to report (tests of version checks); empty: the build's.
    static void SetAppVersion(std::string version);

    static NetworkReachability Reachability();
    static void SetReachability(NetworkReachability reachability);
};

}  // namespace flasko
