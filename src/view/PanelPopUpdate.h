#pragma once
// The update notice, opened when the remote configuration announces a newer version: its text,
// and a button to the store page. A forced update has no close button; the back key never
// closes the notice.
#include "analytics/FirebaseManager.h"
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class TextBase;

struct PanelPopUpdateData : PanelData {
    FirebaseManager::FirebaseUpdateInfo FirebaseUpdateInfo;
};

class PanelPopUpdate : public Clonable<PanelPopUpdate, PanelOf<PanelPopUpdateData, PanelPopBase>> {
public:
    // --- parts (set by the template; the frame's TextTitle and BtnClose too) ---
    Part<Node> ImgIcon{this};
    Part<TextBase> TextContent{this};
    Part<BtnCommon> BtnUpdate{this};

    void OnUpdateClick();

    static void BuildTemplate(Node& root, PanelPopUpdate& panel);

protected:
    void OnPopOpen() override;
};

}  // namespace flasko
