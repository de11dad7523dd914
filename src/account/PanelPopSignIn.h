#pragma once
// The sign-in card of the desktop's stand-ins for Facebook and Apple: an e-mail and a password,
// then sign in or create an account. The card only collects them; its opener asks the identity
// service and either closes the card or shows why it could not (ShowError). The password is
// shown as dots and forgotten when the card closes.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class InputField;
class TextBase;

struct PanelPopSignInData : PanelData {
    std::string titleKey;  // "Sign in with ..."
    // The player's e-mail and password, and whether a new account is wanted.
    std::function<void(const std::string& email, const std::string& password, bool create)> onSubmit;
    // The card closed without a sign-in.
    std::function<void()> onCancel;
};

class PanelPopSignIn : public Clonable<PanelPopSignIn, PanelOf<PanelPopSignInData, PanelPopBase>> {
public:
    static constexpr int MinPasswordLength = 8;

    Part<InputField> InputEmail{this};
    Part<InputField> InputPassword{this};
    Part<TextBase> TextPasswordDots{this};
    Part<TextBase> TextError{this};
    Part<BtnCommon> BtnSignIn{this};
    Part<BtnCommon> BtnCreate{this};

    void OnSubmit(bool create);
    // While the identity service answers, the buttons wait.
    void SetBusy(bool busy);
    void ShowError(std::string_view key);
    // Closes after a sign-in (no cancel report).
    void Finish();

    static void BuildTemplate(Node& root, PanelPopSignIn& panel);

protected:
    void OnPopOpen() override;
    void OnPopClose() override;

private:
    Fresh<bool> _busy{false};
    Fresh<bool> _finished{false};
};

}  // namespace flasko
