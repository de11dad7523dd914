#pragma once
// An on/off widget: a tap flips it, listeners hear the new value, and an optional graphic node
// (a check mark) is shown while it is on.
#include "engine/Component.h"
#include "engine/Listeners.h"

namespace flasko {

class Toggle : public Clonable<Toggle> {
public:
    Toggle() = default;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);  // notifies listeners when the value changes
    void SetIsOnWithoutNotify(bool on);
    ListenerId AddValueChangedListener(std::function<void(bool)> fn) { return _changed->Add(std::move(fn)); }
    bool RemoveValueChangedListener(ListenerId id) { return _changed->Remove(id); }
    void ClearValueChangedListeners() { _changed->Clear(); }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool IsInteractable() const;

    Node* GraphicNode() const { return _graphic; }
    void SetGraphicNode(Node* node);

    bool ReceivesPointer() const override { return true; }
    void OnPointerClick(const PointerEvent& e) override;

protected:
    void Awake() override { RefreshGraphic(); }

private:
    void RefreshGraphic();

    bool _isOn = false;
    bool _interactable = true;
    Part<Node> _graphic{this};
    Fresh<Listeners<bool>> _changed;
};

}  // namespace flasko
