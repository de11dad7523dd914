#pragma once
// The one checked way from outside text or JSON to a number: the whole text (or the JSON value)
// must be a number of the target type and in its range, or the answer is none. A float where an
// int belongs, 1e10 for an int or "12x" never reaches a static_cast.
#include <limits>
#include <optional>
#include <string_view>

namespace flasko {

// Decimal integer text: an optional sign and digits, nothing else (no spaces).
std::optional<int> ParseInt(std::string_view text);
// Decimal number text in the invariant culture ('.' as the point); finite values only.
std::optional<float> ParseFloat(std::string_view text);

// A JSON integer within int's range (floats, even 4.0, are refused: the game writes integers).
template <class Json>
std::optional<int> JsonInt(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.template get<typename Json::number_unsigned_t>();
        if (v > static_cast<typename Json::number_unsigned_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.template get<typename Json::number_integer_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

// a + b held to int's range instead of wrapping.
int SaturatingAdd(int a, int b);

}  // namespace flasko
