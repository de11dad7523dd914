#pragma once
// The account could not be deleted (nothing was changed): a title, an icon, what happened and one
// button that closes it.
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class Image;
class TextBase;

struct PanelPopDeleteAccountFailData : PanelData {};

class PanelPopDeleteAccountFail
    : public Clonable<PanelPopDeleteAccountFail, PanelOf<PanelPopDeleteAccountFailData, PanelPopBase>> {
public:
    Part<Image> ImgIcon{this};
    Part<TextBase> TextDes{this};
    Part<BtnCommon> BtnOk{this};

    static void BuildTemplate(Node& root, PanelPopDeleteAccountFail& panel);

protected:
    void OnPopOpen() override;
};

}  // namespace flasko
