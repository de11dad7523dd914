/*
 * Keeps each preference as an entry with a type tag and a value in a SqliteKeyValue. The setters
 * write the tag that the matching getter checks, so the tag decides which getter will answer, and
 * the kind of value held is checked after it. The same tags drive the predicate given to the
 * key-value store at construction. Default() and CloseDefault() go through one function-local
 * slot, so both act on the same store.
 */
#include "engine/PreferenceStore.h"

#include <cstdint>
#include <limits>

#include "engine/ProfileFolder.h"
#include "engine/StoreSlot.h"

namespace flasko {

namespace {
constexpr std::string_view IntType = "int";
constexpr std::string_view FloatType = "float";
constexpr std::string_view StringType = "string";

StoreSlot<PreferenceStore>& PreferenceSlot() {
    static StoreSlot<PreferenceStore> slot;
    return slot;
}
}  // namespace

PreferenceStore& PreferenceStore::Default() {
    return PreferenceSlot().Get(ProfileFolder::Path(), FileName);
}

void PreferenceStore::CloseDefault() {
    PreferenceSlot().Close();
}

namespace {

// What SetInt, SetFloat and SetString write; anything else in the file is damage.
bool IsWrittenPreference(const SqliteKeyValue::Entry& e) {
    if (e.type == IntType) {
        const int64_t* v = std::get_if<int64_t>(&e.value);
        // SetInt can only produce values in int's range, so 2147483648 under the int tag (one
        // above the maximum of a 32-bit int) is rejected.
        return v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max();
    }
    // Whole numbers are accepted as well as doubles, matching the two branches of GetFloat.
    if (e.type == FloatType)
        return std::holds_alternative<double>(e.value) || std::holds_alternative<int64_t>(e.value);
    if (e.type == StringType) return std::holds_alternative<std::string>(e.value);
    return false;
}

}  // namespace

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : _kv(file, IsWrittenPreference) {}

std::optional<PreferenceStore::Kind> PreferenceStore::KindOf(std::string_view key) const {
    const auto e = _kv.Get(key);
    if (!e) return std::nullopt;
    if (e->type == IntType) return Kind::Int;
    if (e->type == FloatType) return Kind::Float;
    // Reached for every other tag, not only the string one.
    return Kind::String;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto e = _kv.Get(key);
    if (!e || e->type != IntType) return defaultValue;
    const int64_t* v = std::get_if<int64_t>(&e->value);
    // The bounds are tested on the 64-bit value before the cast; narrowing first would turn
    // 4294967297 into 1 and hide the overflow.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*v);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    _kv.SetInteger(key, IntType, value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto e = _kv.Get(key);
    if (!e || e->type != FloatType) return defaultValue;
    if (const double* v = std::get_if<double>(&e->value)) return static_cast<float>(*v);
    if (const int64_t* v = std::get_if<int64_t>(&e->value)) return static_cast<float>(*v);
    return defaultValue;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // Widening float to double loses nothing, so the cast back in GetFloat can undo it exactly.
    _kv.SetReal(key, FloatType, value);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto e = _kv.Get(key);
    if (!e || e->type != StringType) return std::string(defaultValue);
    if (const std::string* v = std::get_if<std::string>(&e->value)) return *v;
    return std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    _kv.SetText(key, StringType, value);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return _kv.HasKey(key);
}
void PreferenceStore::DeleteKey(std::string_view key) {
    _kv.DeleteKey(key);
}
void PreferenceStore::DeleteAll() {
    _kv.DeleteAll();
}
void PreferenceStore::Flush() {
    _kv.Flush();
}

}  // namespace flasko
