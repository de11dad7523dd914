#pragma once
// Reading and adjusting the root element of a packaged SVG sprite, without a full XML parser.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace flasko {

class SvgDocument {
public:
    // The sprite's own size in pixels (96 per inch): width and height, else the viewBox, with a
    // missing side taken from the viewBox's aspect. Nullopt when neither says.
    static std::optional<Vec2> IntrinsicSize(std::string_view svg);

    // The same document set to rasterise at exactly width x height, stretched if the aspect differs
    // (as a stretched image rect shows it). Nullopt when the root element or its size is unknown.
    static std::optional<std::string> Resized(std::string_view svg, int width, int height);
};

}  // namespace flasko
