/*
 * Fills and lays out the notice that a deletion failed. BuildTemplate creates the parts, and
 * OnPopOpen gives them their texts and makes the single button close the dialog.
 */
#include "account/PanelPopDeleteAccountFail.h"

#include <string>

#include "account/AccountDialogParts.h"
#include "account/AccountSprites.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "profile/GLanguageKey.h"

namespace flasko {

void PanelPopDeleteAccountFail::OnPopOpen() {
    SetTitleKey(GLanguageKey::sync_delete_account_fail);
    AccountDialogParts::SetKey(TextDes, GLanguageKey::sync_delete_account_fail_detail);
    AccountDialogParts::SetButtonKey(BtnOk, GLanguageKey::common_ok);
    if (BtnOk) BtnOk->AddClickListener([this] { Close(); });
}

// BuildFrame supplies the TextTitle and Content used below. The icon and text positions are 240
// apart, and the text and button positions 220, so the parts stack without overlapping.
void PanelPopDeleteAccountFail::BuildTemplate(Node& root, PanelPopDeleteAccountFail& panel) {
    BuildFrame(root, panel, {.size = {900, 900}});
    // The longest of the account dialogs' titles.
    panel.TextTitle->SetFontSize(44);
    // Wrapping lets a long translation take a second line.
    panel.TextTitle->SetWrap(true);
    Node& content = *panel.Content;
    Node* icon = content.AddChild("ImgIcon");
    icon->SetSizeDelta({240, 240});
    icon->SetAnchoredPosition({0, 150});
    panel.ImgIcon = icon->AddComponent<Image>(std::string(AccountSprites::Failed));
    panel.TextDes = AccountDialogParts::AddText(content, "TextDes", {760, 200}, {0, -90}, 46);
    panel.BtnOk =
        AccountDialogParts::AddButton(content, "BtnOk", BtnCommon::Color::Green, {440, 140}, {0, -310});
}

}  // namespace flasko
