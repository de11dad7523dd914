/*
 * Keeps an on/off value, mirrors it in the graphic node's active state and reports changes to
 * listeners.
 */
#include "engine/Toggle.h"

#include "engine/CanvasGroup.h"
#include "engine/Node.h"

namespace flasko {

void Toggle::SetIsOn(bool on) {
    if (_isOn == on) return;
    SetIsOnWithoutNotify(on);
    // Listeners run last, when value and graphic already agree; one that sets the same value again
    // stops at the check above.
    _changed->Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    RefreshGraphic();
    MarkChanged();
}

bool Toggle::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetNode());
}

void Toggle::SetGraphicNode(Node* node) {
    _graphic = node;
    RefreshGraphic();
}

void Toggle::RefreshGraphic() {
    if (_graphic) _graphic->SetActive(_isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace flasko
