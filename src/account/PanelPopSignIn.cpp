/*
 * Runs a sign-in card with two text fields and two submit buttons. OnPopOpen resets the flags,
 * empties the fields and wires the listeners; both buttons lead to OnSubmit, which checks the
 * input, locks the card through SetBusy and hands the values to Data().onSubmit. The opener then
 * answers with ShowError, which unlocks the card for another try, or with Finish, which closes it.
 * OnPopClose reports a cancel unless Finish has set _finished first.
 */
#include "account/PanelPopSignIn.h"

#include <string>

#include "account/AccountDialogParts.h"
#include "account/AccountSprites.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "profile/GLanguageKey.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr Vec2 kFieldSize{760, 120};
constexpr Color kFieldText = Color::FromHex(0x2B3550);
constexpr Color kPlaceholder = Color::FromHex(0x9AA6BD);

TextBase* FieldText(Node& field, const char* name, Color color) {
    Node* n = field.AddChild(name);
    n->SetStretch();
    n->SetOffsetMin({36, 0});
    n->SetOffsetMax({-36, 0});
    auto* text = n->AddComponent<TextBase>();
    text->SetColorType(TextBase::TextColor::Other);
    text->SetColor(color);
    text->SetFontSize(44);
    text->SetAlignment(TextAlign::MiddleLeft);
    // A tap on the text must reach the field under it.
    text->SetRaycastTarget(false);
    return text;
}

// Sets up the placeholder but no text component. BuildTemplate adds one to the e-mail field alone;
// the password field goes without and gets TextPasswordDots instead.
InputField* Field(Node& content, const char* name, float y, int limit) {
    Node* node = content.AddChild(name);
    node->SetSizeDelta(kFieldSize);
    node->SetAnchoredPosition({0, y});
    node->AddComponent<Image>(std::string(AccountSprites::InputBg));
    auto* field = node->AddComponent<InputField>();
    field->SetCharacterLimit(limit);
    field->SetPlaceholder(FieldText(*node, "Placeholder", kPlaceholder));
    return field;
}

// `count` is a number of characters, not bytes: the bullet takes three bytes in UTF-8, so 8 gives
// a string of 24 bytes.
std::string Dots(size_t count) {
    std::string dots;
    for (size_t i = 0; i < count; ++i)
        dots += "\u2022";
    return dots;
}

}  // namespace

void PanelPopSignIn::OnPopOpen() {
    _busy = false;
    _finished = false;
    SetTitleKey(Data().titleKey);
    if (InputEmail) {
        InputEmail->SetTextWithoutNotify("");
        if (auto* placeholder = dynamic_cast<TextBase*>(InputEmail->Placeholder()))
            AccountDialogParts::SetKey(placeholder, GLanguageKey::signin_email);
    }
    if (InputPassword) {
        InputPassword->SetTextWithoutNotify("");
        if (auto* placeholder = dynamic_cast<TextBase*>(InputPassword->Placeholder()))
            AccountDialogParts::SetKey(placeholder, GLanguageKey::signin_password);
        InputPassword->AddValueChangedListener([this](const std::string& text) {
            // Counted in characters, so a two-byte "é" gives one dot and not two.
            if (TextPasswordDots) TextPasswordDots->SetText(Dots(Utf8Length(text)));
        });
    }
    // The password field was emptied before its listener was added, so the dots need their own
    // reset.
    if (TextPasswordDots) TextPasswordDots->SetText("");
    if (TextError) TextError->SetText("");
    AccountDialogParts::SetButtonKey(BtnSignIn, GLanguageKey::signin_submit);
    AccountDialogParts::SetButtonKey(BtnCreate, GLanguageKey::signin_create);
    if (BtnSignIn) BtnSignIn->AddClickListener([this] { OnSubmit(false); });
    if (BtnCreate) BtnCreate->AddClickListener([this] { OnSubmit(true); });
    if (InputEmail) InputEmail->Focus();
}

void PanelPopSignIn::OnPopClose() {
    if (InputEmail) InputEmail->EndEdit();
    if (InputPassword) {
        InputPassword->EndEdit();
        InputPassword->SetTextWithoutNotify("");
    }
    // Every way of closing other than Finish counts as a cancel, also while a request is still
    // being answered.
    if (!*_finished && Data().onCancel) Data().onCancel();
}

void PanelPopSignIn::OnSubmit(bool create) {
    // Drops a second tap while an answer is awaited, after Finish, or while the card is closing.
    if (*_busy || *_finished || IsClosing()) return;
    const std::string email = InputEmail ? InputEmail->GetText() : std::string();
    const std::string password = InputPassword ? InputPassword->GetText() : std::string();
    // The e-mail needs an '@' somewhere and the password at least 8 characters: seven show the
    // input error, eight go on. A missing field reads as empty and is refused as well.
    if (email.find('@') == std::string::npos || Utf8Length(password) < MinPasswordLength)
        return ShowError(GLanguageKey::signin_error_input);
    if (TextError) TextError->SetText("");
    if (Input::Instance().Focused()) Input::Instance().SetFocus(nullptr);
    // Before the callback: if onSubmit answers at once through ShowError, a later SetBusy(true)
    // would lock the card again.
    SetBusy(true);
    if (Data().onSubmit) Data().onSubmit(email, password, create);
}

void PanelPopSignIn::SetBusy(bool busy) {
    _busy = busy;
    for (BtnCommon* button : {BtnSignIn.Get(), BtnCreate.Get()})
        if (button) button->Interactable(!busy);
    // Unlocking leaves the text alone, so the wait message stays until something replaces it.
    if (busy && TextError) {
        AccountDialogParts::SetKey(TextError, GLanguageKey::signin_wait);
        TextError->SetColorType(TextBase::TextColor::Brown);
    }
}

void PanelPopSignIn::ShowError(std::string_view key) {
    // Also reached from OnSubmit when the input is refused, where the card was not busy.
    SetBusy(false);
    if (TextError) {
        AccountDialogParts::SetKey(TextError, key);
        TextError->SetColorType(TextBase::TextColor::Red);
    }
}

void PanelPopSignIn::Finish() {
    // Must be set before Close, or OnPopClose would report this sign-in as a cancel.
    _finished = true;
    // At once: what the sign-in opens next pops in over the game, not under a card on its way out.
    Close(true);
}

void PanelPopSignIn::BuildTemplate(Node& root, PanelPopSignIn& panel) {
    BuildFrame(root, panel, {.size = {900, 1000}});
    // "Sign in with ..." is longer than the other dialogs' titles.
    panel.TextTitle->SetFontSize(50);
    panel.TextTitle->SetWrap(true);
    Node& content = *panel.Content;
    panel.InputEmail = Field(content, "InputEmail", 250, 254);
    panel.InputEmail->SetTextComponent(FieldText(*panel.InputEmail->GetNode(), "Text", kFieldText));
    panel.InputPassword = Field(content, "InputPassword", 90, 256);
    // The password itself is never drawn: dots of its length are.
    panel.TextPasswordDots = FieldText(*panel.InputPassword->GetNode(), "TextDots", kFieldText);
    panel.TextError =
        AccountDialogParts::AddText(content, "TextError", {760, 110}, {0, -40}, 38, TextBase::TextColor::Red);
    panel.BtnSignIn =
        AccountDialogParts::AddButton(content, "BtnSignIn", BtnCommon::Color::Green, {560, 140}, {0, -190});
    panel.BtnCreate =
        AccountDialogParts::AddButton(content, "BtnCreate", BtnCommon::Color::Blue, {560, 120}, {0, -350});
}

}  // namespace flasko
