/*
 * Asks for a yes or no and runs the matching callback from the opener's data. Both buttons share
 * `_answered`, so the first tap decides and later ones are ignored.
 */
#include "account/PanelPopLogOut.h"

#include "account/AccountDialogParts.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "engine/Node.h"
#include "profile/GLanguageKey.h"

namespace flasko {

void PanelPopLogOut::OnPopOpen() {
    _answered = false;
    SetTitleKey(GLanguageKey::sync_log_out_title);
    AccountDialogParts::SetKey(TextDes, GLanguageKey::sync_log_out_description);
    AccountDialogParts::SetButtonKey(BtnCancel, GLanguageKey::sync_log_out_cancel);
    AccountDialogParts::SetButtonKey(BtnOk, GLanguageKey::sync_log_out_ok);
    if (BtnCancel) BtnCancel->AddClickListener([this] { OnBtnCancelClick(); });
    if (BtnOk) BtnOk->AddClickListener([this] { OnBtnOkClick(); });
}

// Runs the opener's callback while this dialog is still open, then closes it and logs the event.
// The callback may be left empty, and calling an empty std::function would throw, hence the check.
void PanelPopLogOut::OnBtnOkClick() {
    if (_answered) return;
    _answered = true;
    if (Data().OnYesComplete) Data().OnYesComplete();
    Close();
    AnalyticManager::Instance().LogEvent(GAnalyticKey::account_logout);
}

// Mirrors the yes path. An opener that sets no OnNoComplete gets a plain close.
void PanelPopLogOut::OnBtnCancelClick() {
    if (_answered) return;
    _answered = true;
    if (Data().OnNoComplete) Data().OnNoComplete();
    Close();
    AnalyticManager::Instance().LogEvent(GAnalyticKey::account_logout_cancel);
}

// The buttons are 360 wide and their positions 390 apart, which leaves a gap of 30.
void PanelPopLogOut::BuildTemplate(Node& root, PanelPopLogOut& panel) {
    BuildFrame(root, panel, {.size = {900, 760}});
    Node& content = *panel.Content;
    panel.TextDes = AccountDialogParts::AddText(content, "TextDes", {760, 300}, {0, 60}, 44);
    panel.BtnCancel = AccountDialogParts::AddButton(content, "BtnCancel", BtnCommon::Color::Green, {360, 140},
                                                    {-195, -230});
    panel.BtnOk =
        AccountDialogParts::AddButton(content, "BtnOk", BtnCommon::Color::White, {360, 140}, {195, -230});
}

}  // namespace flasko
