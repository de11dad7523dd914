#pragma once
// One tab of a segmented bar: a background and a title whose colours swap when it is selected.
#include <string>

#include "engine/Component.h"
#include "view/TextBase.h"

namespace flasko {

class Button;
class Image;

class BtnSegment : public Clonable<BtnSegment> {
public:
    // A tab under `parent` named `name`: Btn-style button with ImgBg and TextTitle.
    static BtnSegment* Build(Node& parent, std::string name, Vec2 size = {300, 100});

    BtnSegment() = default;

    bool Select() const { return _select; }
    void SetSelect(bool select);

    // Selected: light background, dark title; otherwise dark background, light title.
    Color BgLightColor = Color::FromHex(0xFFF4D6);
    Color BgDarkColor = Color::FromHex(0x3B6FB6);
    TextBase::TextColor TitleLightColor = TextBase::TextColor::White;
    TextBase::TextColor TitleDarkColor = TextBase::TextColor::Brown;

    Button* Btn() const { return _btn; }
    Image* ImgBg() const { return _imgBg; }
    TextBase* TextTitle() const { return _textTitle; }

protected:
    void Awake() override;

private:
    void FindParts();
    void Refresh();

    bool _select = false;
    Part<Button> _btn{this};
    Part<Image> _imgBg{this};
    Part<TextBase> _textTitle{this};
};

}  // namespace flasko
