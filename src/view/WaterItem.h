#pragma once
// One liquid band: the colour of one cell of a tube, with the grey cover and question mark that
// hide it in a mystery level, and the colour's symbol in the colour-blind mode. Parts: ImgWater
// (colour), ImgGray (cover), ImgQuestion (mark), ImgSymbol.
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Image.h"

namespace flasko {

class WaterItem : public Clonable<WaterItem> {
public:
    WaterItem() = default;

    // Colour index of the controller's colour list; a coloured band starts covered in a mystery level.
    void InitWaterItem(int colorType);
    // The top band of a mystery tube shows at once.
    void LastInit();
    // Covers (on) or uncovers the band; uncovering fades the cover out over 0.25 s unless forced.
    void MaskOn(bool on, bool force);
    // Zero offsets: the band fills its slot.
    void SetOffset();
    bool maskOn() const { return _maskOn; }

    // "WaterItem{0}:{1}", "ImgGray{0}:{1}", "ImgQuestion{0}:{1}" (tube index, slot): the fade
    // tween ids are built from these names.
    void SetNames(int tubeIndex, int slot);
    void SetWaterColor(Color color);
    Color WaterColor() const;
    // The colour of a colour index, with its symbol.
    void SetWaterType(int colorType);
    int WaterType() const { return _colorType; }
    // Shows or hides the symbol after the colour-blind setting, the cover and the band's height
    // (bands thin out as a pouring tube tilts: the symbol steps down in size, and goes below the
    // smallest).
    void RefreshSymbol();
    void FitSymbol(float bandHeight);
    Image* ImgSymbol() { return Bind(), _imgSymbol; }
    void ShowQuestion(bool show);

    Image* ImgWater() { return Bind(), _imgWater; }
    Image* ImgGray() { return Bind(), _imgGray; }
    Graphic* ImgQuestion() { return Bind(), _imgQuestion; }

    static constexpr float kMaskFadeTime = 0.25f;

private:
    void Bind();
    void KillMaskTweens();

    Fresh<bool> _maskOn{false};
    // Found by name on first use: a copy finds its own.
    Fresh<bool> _bound{false};
    Fresh<Image*> _imgWater{nullptr};
    Fresh<Image*> _imgGray{nullptr};
    Fresh<Graphic*> _imgQuestion{nullptr};
    Fresh<Image*> _imgSymbol{nullptr};
    Fresh<int> _colorType{0};
    Fresh<float> _symbolSide{58.0f};  // the side the band's height allows (ColorSymbols::Size); 0: none
};

}  // namespace flasko
