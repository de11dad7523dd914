#pragma once
// The player's key-value preferences: 32-bit integers, 32-bit floats and texts by key.
// Every set is committed when it returns and survives a crash of the process (Flush() has
// nothing to add). A get of a missing key, or of a key holding another kind of value, returns
// the given default. Failures of the disk throw StoreError.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SqliteKeyValue.h"

namespace flasko {

class PreferenceStore {
public:
    static constexpr std::string_view FileName = "Preferences.db";

    // The store in ProfileFolder::Path(); reopened when that folder changes.
    static PreferenceStore& Default();
    // Closes the default store (tests use it to stand for a restart of the process).
    static void CloseDefault();

    explicit PreferenceStore(const std::filesystem::path& file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);

    enum class Kind { Int, Float, String };
    // The kind of value the key holds; none when it is missing.
    std::optional<Kind> KindOf(std::string_view key) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Flush();
    void Backup() { _kv.Backup(); }
    void Recover(const std::string& problem) { _kv.Recover(problem); }

    const std::filesystem::path& File() const { return _kv.File(); }

private:
    SqliteKeyValue _kv;
};

}  // namespace flasko
