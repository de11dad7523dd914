#pragma once
// Alpha that multiplies the whole subtree, and two input switches for it: interactable (buttons
// and toggles below stop reacting) and blocks-raycasts (presses pass through the subtree).
#include "engine/Component.h"

namespace flasko {

class CanvasGroup : public Clonable<CanvasGroup> {
public:
    CanvasGroup() { AddKind(KindGroup); }

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }

    // Whether every enabled group on the node and its ancestors lets the node be interacted with.
    static bool AllowsInteraction(const Node* node);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace flasko
