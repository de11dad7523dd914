#pragma once
// The first-time explanation of a special mechanic: a guide picture with its title and text,
// and for turning tubes the caption of the counter drawn in the picture.
//
// Parts on the common frame: TextTitle, Content (the guide: ImgGuide with TextTimes,
// TextGuideTitle, TextGuideContent), LimitContent (a second layout, hidden), BtnClose.
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class Image;
class TextBase;

enum class HowToPlayType { None = 0, Restricted = 1, KeyLock = 2, ReversalTurn = 3 };

struct PanelPopHowToPlayData : PanelData {
    HowToPlayType tutorialType = HowToPlayType::None;
};

class PanelPopHowToPlay : public Clonable<PanelPopHowToPlay, PanelOf<PanelPopHowToPlayData, PanelPopBase>> {
public:
    PanelPopHowToPlay() = default;

    Part<Image> ImgGuide{this};
    Part<TextBase> TextTimes{this};
    Part<TextBase> TextGuideTitle{this};
    Part<TextBase> TextGuideContent{this};
    Part<Node> LimitContent{this};

    static void BuildTemplate(Node& root, PanelPopHowToPlay& panel);

protected:
    void OnPopOpen() override;
    void OnPopClose() override;
};

}  // namespace flasko
