/*
 * Checks how the intrinsic size is read from an SVG root tag and how that tag is rewritten to a
 * requested size. Both functions take and return plain text, so cases are string literals compared
 * exactly. Reading yields an empty optional when no size can be derived, and resizing relies on
 * such a size to build a missing viewBox.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/SvgDocument.h"

using namespace flasko;

TEST(SvgDocument, IntrinsicSize) {
    struct Case {
        const char* svg;
        std::optional<Vec2> size;
    };
    // A missing side follows from the viewBox ratio: width 200 with a 100 by 50 box gives height
    // 200 * 50 / 100 = 100. Units convert at 96 per inch, so 72pt is also 96, while percentages
    // fall back to the viewBox.
    const Case cases[] = {
        {R"(<svg width="190" height="428"></svg>)", Vec2{190, 428}},
        {R"(<svg width='190px' height='428px'/>)", Vec2{190, 428}},
        {R"(<svg viewBox="0 0 190 428"></svg>)", Vec2{190, 428}},
        {R"(<svg viewBox="-5,-5,100,50" width="200"></svg>)", Vec2{200, 100}},
        {R"(<svg viewBox="0 0 100 50" height="25"></svg>)", Vec2{50, 25}},
        {R"(<svg width="1in" height="72pt"/>)", Vec2{96, 96}},
        {R"(<svg width="100%" height="100%" viewBox="0 0 30 60"/>)", Vec2{30, 60}},
        {R"(<svg width="1.5e2" height=".5"/>)", Vec2{150, 0.5f}},
        {"<?xml version=\"1.0\"?>\n<!-- art <svg width=\"1\"> -->\n<!DOCTYPE svg>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\"\n  width=\"64\"\theight=\"32\">",
         Vec2{64, 32}},
        {R"(<svg></svg>)", std::nullopt},
        {R"(<svg width="10em" height="3"/>)", std::nullopt},
        {R"(<svg viewBox="0 0 0 10"/>)", std::nullopt},
        {R"(<svgx width="10" height="10"/>)", std::nullopt},
        {R"(<g><svg width="10" height="10"/></g>)", std::nullopt},
        {R"(<svg width="10" height="10)", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SvgDocument::IntrinsicSize(c.svg), c.size) << c.svg;
    }
}

TEST(SvgDocument, ResizedSetsExactSizeAndKeepsTheDrawing) {
    const std::string svg =
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" "
        "preserveAspectRatio=\"xMidYMid\" data-x='say \"hi\"'><rect width=\"100\" height=\"50\"/></svg>";
    // The old size becomes the viewBox 0 0 100 50, and the new attributes go last in the root tag.
    // The inner rect keeps its own width and height.
    const auto out = SvgDocument::Resized(svg, 33, 77);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out,
              "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" data-x='say \"hi\"' "
              "viewBox=\"0 0 100 50\" width=\"33\" height=\"77\" preserveAspectRatio=\"none\">"
              "<rect width=\"100\" height=\"50\"/></svg>");
    EXPECT_EQ(SvgDocument::IntrinsicSize(*out), (Vec2{33, 77}));
}

TEST(SvgDocument, ResizedKeepsAnExistingViewBox) {
    const auto out = SvgDocument::Resized(R"(<svg viewBox="0 0 12.5 8"/>)", 25, 16);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, R"(<svg viewBox="0 0 12.5 8" width="25" height="16" preserveAspectRatio="none"/>)");
    // 12.25mm is 12.25 / 25.4 * 96 = 46.299, so the derived viewBox must keep decimals.
    const auto fractional = SvgDocument::Resized(R"(<svg width="12.25mm" height="8"/>)", 4, 4);
    ASSERT_TRUE(fractional);
    EXPECT_NE(fractional->find("viewBox=\"0 0 46.299 8\""), std::string::npos) << *fractional;
}

TEST(SvgDocument, ResizedRefusesWhatItCannotSize) {
    // Three separate refusals: no size to derive, a zero target width, and no svg root.
    EXPECT_FALSE(SvgDocument::Resized("<svg></svg>", 10, 10));
    EXPECT_FALSE(SvgDocument::Resized("<svg width='4' height='4'/>", 0, 10));
    EXPECT_FALSE(SvgDocument::Resized("not svg", 10, 10));
}
