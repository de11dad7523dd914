/*
 * Keeps typed values in a key-value store by writing a type tag beside each one: integers
 * directly, date-times and lists as text. A getter checks the tag first and quietly returns the
 * default when it differs; text under the right tag that does not parse also gives the default,
 * but with a warning. Setters, getters and IsWrittenSaveEntry must agree on the tag and the
 * storage kind of every type.
 */
#include "engine/SaveFile.h"

#include <nlohmann/json.hpp>

#include "engine/JsonInput.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/ProfileFolder.h"
#include "engine/StoreSlot.h"

namespace flasko {

namespace {
// These tags are stored with the values, so changing one makes values already saved under it read
// as the default.
constexpr std::string_view DateTimeType = "datetime";
constexpr std::string_view LongType = "long";
constexpr std::string_view EnumType = "enum";
constexpr std::string_view BoolListType = "bools";
constexpr std::string_view IntListType = "ints";

StoreSlot<SaveFile>& SaveSlot() {
    static StoreSlot<SaveFile> slot;
    return slot;
}

void ReportUnreadable(std::string_view key) {
    Log::Warning("SaveFile: value of " + std::string(key) + " is unreadable; using the default");
}

// Lists are kept as JSON arrays of one element kind; anything else reads as no list.
template <class T, class Accept>
std::vector<T> ParseList(const std::string& text, std::string_view key, Accept accept) {
    const auto j = ParseJsonInput(text);
    std::vector<T> out;
    if (!j.is_array()) {
        ReportUnreadable(key);
        return out;
    }
    out.reserve(j.size());
    for (const auto& item : j) {
        // One bad element discards the whole list, so the remaining values cannot shift to other
        // positions: [1,"x",3] read as integers gives an empty list, not [1,3]. The test also has
        // to come before get, which throws on a mismatched type.
        if (!accept(item)) {
            ReportUnreadable(key);
            return {};
        }
        out.push_back(item.template get<T>());
    }
    return out;
}
}  // namespace

SaveFile& SaveFile::Default() {
    return SaveSlot().Get(ProfileFolder::Path(), FileName);
}

void SaveFile::CloseDefault() {
    SaveSlot().Close();
}

namespace {

// What the setters write; anything else in the file is damage.
bool IsWrittenSaveEntry(const SqliteKeyValue::Entry& e) {
    // A tag that is not listed here is refused, so a new value type needs its line here as well as
    // a getter and a setter.
    if (e.type == LongType || e.type == EnumType) return std::holds_alternative<int64_t>(e.value);
    if (e.type == DateTimeType || e.type == BoolListType || e.type == IntListType)
        return std::holds_alternative<std::string>(e.value);
    return false;
}

}  // namespace

SaveFile::SaveFile(const std::filesystem::path& file) : _kv(file, IsWrittenSaveEntry) {}

DateTime SaveFile::GetDateTime(std::string_view key, const DateTime& defaultValue) const {
    const auto e = _kv.Get(key);
    if (!e || e->type != DateTimeType) return defaultValue;
    DateTime out;
    const std::string* text = std::get_if<std::string>(&e->value);
    // Parsing goes into a local, so a failed parse cannot hand a half-filled value to the caller.
    if (!text || !DateTime::Parse(*text, out)) {
        ReportUnreadable(key);
        return defaultValue;
    }
    return out;
}

void SaveFile::SetDateTime(std::string_view key, const DateTime& value) {
    _kv.SetText(key, DateTimeType, value.ToString());
}

int64_t SaveFile::GetLong(std::string_view key, int64_t defaultValue) const {
    const auto e = _kv.Get(key);
    // Longs and enumerations are both stored as integers and only the tag separates them: a key
    // written by SetEnumValue gives the default here.
    if (!e || e->type != LongType) return defaultValue;
    const int64_t* v = std::get_if<int64_t>(&e->value);
    return v ? *v : defaultValue;
}

void SaveFile::SetLong(std::string_view key, int64_t value) {
    _kv.SetInteger(key, LongType, value);
}

int64_t SaveFile::GetEnumValue(std::string_view key, int64_t defaultValue) const {
    const auto e = _kv.Get(key);
    if (!e || e->type != EnumType) return defaultValue;
    const int64_t* v = std::get_if<int64_t>(&e->value);
    return v ? *v : defaultValue;
}

void SaveFile::SetEnumValue(std::string_view key, int64_t value) {
    _kv.SetInteger(key, EnumType, value);
}

std::vector<bool> SaveFile::GetBoolList(std::string_view key) const {
    const auto e = _kv.Get(key);
    if (!e || e->type != BoolListType) return {};
    const std::string* text = std::get_if<std::string>(&e->value);
    if (!text) return {};
    return ParseList<bool>(*text, key, [](const nlohmann::json& j) { return j.is_boolean(); });
}

void SaveFile::SetBoolList(std::string_view key, const std::vector<bool>& value) {
    nlohmann::json j = nlohmann::json::array();
    // A vector<bool> yields proxy objects; copying each into a real bool makes the JSON elements
    // booleans, as GetBoolList demands. {true, false} is stored as [true,false].
    for (const bool b : value)
        j.push_back(b);
    _kv.SetText(key, BoolListType, j.dump());
}

std::vector<int> SaveFile::GetIntList(std::string_view key) const {
    const auto e = _kv.Get(key);
    if (!e || e->type != IntListType) return {};
    const std::string* text = std::get_if<std::string>(&e->value);
    if (!text) return {};
    // JsonInt decides which numbers count as an int, before ParseList converts them.
    return ParseList<int>(*text, key, [](const nlohmann::json& j) { return JsonInt(j).has_value(); });
}

void SaveFile::SetIntList(std::string_view key, const std::vector<int>& value) {
    _kv.SetText(key, IntListType, nlohmann::json(value).dump());
}

bool SaveFile::HasKey(std::string_view key) const {
    // Asks about the key alone, without a tag, so true does not promise that a particular getter
    // will find its own type.
    return _kv.HasKey(key);
}
void SaveFile::DeleteKey(std::string_view key) {
    _kv.DeleteKey(key);
}
void SaveFile::DeleteAll() {
    _kv.DeleteAll();
}
void SaveFile::Flush() {
    _kv.Flush();
}

}  // namespace flasko
