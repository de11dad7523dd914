#pragma once
// The solution offer: watch the first moves of the solution or the whole of it, each unlocked
// by a rewarded video once a level play and free to watch again after that. Starting a viewing
// sends GEvent_Game_View_Step; the controller restarts the level and plays the moves.
//
// Parts on the common frame: TextTitle (the level), ImgPicture, TextDes, BtnTenStep, BtnAllStep,
// BtnClose.
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class Image;
class TextBase;

struct PanelPopViewStepData : PanelData {
    bool tenViewd = false;  // the short solution was unlocked in this level play
    bool allViewd = false;  // the whole solution was unlocked in this level play
};

class PanelPopViewStep : public Clonable<PanelPopViewStep, PanelOf<PanelPopViewStepData, PanelPopBase>> {
public:
    PanelPopViewStep() = default;

    Part<Image> ImgPicture{this};
    Part<TextBase> TextDes{this};
    Part<BtnCommon> BtnTenStep{this};
    Part<BtnCommon> BtnAllStep{this};

    // Results of the rewarded videos (also what a free replay goes through after its click).
    void OnViewTenStepClick(bool rewarded);
    void OnViewAllStepClick(bool rewarded);

    static void BuildTemplate(Node& root, PanelPopViewStep& panel);

protected:
    void OnPopOpen() override;
    void OnPopClose() override;

private:
    void BindButton(BtnCommon& button, bool viewed, bool all);
    void StartViewing(bool all);

    Fresh<bool> _started{false};
};

}  // namespace flasko
