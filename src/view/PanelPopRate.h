#pragma once
// The rate-us dialog: five stars and a submit button that stays off until a star is tapped. Four
// stars or fewer open the feedback form, five the store's review page; either way the dialog
// then closes.
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class Button;
class Image;
class TextBase;

struct PanelPopRateData : PanelData {};

class PanelPopRate : public Clonable<PanelPopRate, PanelOf<PanelPopRateData, PanelPopBase>> {
public:
    static constexpr int StarCount = 5;
    static constexpr Color StarOff = Color::FromHex(0xC2C2C2);
    static constexpr Color StarOn = Color::FromHex(0xFEDF36);

    // --- parts (set by the template; the frame's TextTitle and BtnClose too) ---
    PartList<Button> BtnStarList{this};  // in order, one to five stars
    Part<TextBase> TextContent{this};
    Part<BtnCommon> BtnSubmit{this};

    // A tap on star `index` (0 to 4).
    void OnStarClick(int index);
    void OnSubmitClick();
    // The tapped star, or -1 before any.
    int BtnIndex() const { return _btnIndex; }

    static void BuildTemplate(Node& root, PanelPopRate& panel);

protected:
    void OnPopOpen() override;

private:
    void PaintStars();

    Fresh<int> _btnIndex{-1};
};

}  // namespace flasko
