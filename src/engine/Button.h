#pragma once
// A pressable widget. Click listeners run when a press that started on the button is released on
// it; pointer-down and pointer-up listeners drive press animations. A button that is not
// interactable (itself, or a canvas group above it) swallows presses without reacting.
#include "engine/Component.h"
#include "engine/Listeners.h"

namespace flasko {

class Button : public Clonable<Button> {
public:
    Button() = default;

    ListenerId AddClickListener(std::function<void()> fn) { return _click->Add(std::move(fn)); }
    bool RemoveClickListener(ListenerId id) { return _click->Remove(id); }
    void ClearClickListeners() { _click->Clear(); }
    size_t ClickListenerCount() const { return _click->Count(); }

    ListenerId AddPointerDownListener(std::function<void()> fn) { return _down->Add(std::move(fn)); }
    ListenerId AddPointerUpListener(std::function<void()> fn) { return _up->Add(std::move(fn)); }
    void RemovePointerListener(ListenerId id) {
        _down->Remove(id);
        _up->Remove(id);
    }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable, enabled, active and not switched off by a canvas group.
    bool IsInteractable() const;

    // What a tap does, without the pointer (keyboard, tests).
    void Click();

    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

protected:
    void OnDisable() override { _pressed = false; }

private:
    Fresh<Listeners<>> _click, _down, _up;
    bool _interactable = true;
    Fresh<bool> _pressed{false};
};

}  // namespace flasko
