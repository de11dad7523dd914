#pragma once
// The server's own certificate authority and its server certificate, made with OpenSSL on first
// start and kept in the data folder: "ca.crt" (what clients trust), "ca.key", "server.crt" and
// "server.key" (keys readable by the owner only). The server certificate names 127.0.0.1,
// localhost and the configured host name; it is made again when that name changes.
#include <filesystem>
#include <string>

namespace flasko::server {

struct TlsFiles {
    std::filesystem::path caCertificate;
    std::filesystem::path serverCertificate;
    std::filesystem::path serverKey;
};

// Creates what is missing in `dataFolder` (several processes may start at once: a lock file
// keeps them apart). Throws std::runtime_error with the reason.
TlsFiles EnsureTlsFiles(const std::filesystem::path& dataFolder, const std::string& hostName);

}  // namespace flasko::server
