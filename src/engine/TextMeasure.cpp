/*
 * Measures text through one shared TextMeasurer, built over SDL_ttf on first use unless
 * SetMeasurer has installed another. The measurer and the reused request are unguarded statics, so
 * calls must not overlap.
 */
#include "engine/TextMeasure.h"

#include <algorithm>
#include <cmath>

#include "engine/SdlTextRasterizer.h"

namespace flasko {

namespace {

class SdlTextMeasurer : public TextMeasurer {
public:
    TextBlock Measure(const TextRequest& request) override {
        const SdlTextRasterizer::Extent e = _fonts.Measure(request);
        return {{static_cast<float>(e.width), static_cast<float>(e.height)},
                static_cast<float>(e.lineHeight),
                e.lines};
    }

private:
    SdlTextRasterizer _fonts;
};

std::unique_ptr<TextMeasurer>& Slot() {
    static std::unique_ptr<TextMeasurer> measurer;
    return measurer;
}

}  // namespace

TextBlock TextMeasure::Measure(std::string_view text, TextFace face, bool bold, float fontSize,
                               float wrapWidth) {
    // Returns a block of zero size and lines without creating a measurer.
    if (text.empty() || fontSize <= 0) return {};
    std::unique_ptr<TextMeasurer>& measurer = Slot();
    if (!measurer) measurer = std::make_unique<SdlTextMeasurer>();
    static TextRequest request;  // reused: measuring an unchanged text builds nothing new
    if (request.text != text) request.text.assign(text);
    request.face = face;
    request.bold = bold;
    request.pixelSize =
        std::clamp(static_cast<int>(std::lround(fontSize)), 1, SdlTextRasterizer::kMaxPixelSize);
    // Rounding down keeps lines within the width asked for. A width of 0.4 becomes 1, because 0
    // would turn wrapping off.
    request.wrapWidth = wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(wrapWidth))) : 0;
    return measurer->Measure(request);  // at the whole pixel size nearest to the one asked for
}

void TextMeasure::SetMeasurer(std::unique_ptr<TextMeasurer> measurer) {
    // After a null, the slot is empty and the next Measure builds the SDL one again.
    Slot() = std::move(measurer);
}

}  // namespace flasko
