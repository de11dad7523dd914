#pragma once
// Asks before signing out; the opener says what yes and no do.
#include <functional>

#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class TextBase;

struct PanelPopLogOutData : PanelData {
    std::function<void()> OnYesComplete;
    std::function<void()> OnNoComplete;
};

class PanelPopLogOut : public Clonable<PanelPopLogOut, PanelOf<PanelPopLogOutData, PanelPopBase>> {
public:
    Part<TextBase> TextDes{this};
    Part<BtnCommon> BtnCancel{this};
    Part<BtnCommon> BtnOk{this};

    void OnBtnOkClick();
    void OnBtnCancelClick();

    static void BuildTemplate(Node& root, PanelPopLogOut& panel);

protected:
    void OnPopOpen() override;

private:
    Fresh<bool> _answered{false};
};

}  // namespace flasko
