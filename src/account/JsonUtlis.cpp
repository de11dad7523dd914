/*
 * Parses JSON key texts into whole numbers and throws on bad ones, which JsonToDic catches and
 * logs.
 */
#include "account/JsonUtlis.h"

#include <charconv>
#include <stdexcept>

namespace flasko {

namespace {

template <class T>
T ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both tests count: "12a" parses as 12 without an error but stops before the end.
    if (ec != std::errc() || ptr != end)
        throw std::invalid_argument("the key '" + text + "' is not a number");
    return value;
}

}  // namespace

int JsonUtlis::ParseInt(const std::string& text) {
    return ParseWhole<int>(text);
}

unsigned int JsonUtlis::ParseUnsigned(const std::string& text) {
    return ParseWhole<unsigned int>(text);
}

}  // namespace flasko
