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

    Node* ImgBaseBg = nullptr;
    Node* ImgBgMask = nullptr;
    Node* ImgBaseUI = nullptr;
    Node* ImgBaseHeaderLayoutBg = nullptr;
    Node* ImgBaseHeaderLayout = nullptr;
    Node* ImgBaseBoardLayout = nullptr;
    Node* ImgBaseFooterLayout = nullptr;
    Node* ImgBaseBannerLayout = nullptr;
    Node* ImgBaseFooterLayoutBg = nullptr;
    Node* ImgBaseDesign = nullptr;
    bool HaveBannerPlaceHolder = true;

    void SetBackground(const std::string& sprite);

    // Builds the frame under `root` (stretched over its parent).
    static PanelBase& Build(Node& root);

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
};

}  // namespace flasko
