#pragma once
// The privacy notice: a short text with the terms and privacy pages, closed by OK. No flow of
// the game opens it; the ad logic shows no ad over it.
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class Button;
class TextBase;

struct PanelPopPrivacyData : PanelData {};

class PanelPopPrivacy : public Clonable<PanelPopPrivacy, PanelOf<PanelPopPrivacyData, PanelPopBase>> {
public:
    // --- parts (set by the template; the frame's TextTitle too) ---
    Part<TextBase> TextContent{this};
    Part<TextBase> TextTerm{this};
    Part<Button> BtnTerm{this};
    Part<TextBase> TextPrivacy{this};
    Part<Button> BtnPrivacy{this};
    Part<BtnCommon> BtnOk{this};

    void OnOkClick();

    static void BuildTemplate(Node& root, PanelPopPrivacy& panel);

protected:
    void OnPopOpen() override;
};

}  // namespace flasko
