#include <gtest/gtest.h>

#include "engine/TextFormat.h"

using namespace flasko;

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
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.actual);
}

TEST(TextFormat, MalformedFormatsThrow) {
    EXPECT_THROW(Format("a {0} b"), FormatError);
    EXPECT_THROW(Format("{1}", 1), FormatError);
    EXPECT_THROW(Format("{x}", 1), FormatError);
    EXPECT_THROW(Format("{0", 1), FormatError);
    EXPECT_THROW(Format("a } b"), FormatError);
}
