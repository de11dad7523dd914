/*
 * Holds an editable UTF-8 string and shows it through the attached text and placeholder. SetText,
 * InsertText and DeleteBackward finish in Changed, which refreshes the display before it calls the
 * change listeners. Focus and EndEdit only ask Input to move the focus, and typing or deleting
 * does nothing while _focused is false.
 */
#include "engine/InputField.h"

#include "engine/CanvasGroup.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace flasko {

// Counts the bytes that are not continuation bytes (10xxxxxx), so "é", stored as C3 A9, counts
// once.
size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

void InputField::SetText(std::string text) {
    if (_text == text) return;
    _text = std::move(text);
    Changed();
}

void InputField::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    Refresh();
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    Refresh();
}

void InputField::SetPlaceholder(Text* placeholder) {
    _placeholder = placeholder;
    Refresh();
}

bool InputField::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetNode());
}

void InputField::Refresh() {
    if (_textComponent) _textComponent->SetText(_text);
    if (_placeholder) _placeholder->GetNode()->SetActive(_text.empty());
}

void InputField::Changed() {
    Refresh();
    _changed->Invoke(_text);
}

void InputField::Focus() {
    if (_focused || !IsInteractable()) return;
    Input::Instance().SetFocus(this);
}

void InputField::EndEdit() {
    if (!_focused) return;
    Input::Instance().SetFocus(nullptr);
}

void InputField::InsertText(std::string_view utf8) {
    if (!_focused) return;
    std::string add;
    for (char c : utf8) {
        if (c == '\n' && !_multiLine) continue;
        // Control bytes, tab included, are dropped; on a single-line field "a\r\nb" arrives as
        // "ab".
        if (c == '\r' || (static_cast<unsigned char>(c) < 0x20 && c != '\n')) continue;
        add.push_back(c);
    }
    if (_characterLimit > 0) {
        // Whole code points only, up to the limit.
        const size_t have = Utf8Length(_text);
        // Compared before subtracting because size_t would wrap: with a limit of 5 and 7 points
        // already put in by SetText, which applies no limit, room is 0.
        const size_t room =
            static_cast<size_t>(_characterLimit) > have ? static_cast<size_t>(_characterLimit) - have : 0;
        size_t points = 0, i = 0;
        while (i < add.size() && points < room) {
            ++points;
            ++i;
            while (i < add.size() && (static_cast<unsigned char>(add[i]) & 0xC0) == 0x80)
                ++i;
        }
        add.resize(i);
    }
    if (add.empty()) return;
    _text += add;
    Changed();
}

void InputField::DeleteBackward() {
    if (!_focused || _text.empty()) return;
    size_t i = _text.size() - 1;
    // Steps back to the lead byte so that a whole code point goes: for "aé" i moves from 2 to 1
    // and "a" remains.
    while (i > 0 && (static_cast<unsigned char>(_text[i]) & 0xC0) == 0x80)
        --i;
    _text.erase(i);
    Changed();
}

void InputField::Submit() {
    if (!_focused) return;
    if (_multiLine) {
        // Goes through InsertText so that a line break counts towards the character limit too.
        InsertText("\n");
    } else {
        EndEdit();
    }
}

void InputField::OnPointerClick(const PointerEvent&) {
    Focus();
}

void InputField::OnDisable() {
    EndEdit();
}

}  // namespace flasko
