/*
 * Builds the settings in layers and checks them in a separate step. LoadSettings starts from the
 * member defaults, lays the keys present in server.json over them through Take, and lets the
 * environment win for the salt. It checks JSON types but no ranges; CheckSettings does that, so it
 * belongs after the last override. The port, for one, has no key here and keeps its default until
 * a later layer sets it.
 */
#include "ServerSettings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/JsonInput.h"
#include "profile/GameConfig.h"

namespace flasko::server {

namespace {

template <class T>
void Take(const nlohmann::json& file, const char* key, T& into) {
    // A missing key leaves the earlier value, so server.json may hold just the settings that
    // differ.
    if (!file.contains(key)) return;
    try {
        into = file.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        // Replaces the library's message with one that names the key.
        throw std::runtime_error(std::string("server.json: '") + key + "' has the wrong type");
    }
}

}  // namespace

ServerSettings LoadSettings(const std::filesystem::path& dataFolder) {
    ServerSettings s;
    s.dataFolder = dataFolder;
    s.feedbackSalt = GameConfigSettings{}.MD5_Key;
    const std::filesystem::path file = dataFolder / "server.json";
    if (std::filesystem::exists(file)) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        nlohmann::json json = ParseJsonInput(text);
        // Without this check an array or a number would pass as a file with no keys, since
        // contains() is false for it.
        if (!json.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");
        Take(json, "feedback_salt", s.feedbackSalt);
        Take(json, "feedback_window_seconds", s.feedbackWindowSeconds);
        Take(json, "feedback_max_bytes", s.feedbackMaxBytes);
        Take(json, "cloud_data_max_bytes", s.cloudDataMaxBytes);
        Take(json, "allowed_origins", s.allowedOrigins);
        Take(json, "host_name", s.hostName);
        Take(json, "bind_address", s.bindAddress);
        Take(json, "threads", s.threads);
        Take(json, "database_connections", s.databaseConnections);
        Take(json, "keep_alive_seconds", s.keepAliveSeconds);
        Take(json, "keep_alive_max_requests", s.keepAliveMaxRequests);
        Take(json, "identity_token_lifetime_seconds", s.identityTokenLifetimeSeconds);
        Take(json, "password_iterations", s.passwordIterations);
    }
    // An unset or empty variable keeps the salt from the file or the default.
    if (const char* salt = std::getenv("FLASKO_FEEDBACK_SALT"); salt && *salt) s.feedbackSalt = salt;
    return s;
}

// Throws for the first bad value it meets, so a second one shows up after the first is corrected.
void CheckSettings(const ServerSettings& s) {
    if (s.feedbackSalt.empty()) throw std::runtime_error("the feedback salt is empty");
    if (s.port < 0 || s.port > 65535) throw std::runtime_error("the port must lie in 0..65535");
    if (s.feedbackWindowSeconds < 1) throw std::runtime_error("feedback_window_seconds must be 1 or more");
    if (s.threads < 1 || s.threads > 4096) throw std::runtime_error("threads must lie in 1..4096");
    if (s.databaseConnections < 1 || s.databaseConnections > 1024)
        throw std::runtime_error("database_connections must lie in 1..1024");
    if (s.identityTokenLifetimeSeconds < 60)
        throw std::runtime_error("identity_token_lifetime_seconds must be 60 or more");
    if (s.passwordIterations < 10000) throw std::runtime_error("password_iterations must be 10000 or more");
    if (s.allowedOrigins.empty()) throw std::runtime_error("allowed_origins is empty (use [\"*\"] for any)");
}

}  // namespace flasko::server
