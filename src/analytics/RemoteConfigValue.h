#pragma once
// A remote-config value in one of the types the game reads, and the conversions between the
// text Firebase stores and those types.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace flasko {

enum class RemoteConfigType { Bool, String, Long, Int, Double, Float };
std::string_view EnumName(RemoteConfigType value);

using RemoteConfigValue = std::variant<bool, std::string, int64_t, int32_t, double, float>;

RemoteConfigType TypeOf(const RemoteConfigValue& value);
// "True"/"False", the text, decimal integers, shortest round-trip floating values.
std::string ToText(const RemoteConfigValue& value);

// Firebase's stored text read as `type`; nothing when it does not read as one. Booleans accept
// 1/true/t/yes/y/on and 0/false/f/no/n/off/empty in any case; an int is the long value narrowed
// to 32 bits, a float the double value narrowed to single precision.
std::optional<RemoteConfigValue> ParseRemoteText(std::string_view text, RemoteConfigType type);

// The value as `type`: itself; an integer as a wider integer or as a floating value; a long
// narrowed to an int; a float as a double and back. Nothing for any other pair (no rounding of
// floating values to integers, no numbers from text or bools).
std::optional<RemoteConfigValue> ConvertTo(const RemoteConfigValue& value, RemoteConfigType type);

}  // namespace flasko
