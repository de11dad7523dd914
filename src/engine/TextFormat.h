#pragma once
// Composite formatting in the "{0}" style the game's texts and log lines use:
// "{index[,alignment][:format]}" with "{{" and "}}" as literal braces.
// Numeric formats: custom zero patterns ("00000"), D<n>, F<n>, N<n>, X<n>.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace flasko {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of a composite format, kept by value.
class FormatArg {
public:
    using Value = std::variant<int64_t, uint64_t, double, bool, std::string>;

    FormatArg(bool v) : _value(v) {}
    FormatArg(const char* v) : _value(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : _value(std::string(v)) {}
    FormatArg(const std::string& v) : _value(v) {}
    FormatArg(std::string&& v) : _value(std::move(v)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    FormatArg(T v) : _value(static_cast<int64_t>(v)) {}
    template <
        class T,
        std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : _value(static_cast<uint64_t>(v)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    FormatArg(T v) : _value(static_cast<double>(v)) {}
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    FormatArg(T v) : _value(static_cast<int64_t>(v)) {}

    // The text of the argument with an optional format string ("" for the default form).
    std::string ToText(std::string_view format = {}) const;
    const Value& value() const { return _value; }

private:
    Value _value;
};

// Throws FormatError for a malformed format or an argument index out of range.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(int64_t{0})};
    return FormatComposite(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// Shortest text that reads back as the same float (the default form of a float argument).
std::string FloatToText(double value);
// Shortest text that reads back as the same value of its own type; "NaN", "Infinity", "-Infinity".
std::string ShortestText(float value);
std::string ShortestText(double value);
// The same text found through printf, for standard libraries without a floating-point to_chars
// (libc++ 13, the web build's), where ShortestText uses it.
std::string ShortestTextByPrintf(float value);
std::string ShortestTextByPrintf(double value);

}  // namespace flasko
