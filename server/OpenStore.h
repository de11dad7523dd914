#pragma once
// The store a command line asks for: PostgreSQL for a postgresql:// address, otherwise the SQLite
// file "flasko-server.db" in the data folder.
#include <filesystem>
#include <memory>
#include <string>

#include "Store.h"

namespace flasko::server {

struct StoreLocation {
    std::filesystem::path dataFolder;
    std::string databaseUrl;  // empty: SQLite in the data folder
    size_t connections = 16;
};

// Throws StoreError when the database cannot be opened or its tables made.
std::unique_ptr<Store> OpenStore(const StoreLocation& location);
// The address with any password replaced by "***", for messages.
std::string RedactedUrl(const std::string& url);

}  // namespace flasko::server
