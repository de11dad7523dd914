#pragma once
// An editable text. A tap focuses it; while focused, typed text (desktop keyboard through the
// platform's text input) goes into it. The text node shows the value, the placeholder node is
// shown while the value is empty. Change listeners hear every edit, end-edit listeners the value
// when focus leaves (Enter on a single-line field, a tap elsewhere).
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Listeners.h"

namespace flasko {

class Text;

class InputField : public Clonable<InputField> {
public:
    InputField() = default;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);  // notifies change listeners when it differs
    void SetTextWithoutNotify(std::string text);
    ListenerId AddValueChangedListener(std::function<void(const std::string&)> fn) {
        return _changed->Add(std::move(fn));
    }
    ListenerId AddEndEditListener(std::function<void(const std::string&)> fn) {
        return _endEdit->Add(std::move(fn));
    }
    void RemoveListener(ListenerId id) {
        _changed->Remove(id);
        _endEdit->Remove(id);
    }

    Text* TextComponent() const { return _textComponent; }
    void SetTextComponent(Text* text);
    Text* Placeholder() const { return _placeholder; }
    void SetPlaceholder(Text* placeholder);

    int CharacterLimit() const { return _characterLimit; }  // code points; 0 = no limit
    void SetCharacterLimit(int limit) { _characterLimit = limit; }
    bool MultiLine() const { return _multiLine; }
    void SetMultiLine(bool on) { _multiLine = on; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool IsInteractable() const;

    bool IsFocused() const { return _focused; }
    void Focus();
    void EndEdit();

    // Keyboard input while focused (Input routes it here).
    void InsertText(std::string_view utf8);
    void DeleteBackward();
    void Submit();  // Enter

    bool ReceivesPointer() const override { return true; }
    void OnPointerClick(const PointerEvent& e) override;

protected:
    void Awake() override { Refresh(); }
    void OnDisable() override;

private:
    friend class Input;
    void Refresh();
    void Changed();

    std::string _text;
    Part<Text> _textComponent{this};
    Part<Text> _placeholder{this};
    int _characterLimit = 0;
    bool _multiLine = false;
    bool _interactable = true;
    Fresh<bool> _focused{false};
    Fresh<Listeners<const std::string&>> _changed, _endEdit;
};

// Number of UTF-8 code points in a text.
size_t Utf8Length(std::string_view s);

}  // namespace flasko
