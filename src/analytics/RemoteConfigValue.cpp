/*
 * Converts between the text form of remote config values and the typed variant. ParseRemoteText
 * reads a text as a requested type, ConvertTo carries an already typed value over to another
 * numeric type, and ToText renders a value. Text or conversions that do not fit give an empty
 * optional, and out-of-range floats are narrowed by the same helper on both paths.
 */
#include "analytics/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "engine/TextFormat.h"

namespace flasko {

namespace {

// The whole text must be the number: "12" parses, while "12a", " 12", "+12" and the empty text
// give nothing, as does a value out of T's range. from_chars ignores the locale, so the decimal
// separator is always a point.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Out-of-range doubles become infinities instead of an undefined conversion.
float NarrowToFloat(double v) {
    // The lower bound is -max because numeric_limits<float>::min() is the smallest positive normal
    // value. 1e39 becomes infinity; NaN fails both comparisons and stays NaN through the cast.
    constexpr double max = std::numeric_limits<float>::max();
    if (v > max) return std::numeric_limits<float>::infinity();
    if (v < -max) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, so each char goes in as
    // unsigned char; bytes of UTF-8 text could otherwise be negative.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::string_view EnumName(RemoteConfigType value) {
    switch (value) {
        case RemoteConfigType::Bool:
            return "Bool";
        case RemoteConfigType::String:
            return "String";
        case RemoteConfigType::Long:
            return "Long";
        case RemoteConfigType::Int:
            return "Int";
        case RemoteConfigType::Double:
            return "Double";
        case RemoteConfigType::Float:
            return "Float";
    }
    return {};
}

// ConvertTo's early return relies on this cast, so a reordering of the variant or the enumeration
// has to be made in both.
RemoteConfigType TypeOf(const RemoteConfigValue& value) {
    // Variant order is the enumeration order.
    return static_cast<RemoteConfigType>(value.index());
}

std::string ToText(const RemoteConfigValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // bool needs its own branch ahead of the last one, where std::to_string would print 1
            // or 0. "True" and "False" can be read back, since ParseRemoteText ignores case.
            if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_floating_point_v<T>)
                return ShortestText(v);
            else
                return std::to_string(v);
        },
        value);
}

std::optional<RemoteConfigValue> ParseRemoteText(std::string_view text, RemoteConfigType type) {
    switch (type) {
        case RemoteConfigType::Bool: {
            const std::string word = Lower(text);
            if (word == "1" || word == "true" || word == "t" || word == "yes" || word == "y" || word == "on")
                return RemoteConfigValue(true);
            // An empty text is a valid false here and a valid empty String, but not a number.
            // Words in neither list, such as "2", give nothing.
            if (word.empty() || word == "0" || word == "false" || word == "f" || word == "no" ||
                word == "n" || word == "off")
                return RemoteConfigValue(false);
            return std::nullopt;
        }
        case RemoteConfigType::String:
            return RemoteConfigValue(std::string(text));
        case RemoteConfigType::Long:
            if (auto v = ParseWhole<int64_t>(text)) return RemoteConfigValue(*v);
            return std::nullopt;
        case RemoteConfigType::Int:
            // Parsed as 64 bits and then cut to the low 32, so "4294967297" gives 1; only text
            // outside the 64-bit range is refused.
            if (auto v = ParseWhole<int64_t>(text)) return RemoteConfigValue(static_cast<int32_t>(*v));
            return std::nullopt;
        case RemoteConfigType::Double:
            if (auto v = ParseWhole<double>(text)) return RemoteConfigValue(*v);
            return std::nullopt;
        case RemoteConfigType::Float:
            // Going through double lets "1e39" become infinity, where parsing straight to float
            // would report a range error. "1e400" exceeds double as well and gives nothing.
            if (auto v = ParseWhole<double>(text)) return RemoteConfigValue(NarrowToFloat(*v));
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<RemoteConfigValue> ConvertTo(const RemoteConfigValue& value, RemoteConfigType type) {
    if (TypeOf(value) == type) return value;
    // At most one of these pointers is set. For a bool or string source all are null, so each case
    // below falls through to the empty result.
    const auto* i32 = std::get_if<int32_t>(&value);
    const auto* i64 = std::get_if<int64_t>(&value);
    const auto* f32 = std::get_if<float>(&value);
    const auto* f64 = std::get_if<double>(&value);
    switch (type) {
        case RemoteConfigType::Long:
            if (i32) return RemoteConfigValue(int64_t{*i32});
            break;
        // Long and Int accept only each other; a float or double source is refused, so a fraction
        // is never dropped silently.
        case RemoteConfigType::Int:
            if (i64) return RemoteConfigValue(static_cast<int32_t>(*i64));
            break;
        case RemoteConfigType::Double:
            if (i32) return RemoteConfigValue(static_cast<double>(*i32));
            if (i64) return RemoteConfigValue(static_cast<double>(*i64));
            if (f32) return RemoteConfigValue(static_cast<double>(*f32));
            break;
        case RemoteConfigType::Float:
            if (i32) return RemoteConfigValue(static_cast<float>(*i32));
            // The value always fits float's range but may be rounded: 16777217 becomes 16777216.
            if (i64) return RemoteConfigValue(static_cast<float>(*i64));
            if (f64) return RemoteConfigValue(NarrowToFloat(*f64));
            break;
        // Only a value already of the type passes, through the early return above; text is not
        // parsed and numbers are not rendered here.
        case RemoteConfigType::Bool:
        case RemoteConfigType::String:
            break;
    }
    return std::nullopt;
}

}  // namespace flasko
