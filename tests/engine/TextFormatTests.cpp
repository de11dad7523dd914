/*
 * Checks number and text formatting, and two replacements for standard conversions that the web
 * build uses. Composite formats are compared with literal results, and malformed ones must throw.
 * The replacements are compared with the desktop library's own conversions, over chosen edge
 * values and, for number to text, over pseudo-random bit patterns. The desktop result is the
 * reference, so these comparisons need a standard library that has floating-point to_chars and
 * from_chars.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/TextFormat.h"
#include "engine/web/libcxx/charconv"

using namespace flasko;

// Format runs while the table is being built, so an unexpected throw ends the test before the
// loop. Zeros in a format set a minimum digit count: 7 becomes 00007, but 123456 keeps all six
// digits. A positive width pads on the left, a negative one on the right.
TEST(TextFormat, CompositeForms) {
    struct Case {
        std::string expected;
        std::string actual;
    } cases[] = {
        {"Level_00007", Format("Level_{0:00000}", 7)},
        {"Level_123456", Format("Level_{0:00000}", 123456)},
        {"a 1 b two", Format("a {0} b {1}", 1, "two")},
        {"True/False", Format("{0}/{1}", true, false)},
        {"0.25", Format("{0}", 0.25f)},
        {"0.1", Format("{0}", 0.1f)},
        {"{x}", Format("{{x}}")},
        {"007", Format("{0:D3}", 7)},
        {"1.50", Format("{0:F2}", 1.5)},
        {"  ab|cd  ", Format("{0,4}|{1,-4}", "ab", "cd")},
        {"v1.2.3", Format("v{0}", "1.2.3")},
        {"12K", Format("{0}K", 12)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.actual);
}

TEST(TextFormat, MalformedFormatsThrow) {
    // The failures differ: an index without an argument, a name in place of an index, an unclosed
    // brace and a lone closing brace.
    EXPECT_THROW(Format("a {0} b"), FormatError);
    EXPECT_THROW(Format("{1}", 1), FormatError);
    EXPECT_THROW(Format("{x}", 1), FormatError);
    EXPECT_THROW(Format("{0", 1), FormatError);
    EXPECT_THROW(Format("a } b"), FormatError);
}

// The web build's standard library has no floating-point to_chars; its printf-based stand-in must
// give to_chars' text: the same digits, the same choice of fixed or scientific form.
TEST(TextFormat, ShortestTextWithoutToCharsMatchesToChars) {
    // Includes both zeros, the smallest subnormal, the smallest normal and the largest finite
    // value. 9007199254740993 has no exact double and is stored as 9007199254740992, so the text
    // must come from the stored value.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              -1.5,
                              100.0,
                              1e16,
                              1e21,
                              1e22,
                              123456789.0,
                              0.1,
                              0.3,
                              1e-5,
                              0.0001,
                              123.456,
                              5e-324,
                              2.2250738585072014e-308,
                              1.7976931348623157e308,
                              9007199254740993.0,
                              1.5e300,
                              4.35,
                              2.0 / 3.0};
    for (double d : doubles)
        EXPECT_EQ(ShortestText(d), ShortestTextByPrintf(d)) << d;
    const float floats[] = {0.0f,          -0.0f,           0.1f,   0.25f,       100.0f,      1e10f,
                            3.4028235e38f, 1.17549435e-38f, 1e-45f, 16777216.0f, 16777217.0f, 0.3f,
                            123.456f,      1.0f / 3.0f};
    for (float f : floats)
        EXPECT_EQ(ShortestText(f), ShortestTextByPrintf(f)) << f;
    // These have fixed names, checked directly because the random loop skips values that are not
    // finite.
    EXPECT_EQ("NaN", ShortestTextByPrintf(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ("-Infinity", ShortestTextByPrintf(-std::numeric_limits<float>::infinity()));

    // Bit patterns across every exponent, from a fixed seed.
    std::mt19937_64 random(17);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        double d;
        // Copying the bytes reinterprets the bits without breaking the aliasing rules that a
        // pointer cast would.
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) {
            // ASSERT stops at the first mismatch instead of reporting thousands, and the printed
            // bits identify the exact value.
            ASSERT_EQ(ShortestText(d), ShortestTextByPrintf(d)) << bits;
        }
        // The upper half of the same random number serves as the float pattern.
        const uint32_t fbits = static_cast<uint32_t>(bits >> 32);
        float f;
        std::memcpy(&f, &fbits, sizeof f);
        if (std::isfinite(f)) {
            ASSERT_EQ(ShortestText(f), ShortestTextByPrintf(f)) << fbits;
        }
    }
}

// The web build reads numbers with a strtod-based from_chars (its libc++ has none for floats):
// it must stop, fail and round where the desktop's does.
TEST(TextFormat, WebFloatFromCharsMatchesFromChars) {
    // Several texts separate strtod from from_chars: strtod accepts a leading plus, leading spaces
    // and hex prefixes, from_chars in its default format does not. 3.4e39 and 1e-46 are out of
    // range for float but not for double.
    const std::string texts[] = {"0",      "-0",       "1.5",    "-2.25e3", "1e400",
                                 "-1e400", "1e-400",   "1e-310", "3.4e39",  "1e-46",
                                 ".5",     "5.",       "-.5",    "+1",      " 1",
                                 "",       "-",        "abc",    "1.5x",    "12e",
                                 "12e+",   "0x1p3",    "-0x10",  "inf",     "-Infinity",
                                 "nan",    "NaN(123)", "1,5",    "0.1",     "123456789012345678901234567890",
                                 "4.35",   "1e",       "--1",    "e5",      "."};
    for (const std::string& t : texts) {
        const char* first = t.data();
        const char* last = t.data() + t.size();
        // Both start from the same value, which no text in the list spells.
        double want = 7, got = 7;
        const auto a = std::from_chars(first, last, want);
        const auto b = flasko::web::FloatFromChars(first, last, got);
        EXPECT_EQ(a.ec, b.ec) << '"' << t << '"';
        // Offsets show where each parser stopped, for example after 1 in "1,5" and in "12e" after
        // 12.
        EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << t << '"';
        // The value counts only on success, and NaN is left out because it never equals itself.
        if (a.ec == std::errc() && !std::isnan(want)) {
            EXPECT_EQ(want, got) << '"' << t << '"';
        }
        // Repeated for float, whose range and rounding differ, so passing as double proves nothing
        // here.
        float wantF = 7, gotF = 7;
        const auto c = std::from_chars(first, last, wantF);
        const auto d = flasko::web::FloatFromChars(first, last, gotF);
        EXPECT_EQ(c.ec, d.ec) << "float \"" << t << '"';
        EXPECT_EQ(c.ptr - first, d.ptr - first) << "float \"" << t << '"';
        if (c.ec == std::errc() && !std::isnan(wantF)) {
            EXPECT_EQ(wantF, gotF) << "float \"" << t << '"';
        }
    }
}
