/*
 * Builds text from a format string with numbered items such as {0,6:F1}, and writes floating-point
 * numbers in the shortest form that reads back the same. FormatComposite splits an item into
 * index, alignment and spec, and FormatArg::ToText then sends the value to the integer or the
 * double formatter by its stored type. A double without a spec goes through FloatToText to
 * Shortest, which uses to_chars where the library has it and tries printf precisions where it does
 * not. A format that cannot be understood throws FormatError, and no partial text is returned.
 */
#include "engine/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace flasko {

namespace {

// NaN is tested first because it compares false with 0 and would otherwise come out as
// "-Infinity".
template <class F>
std::string NonFinite(F value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// The fewest significant digits that read back as the value (printf rounds correctly), laid out
// as to_chars lays them out: fixed or scientific, whichever is shorter, fixed on a tie, and a whole
// number in fixed form with its exact digits.
template <class F>
std::string ShortestByPrintf(F value) {
    if (!std::isfinite(value)) return NonFinite(value);
    // This many digits (9 for float, 17 for double) is enough for every value to read back, so the
    // loop stops short of it and the last count needs no test.
    constexpr int kMaxDigits = std::numeric_limits<F>::max_digits10;
    char sci[64];
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        // A float is read back with strtof, since going through double and then narrowing would
        // round twice.
        const F back = std::is_same_v<F, float> ? static_cast<F>(std::strtof(sci, nullptr))
                                                : static_cast<F>(std::strtod(sci, nullptr));
        if (back == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    // sci: [-]d[.ddd]e(+|-)xx
    const std::string text(sci);
    const bool negative = text[0] == '-';
    const size_t e = text.find('e');
    std::string mantissa;
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.') mantissa += text[i];
    }
    // 1234.5 prints as "1.2345e+03", giving mantissa "12345" and exponent 3. That is below count -
    // 1 = 4, so the point goes after four digits.
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string fixed = negative ? "-" : "";
    const int count = static_cast<int>(mantissa.size());
    if (exponent >= count - 1) {
        // A whole number: its exact digits are as short as the rounded ones and nearer the value.
        char whole[400];
        // The sign is part of this output, so it replaces the prefix in fixed instead of being
        // added to it. The largest double has 309 digits, which fits.
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        fixed = whole;
    } else if (exponent < 0) {
        // For 0.00012 the exponent is -4, so three zeros go between "0." and "12".
        fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    } else {
        fixed += mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                 mantissa.substr(static_cast<size_t>(exponent + 1));
    }
    // "0.00012" and "1.2e-04" are both seven characters, and the tie goes to fixed.
    return fixed.size() <= text.size() ? fixed : text;
}

template <class F>
std::string Shortest(F value) {
#if defined(__cpp_lib_to_chars)
    // to_chars would spell these "inf" and "nan", so they are handled before it.
    if (!std::isfinite(value)) return NonFinite(value);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero; r.ptr marks the end of the text.
    return std::string(buf, r.ptr);
#else
    return ShortestByPrintf(value);
#endif
}

}  // namespace

std::string ShortestText(float value) {
    return Shortest(value);
}
std::string ShortestText(double value) {
    return Shortest(value);
}
std::string ShortestTextByPrintf(float value) {
    return ShortestByPrintf(value);
}
std::string ShortestTextByPrintf(double value) {
    return ShortestByPrintf(value);
}

std::string FloatToText(double value) {
    // Float arguments are usually 32-bit values; print them as such so 0.1f reads "0.1".
    const float asFloat = static_cast<float>(value);
    // 0.1f widened to double is 0.10000000149011612; it survives the round trip through float and
    // prints as "0.1". The double 0.1 does not survive it and is printed with double precision.
    if (static_cast<double>(asFloat) == value) return Shortest(asFloat);
    return Shortest(value);
}

namespace {

// Succeeds only when the whole text is one number that fits an int. from_chars takes a leading
// minus, so callers still have to check for negative results.
bool ParseDigits(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string FixedText(double v, int decimals) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A comma goes before a digit when the digits left, itself included, are a multiple of three:
// "1234567.50" becomes "1,234,567.50". The sign is taken off first, or "-123" would become
// "-,123".
std::string GroupThousands(const std::string& fixed) {
    std::string sign, intPart, frac;
    size_t start = 0;
    if (!fixed.empty() && fixed[0] == '-') {
        sign = "-";
        start = 1;
    }
    size_t dot = fixed.find('.', start);
    intPart = fixed.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (dot != std::string::npos) frac = fixed.substr(dot);
    std::string grouped;
    for (size_t i = 0; i < intPart.size(); ++i) {
        if (i > 0 && (intPart.size() - i) % 3 == 0) grouped += ',';
        grouped += intPart[i];
    }
    return sign + grouped + frac;
}

// Only one of v and u carries the value, chosen by isUnsigned. The standard letters are tried
// first, then a pattern of zeros and '#', and what is left throws.
std::string IntegerWithSpec(int64_t v, bool isUnsigned, uint64_t u, std::string_view spec) {
    const bool neg = !isUnsigned && v < 0;
    // Negating the lowest int64 directly would overflow. Adding 1 before the negation and again
    // after it, as unsigned, gives 9223372036854775808.
    const uint64_t mag =
        isUnsigned ? u : (neg ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v));
    std::string digits = std::to_string(mag);
    if (spec.empty()) return (neg ? "-" : "") + digits;
    const char kind = spec[0];
    int n = 0;
    const bool hasN = spec.size() > 1;
    // -1 marks a bad precision: it fails every n >= 0 test below, so the spec drops through to the
    // pattern check.
    if (hasN && !ParseDigits(spec.substr(1), n)) n = -1;
    if ((kind == 'D' || kind == 'd') && n >= 0) {
        while (static_cast<int>(digits.size()) < n)
            digits.insert(digits.begin(), '0');
        return (neg ? "-" : "") + digits;
    }
    if ((kind == 'X' || kind == 'x') && n >= 0) {
        char buf[32];
        // Prints the 64-bit pattern, not the magnitude, so -1 gives sixteen F digits and no minus
        // sign.
        std::snprintf(buf, sizeof buf, kind == 'X' ? "%llX" : "%llx",
                      static_cast<unsigned long long>(isUnsigned ? u : static_cast<uint64_t>(v)));
        std::string s = buf;
        while (static_cast<int>(s.size()) < n)
            s.insert(s.begin(), '0');
        return s;
    }
    if ((kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n') && n >= 0) {
        const double d = isUnsigned ? static_cast<double>(u) : static_cast<double>(v);
        // hasN tells "F", which means two decimals, from "F0", which means none.
        std::string s = FixedText(d, hasN ? n : 2);
        return (kind == 'N' || kind == 'n') ? GroupThousands(s) : s;
    }
    // A custom pattern of zeros and '#': pad to the number of zeros.
    bool custom = true;
    int zeros = 0;
    for (char c : spec) {
        if (c == '0')
            ++zeros;
        else if (c != '#') {
            custom = false;
            break;
        }
    }
    if (custom) {
        // Zeros are added before the sign is put back, so "000" turns -7 into "-007". A longer
        // number is not cut.
        while (static_cast<int>(digits.size()) < zeros)
            digits.insert(digits.begin(), '0');
        return (neg ? "-" : "") + digits;
    }
    throw FormatError("unsupported integer format '" + std::string(spec) + "'");
}

std::string DoubleWithSpec(double v, std::string_view spec) {
    if (spec.empty()) return FloatToText(v);
    const char kind = spec[0];
    int n = 2;
    if (spec.size() > 1 && !ParseDigits(spec.substr(1), n)) n = -1;
    if ((kind == 'F' || kind == 'f') && n >= 0) return FixedText(v, n);
    if ((kind == 'N' || kind == 'n') && n >= 0) return GroupThousands(FixedText(v, n));
    // The value is scaled here: 0.256 with "P1" gives "25.6 %".
    if ((kind == 'P' || kind == 'p') && n >= 0) return FixedText(v * 100, n) + " %";
    // Custom "0.00" style patterns: integer zeros pad, decimals after the dot.
    size_t dot = spec.find('.');
    bool custom = true;
    for (char c : spec)
        if (c != '0' && c != '#' && c != '.') {
            custom = false;
            break;
        }
    if (custom) {
        int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(spec.size() - dot - 1);
        int intZeros = 0;
        for (size_t i = 0; i < (dot == std::string_view::npos ? spec.size() : dot); ++i)
            if (spec[i] == '0') ++intZeros;
        std::string s = FixedText(v, decimals);
        bool neg = !s.empty() && s[0] == '-';
        // The sign is set aside so that padding lands behind it: -3.5 with "000.0" becomes
        // "-003.5".
        if (neg) s.erase(0, 1);
        size_t intLen = s.find('.');
        if (intLen == std::string::npos) intLen = s.size();
        while (static_cast<int>(intLen) < intZeros) {
            s.insert(s.begin(), '0');
            ++intLen;
        }
        // Without a zero before the dot the leading 0 is dropped, so "#.00" shows 0.5 as ".50".
        // The size check keeps a lone "0".
        if (intZeros == 0 && intLen == 1 && s[0] == '0' && s.size() > 1) s.erase(0, 1);
        return (neg ? "-" : "") + s;
    }
    throw FormatError("unsupported number format '" + std::string(spec) + "'");
}

}  // namespace

// The format only matters for numbers; bools and strings ignore it.
std::string FormatArg::ToText(std::string_view format) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int64_t>)
                return IntegerWithSpec(v, false, 0, format);
            else if constexpr (std::is_same_v<T, uint64_t>)
                return IntegerWithSpec(0, true, v, format);
            else if constexpr (std::is_same_v<T, double>)
                return DoubleWithSpec(v, format);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else
                return v;
        },
        _value);
}

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                i += 2;
                continue;
            }
            const size_t close = format.find('}', i);
            if (close == std::string_view::npos) throw FormatError("unclosed '{' in format");
            std::string_view item = format.substr(i + 1, close - i - 1);
            std::string_view spec;
            // The spec is split off before the comma is looked for, so a comma inside the spec is
            // not taken for an alignment. "{0,8:N2}" gives spec "N2", then alignment 8 and index
            // 0.
            if (size_t colon = item.find(':'); colon != std::string_view::npos) {
                spec = item.substr(colon + 1);
                item = item.substr(0, colon);
            }
            int align = 0;
            if (size_t comma = item.find(','); comma != std::string_view::npos) {
                std::string_view a = item.substr(comma + 1);
                while (!a.empty() && a.front() == ' ')
                    a.remove_prefix(1);
                bool neg = !a.empty() && a.front() == '-';
                if (neg) a.remove_prefix(1);
                if (!ParseDigits(a, align)) throw FormatError("bad alignment in format");
                if (neg) align = -align;
                item = item.substr(0, comma);
            }
            while (!item.empty() && item.back() == ' ')
                item.remove_suffix(1);
            int index = 0;
            if (!ParseDigits(item, index)) throw FormatError("bad argument index in format");
            // The sign test is needed because ParseDigits accepts "-1".
            if (index < 0 || static_cast<size_t>(index) >= args.size())
                throw FormatError("argument index out of range in format");
            std::string text = args[static_cast<size_t>(index)].ToText(spec);
            const int width = align < 0 ? -align : align;
            if (static_cast<int>(text.size()) < width) {
                std::string pad(static_cast<size_t>(width) - text.size(), ' ');
                // A negative alignment puts the text on the left: "{0,-5}" with "ab" adds three
                // spaces after it. The width is a minimum, so longer text is kept whole.
                text = align < 0 ? text + pad : pad + text;
            }
            out += text;
            // Scanning resumes after the closing brace, so braces inside an argument's text are
            // never read as items.
            i = close + 1;
        } else if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatError("unmatched '}' in format");
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace flasko
