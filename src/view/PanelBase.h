#pragma once
// The game screen's background and layout frame: the background image (the theme's), a soft
// mask over it, and the header, board, footer and banner bands the screen's parts sit in.
#include <string>

#include "engine/Component.h"

namespace flasko {

class PanelBase : public Clonable<PanelBase> {
public:
    static constexpr float HeaderHeight = 245;
    static constexpr float FooterHeight = 360;  // the bottom bar and the banner below it
    static constexpr float BannerHeight = 150;

    Part<Node> ImgBaseBg{this};
    Part<Node> ImgBgMask{this};
    Part<Node> ImgBaseUI{this};
    Part<Node> ImgBaseHeaderLayoutBg{this};
    Part<Node> ImgBaseHeaderLayout{this};
    Part<Node> ImgBaseBoardLayout{this};
    Part<Node> ImgBaseFooterLayout{this};
    Part<Node> ImgBaseBannerLayout{this};
    Part<Node> ImgBaseFooterLayoutBg{this};
    Part<Node> ImgBaseDesign{this};
    bool HaveBannerPlaceHolder = true;

    void SetBackground(const std::string& sprite);

    // Builds the frame under `root` (stretched over its parent).
    static PanelBase& Build(Node& root);

protected:
    void Awake() override;
};

}  // namespace flasko
