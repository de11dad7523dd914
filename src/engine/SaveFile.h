#pragma once
// The typed key-value save file: the values the preference store cannot hold (date-times,
// 64-bit integers, enumerations, lists of booleans and of integers). Same guarantees as the
// preference store: every set is committed when it returns and survives a crash, a missing or
// unreadable value returns the given default. Failures of the disk throw StoreError.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/SqliteKeyValue.h"
#include "engine/WallClock.h"

namespace flasko {

class SaveFile {
public:
    static constexpr std::string_view FileName = "SaveFile.db";

    // The save file in ProfileFolder::Path(); reopened when that folder changes.
    static SaveFile& Default();
    static void CloseDefault();

    explicit SaveFile(const std::filesystem::path& file);

    DateTime GetDateTime(std::string_view key, const DateTime& defaultValue = {}) const;
    void SetDateTime(std::string_view key, const DateTime& value);
    int64_t GetLong(std::string_view key, int64_t defaultValue = 0) const;
    void SetLong(std::string_view key, int64_t value);

    template <class E>
    E GetEnum(std::string_view key, E defaultValue) const {
        static_assert(std::is_enum_v<E>);
        return static_cast<E>(GetEnumValue(key, static_cast<int64_t>(defaultValue)));
    }
    template <class E>
    void SetEnum(std::string_view key, E value) {
        static_assert(std::is_enum_v<E>);
        SetEnumValue(key, static_cast<int64_t>(value));
    }
    int64_t GetEnumValue(std::string_view key, int64_t defaultValue) const;
    void SetEnumValue(std::string_view key, int64_t value);

    std::vector<bool> GetBoolList(std::string_view key) const;  // empty by default
    void SetBoolList(std::string_view key, const std::vector<bool>& value);
    std::vector<int> GetIntList(std::string_view key) const;  // empty by default
    void SetIntList(std::string_view key, const std::vector<int>& value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Flush();
    void Backup() { _kv.Backup(); }

    const std::filesystem::path& File() const { return _kv.File(); }

private:
    SqliteKeyValue _kv;
};

}  // namespace flasko
