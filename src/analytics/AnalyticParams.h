#pragma once
// The parameters of one analytics event: text keys in insertion order, each holding one typed
// value. The type decides how each service receives it (Firebase keeps 32-bit integers and
// floating values as numbers and everything else as text; Adjust always gets the text).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace flasko {

// An enumeration value, kept as its member name.
struct AnalyticEnumName {
    std::string name;
    bool operator==(const AnalyticEnumName&) const = default;
};

class AnalyticValue {
public:
    using Value = std::variant<int32_t, float, double, std::string, int64_t, bool, AnalyticEnumName>;

    AnalyticValue(bool v) : _value(v) {}
    AnalyticValue(float v) : _value(v) {}
    AnalyticValue(double v) : _value(v) {}
    AnalyticValue(const char* v) : _value(std::string(v ? v : "")) {}
    AnalyticValue(std::string_view v) : _value(std::string(v)) {}
    AnalyticValue(std::string v) : _value(std::move(v)) {}
    AnalyticValue(AnalyticEnumName v) : _value(std::move(v)) {}
    // Integers up to 32 bits are 32-bit integers; wider ones are 64-bit integers.
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    AnalyticValue(T v) : _value(MakeInteger(v)) {}
    // Any enumeration with an EnumName(value) function carries that member name.
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    AnalyticValue(E v) : _value(AnalyticEnumName{std::string(EnumName(v))}) {}

    const Value& value() const { return _value; }
    // The value's text form: decimal integers, shortest round-trip floating values, "True" or
    // "False", the enumeration member's name.
    std::string ToText() const;

    bool operator==(const AnalyticValue&) const = default;

private:
    template <class T>
    static Value MakeInteger(T v) {
        static_assert(!(std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)),
                      "unsigned 64-bit values do not fit an analytics parameter");
        if constexpr (sizeof(T) < sizeof(int32_t) || (std::is_signed_v<T> && sizeof(T) == sizeof(int32_t)))
            return static_cast<int32_t>(v);
        else
            return static_cast<int64_t>(v);
    }

    Value _value;
};

class AnalyticParams {
public:
    using Entry = std::pair<std::string, AnalyticValue>;

    AnalyticParams() = default;
    AnalyticParams(std::initializer_list<Entry> entries);

    // Adds a key at the end; a key that is already present keeps its place and takes the value.
    AnalyticParams& Add(std::string key, AnalyticValue value);
    const AnalyticValue* Find(std::string_view key) const;

    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    bool operator==(const AnalyticParams&) const = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace flasko
