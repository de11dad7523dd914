#pragma once
// The pour's stream: hangs from its top and grows or shrinks every frame. Its sprite is drawn
// at one fixed length and only the top part is shown, so a changing length never rasterises
// the sprite again; the stream's end is cut flat where it meets the liquid.
#include <string>

#include "engine/Image.h"

namespace flasko {

class WaterFallImage : public Clonable<WaterFallImage, Image> {
public:
    WaterFallImage() = default;
    WaterFallImage(std::string sprite, float fullLength)
        : Clonable(std::move(sprite)), _fullLength(fullLength) {}

    // The length the sprite is drawn at; a longer stream stretches it.
    float FullLength() const { return _fullLength; }

    void Draw(RenderContext& context) override;

private:
    float _fullLength = 0;
};

}  // namespace flasko
