#pragma once
// The consent dialog: accepting personalised ads, or going on to the ad preferences, whose
// saved choice then counts as the answer. No flow of the game opens it; the ad logic shows no ad
// over it. It must be answered: it has no close button and ignores the back key.
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class TextBase;

struct PanelPopGDPRData : PanelData {};

class PanelPopGDPR : public Clonable<PanelPopGDPR, PanelOf<PanelPopGDPRData, PanelPopBase>> {
public:
    // --- parts (set by the template; the frame's TextTitle too) ---
    Part<TextBase> TextContent{this};
    Part<BtnCommon> BtnAccept{this};
    Part<BtnCommon> BtnMore{this};

    void OnAcceptClick();
    void OnMoreClick();

    static void BuildTemplate(Node& root, PanelPopGDPR& panel);

protected:
    void OnPopOpen() override;
};

}  // namespace flasko
