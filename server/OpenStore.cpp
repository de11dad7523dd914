/*
 * Chooses the database behind a Store and gives SqlStore a factory for its connections. A
 * non-empty address selects PostgreSQL and an empty one selects SQLite; a bad address is redacted
 * before it goes into the error.
 */
#include "OpenStore.h"

#include "PostgresConnection.h"
#include "SqlStore.h"
#include "SqliteConnection.h"

namespace flasko::server {

std::unique_ptr<Store> OpenStore(const StoreLocation& location) {
    const std::string& url = location.databaseUrl;
    if (!url.empty()) {
        if (url.rfind("postgresql://", 0) != 0 && url.rfind("postgres://", 0) != 0)
            throw StoreError("--db takes a postgresql:// address, got " + RedactedUrl(url));
        // The lambda copies url, so it does not depend on location outliving this call.
        return std::make_unique<SqlStore>([url] { return std::make_unique<PostgresConnection>(url); },
                                          location.connections);
    }
    std::error_code ec;
    std::filesystem::create_directories(location.dataFolder, ec);
    const std::filesystem::path file = location.dataFolder / "flasko-server.db";
    // One mutex goes to every SQLite connection of this store, and shared ownership keeps it alive
    // as long as any of them.
    auto writeLock = std::make_shared<std::mutex>();
    return std::make_unique<SqlStore>(
        [file, writeLock] { return std::make_unique<SqliteConnection>(file, writeLock); },
        location.connections);
}

// A "user:pw@host" part becomes "user:***@host". A colon after the '@' belongs to the port, so
// such an address comes back unchanged.
std::string RedactedUrl(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t at = url.find('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) return url;
    const size_t colon = url.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

}  // namespace flasko::server
