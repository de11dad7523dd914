#pragma once
// Measuring laid-out text without drawing it: what a text's fit and the layout checks use.
// Fonts are measured at one pixel per canvas unit, so a measure is the same whatever the
// window's scale. The measurer is SDL_ttf over the shipped fonts until a test replaces it.
// Main thread only.
#include <memory>
#include <string_view>

#include "engine/Math.h"
#include "engine/RenderDevice.h"

namespace flasko {

// A laid-out block of text in canvas units.
struct TextBlock {
    Vec2 size;             // widest line x (lines x line height)
    float lineHeight = 0;  // of the block's fonts, gaps included
    int lines = 0;
    // The height the lines take from the top of the first em to the bottom of the last: the
    // line gap above and below the block does not count.
    float InkHeight(float fontSize) const {
        return lines > 0 ? static_cast<float>(lines - 1) * lineHeight + fontSize : 0.0f;
    }
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // `request.pixelSize` and `request.wrapWidth` are canvas units here.
    virtual TextBlock Measure(const TextRequest& request) = 0;
};

class TextMeasure {
public:
    // The block `text` makes at `fontSize`, wrapped at `wrapWidth` (0: only at line breaks).
    static TextBlock Measure(std::string_view text, TextFace face, bool bold, float fontSize,
                             float wrapWidth);
    static void SetMeasurer(std::unique_ptr<TextMeasurer> measurer);  // null: back to SDL_ttf
};

}  // namespace flasko
