#pragma once
// The one-time notice that special levels are open, shown over the special-level reward
// dialog (which closes it when it closes).
//
// Parts on the common frame: TextSpecialTitle, TextTipsInfo, BtnClose.
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class TextBase;

struct PanelPopFirstSpecialTipsData : PanelData {};

class PanelPopFirstSpecialTips
    : public Clonable<PanelPopFirstSpecialTips, PanelOf<PanelPopFirstSpecialTipsData, PanelPopBase>> {
public:
    static constexpr float kRaise = 329;  // above the reward dialog's picture

    PanelPopFirstSpecialTips() = default;

    Part<TextBase> TextTipsInfo{this};
    Part<TextBase> TextSpecialTitle{this};

    static void BuildTemplate(Node& root, PanelPopFirstSpecialTips& panel);

protected:
    void OnPopOpen() override;
};

}  // namespace flasko
