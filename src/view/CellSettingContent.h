#pragma once
// One row of the settings dialog: a round icon on its coloured background, a title, and a button
// over the whole row. A row can end in a switch (sound, vibration) or an arrow (a page behind it).
#include <string>

#include "engine/Component.h"

namespace flasko {

class BtnSwitch;
class Button;
class Image;
class TextBase;

class CellSettingContent : public Clonable<CellSettingContent> {
public:
    static constexpr Vec2 CellSize{780, 140};

    struct Style {
        std::string icon;    // a white glyph
        std::string iconBg;  // the round background behind it
        bool arrow = false;  // an arrow at the end of the row
    };
    static CellSettingContent* Build(Node& parent, std::string name, const Style& style);
    // A display-only switch at the end of the row: a tap anywhere on the row (the switch too)
    // reaches the row's button, which decides and then sets the switch.
    BtnSwitch* AddSwitch(std::string name);

    Part<TextBase> TextTitle{this};
    Part<Button> Btn{this};
    Part<Image> IconBg{this};
    Part<Image> Icon{this};
};

}  // namespace flasko
