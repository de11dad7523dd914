#pragma once
// Where the game's requests go: the account and web roots, the feedback host, the ads host and
// the studio server, plus one more CA to trust. They come from the configuration's defaults, then
// "network.json" in the profile folder, then the command line (--server URL --server-ca FILE).
// "server" sets every root to one server at once; the other keys set one root each:
//   {"server": "https://127.0.0.1:8443/", "server_ca": "/path/to/ca.crt",
//    "URL_TEST_ROOT": ..., "URL_PRODUCT_ROOT": ..., "FEEDBACK_HOST": ..., "ADS_HOST": ...}
#include <filesystem>
#include <string>

namespace flasko {

struct NetworkOverrides {
    std::string server;              // --server
    std::filesystem::path serverCa;  // --server-ca
};

class NetworkSettings {
public:
    static constexpr const char* FileName = "network.json";

    // Applies the file (when it exists) and the overrides, trusts the CA file and wires the
    // attribution report to NetworkUtil. Returns an error text naming the bad value, with nothing
    // changed, or the empty text.
    static std::string Apply(const std::filesystem::path& profileFolder, const NetworkOverrides& overrides);
    // The form POST of the attribution report over NetworkUtil.
    static void InstallAttributionSender();
    // Stops the HTTP worker at quit; waits at most a second for requests in flight.
    static void Shutdown();
};

}  // namespace flasko
