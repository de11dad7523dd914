#pragma once
// The server's settings: built-in defaults, then "server.json" in the data folder, then the
// environment (FLASKO_FEEDBACK_SALT), then the command line. The salt has the game's configured
// default, so a game and a server built from one tree agree without setup.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace flasko::server {

struct ServerSettings {
    std::filesystem::path dataFolder;
    std::string databaseUrl;  // empty: SQLite in the data folder
    std::string bindAddress = "127.0.0.1";
    int port = 8443;                  // 0: any free port
    std::string hostName;             // one more name for the server certificate
    std::string feedbackSalt;         // the game's MD5_Key by default
    int feedbackWindowSeconds = 300;  // allowed clock difference, beside the time-zone shift
    size_t feedbackMaxBytes = 16 * 1024;
    size_t formMaxBytes = 8 * 1024;  // attribution, registration, binding, identity forms
    size_t cloudDataMaxBytes = 256 * 1024;
    std::vector<std::string> allowedOrigins{"*"};
    int threads = 256;  // each keep-alive connection holds a thread while open
    size_t databaseConnections = 16;
    int keepAliveSeconds = 5;
    int keepAliveMaxRequests = 1000;
    int identityTokenLifetimeSeconds = 24 * 3600;
    int passwordIterations = 100000;  // PBKDF2-HMAC-SHA256
    bool testRoutes = false;          // the /test/ replies that client tests need
    bool logRequests = true;
};

// Defaults with the data folder's "server.json" applied (when it exists) and the environment.
// Throws std::runtime_error naming the bad value.
ServerSettings LoadSettings(const std::filesystem::path& dataFolder);
// Throws std::runtime_error for values that cannot work.
void CheckSettings(const ServerSettings& settings);

}  // namespace flasko::server
