#pragma once
// Asks before the account and its cloud copy are deleted. While the server answers, no input
// reaches the game (this dialog's buttons and the back key included). A deleted account signs
// out and the game goes on at the profile's last level; a failure says so and changes nothing.
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class TextBase;

struct PanelPopDeleteAccountConfirmData : PanelData {};

class PanelPopDeleteAccountConfirm
    : public Clonable<PanelPopDeleteAccountConfirm, PanelOf<PanelPopDeleteAccountConfirmData, PanelPopBase>> {
public:
    Part<TextBase> TextWarn{this};
    Part<TextBase> TextDetail{this};
    Part<BtnCommon> BtnConfirm{this};
    Part<BtnCommon> BtnCancel{this};

    void OnBtnConfirmClick();
    void OnBtnCancelClick();
    bool IsDeleting() const { return *_deleting; }

    // The server's answer (also when this dialog is gone by then).
    static void OnDeleteAnswer(bool deleted);

    static void BuildTemplate(Node& root, PanelPopDeleteAccountConfirm& panel);

protected:
    void OnPopOpen() override;
    void OnCloseButton() override;
    void OnBack() override;

private:
    void SetWaiting(bool waiting);

    Fresh<bool> _deleting{false};
};

}  // namespace flasko
