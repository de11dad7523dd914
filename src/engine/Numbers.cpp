/*
 * Turns whole strings into numbers, refusing leftovers, and adds ints with clamping at the limits.
 */
#include "engine/Numbers.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace flasko {

std::optional<int> ParseInt(std::string_view text) {
    // from_chars takes a minus but no plus, so one plus is dropped; "+-5" keeps its plus and is
    // refused.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int out = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

std::optional<float> ParseFloat(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    float out = 0;
    in >> out;
    // In "1.5x" the x is still unread, so peek finds it and the text is refused.
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(out)) return std::nullopt;
    return out;
}

int SaturatingAdd(int a, int b) {
    // The wider type holds the true sum: 2147483647 + 1 becomes 2147483648, then clamps back.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace flasko
