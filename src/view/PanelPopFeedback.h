#pragma once
// The feedback form: topics to choose, a free text and an e-mail address, sent signed to the
// feedback server. A message above the topics says what is missing (shaking when a submit was
// refused); the reply is a toast, and a form that could not be sent stays filled in.
#include <string>

#include "engine/Panel.h"
#include "view/PanelPopBase.h"
#include "view/TextBase.h"

namespace flasko {

class BtnCommon;
class Button;
class CellFeedback;
class Image;
class InputField;
class ScrollArea;

struct PanelPopFeedbackData : PanelData {};

class PanelPopFeedback : public Clonable<PanelPopFeedback, PanelOf<PanelPopFeedbackData, PanelPopBase>> {
public:
    static constexpr int ContentLimit = 500;  // characters of the free text
    static constexpr int EmailLimit = 100;
    // What a well-formed address looks like (blanks around it allowed).
    static bool IsValidEmail(const std::string& email);

    // --- parts (set by the template; the frame's TextTitle and BtnClose too) ---
    PartList<CellFeedback> CellFeedbackList{this};
    Part<TextBase> TextMessage{this};
    Part<InputField> InputContent{this};
    Part<TextBase> TextContentBg{this};  // shows what is typed into InputContent
    Part<ScrollArea> ScrollInputContent{this};
    Part<InputField> InputEmail{this};
    Part<Button> BtnClear{this};
    Part<BtnCommon> BtnSubmit{this};

    void OnContentChanged(const std::string& text);
    void OnEmailChanged(const std::string& text);
    void OnClearClick();
    void OnToggleChanged();
    void OnSubmitClick();
    // A message in `color` from a language key, shaken or not.
    void ShowMessage(TextBase::TextColor color, std::string_view key, bool shake);

    const std::string& ContentStr() const { return _contentStr; }
    const std::string& EmailStr() const { return _emailStr; }
    const std::string& TubeUnlock() const { return _tube_unlock; }
    const std::string& BgUnlock() const { return _bg_unlock; }
    // A submit is waiting for its reply.
    bool IsSending() const { return _sending; }

    static void BuildTemplate(Node& root, PanelPopFeedback& panel);

protected:
    void OnPopOpen() override;
    void OnPopClose() override;
    void Update(float deltaTime) override;

private:
    void OnReply(bool sent);
    void LayoutContent();

    Fresh<std::string> _contentStr;
    Fresh<std::string> _emailStr;
    Fresh<std::string> _tube_unlock;
    Fresh<std::string> _bg_unlock;
    Fresh<Tween> _messageAni;
    Fresh<bool> _sending{false};
    Fresh<int> _focused{0};  // which field shows as focused: 0 none, 1 text, 2 e-mail
};

}  // namespace flasko
