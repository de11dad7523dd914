/*
 * Turns pointer events into listener calls, checking on each press and click whether the button
 * may react. Click also serves callers without a pointer.
 */
#include "engine/Button.h"

#include "engine/CanvasGroup.h"
#include "engine/Node.h"

namespace flasko {

void Button::SetInteractable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    MarkChanged();
}

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetNode());
}

void Button::Click() {
    if (IsInteractable()) _click->Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    _pressed = true;
    _down->Invoke();
}

void Button::OnPointerUp(const PointerEvent&) {
    // Tests the press, not interactability, so a button made non-interactable while held still
    // gets its release.
    if (!_pressed) return;
    _pressed = false;
    _up->Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace flasko
