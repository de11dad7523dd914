#pragma once
// The ad preferences: whether ads may be personalised, with links to the policies. Saving stores
// the choice and, unless the consent dialog opened this one (it passes the choice on itself),
// hands it to the ad SDK and reports it.
#include <functional>

#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class BtnSwitch;
class Button;
class TextBase;

struct PanelPopPersonalizeData : PanelData {
    bool fromGdpr = false;         // opened from the consent dialog
    std::function<void()> action;  // runs after saving
};

class PanelPopPersonalize
    : public Clonable<PanelPopPersonalize, PanelOf<PanelPopPersonalizeData, PanelPopBase>> {
public:
    // The choice being edited; the stored one when the dialog opens.
    bool GDPR = true;

    // --- parts (set by the template; the frame's TextTitle too: the dialog closes by saving or
    // going back, so the frame has no close button) ---
    Part<BtnSwitch> BtnToggle{this};
    Part<TextBase> TextToggle{this};
    Part<TextBase> HyperlinkTextContent{this};
    // The texts live under the frame's Content: the explanation, the toggle's row and the links.
    Part<BtnCommon> BtnSave{this};
    Part<Button> BtnBack{this};

    void OnBtnSaveClick();

    static void BuildTemplate(Node& root, PanelPopPersonalize& panel);

protected:
    void OnPopOpen() override;

private:
    bool _saved = false;
};

}  // namespace flasko
