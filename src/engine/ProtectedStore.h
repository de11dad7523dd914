#pragma once
// Secrets (account token, sign-in credentials) kept encrypted at rest: AES-256-GCM with a
// random key of this profile, held in its own file readable by the owner only. A phone build
// would put the key in the platform keystore instead. Values come and go only as Secret, and
// nothing here logs or reports a value (messages name the key at most).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/Secret.h"
#include "engine/SqliteKeyValue.h"

namespace flasko {

class ProtectedStore {
public:
    static constexpr std::string_view FileName = "Protected.db";
    static constexpr std::string_view KeyFileName = "Protected.key";

    // The store in ProfileFolder::Path(); reopened when that folder changes.
    static ProtectedStore& Default();
    static void CloseDefault();

    // Opens the store and its key in `folder`, creating the key on first use.
    explicit ProtectedStore(const std::filesystem::path& folder);
    ~ProtectedStore();
    ProtectedStore(const ProtectedStore&) = delete;
    ProtectedStore& operator=(const ProtectedStore&) = delete;

    // Empty when the key is missing or its value cannot be decrypted (logged by key name).
    Secret Get(std::string_view key) const;
    void Set(std::string_view key, const Secret& value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Flush();
    void Backup() { _kv.Backup(); }

private:
    void LoadOrCreateKey(const std::filesystem::path& keyFile);

    SqliteKeyValue _kv;
    std::array<unsigned char, 32> _key{};
};

}  // namespace flasko
