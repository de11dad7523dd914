/*
 * Holds the alpha of a subtree and decides, by walking up from a node, whether it may react to
 * input.
 */
#include "engine/CanvasGroup.h"

#include "engine/Node.h"

namespace flasko {

void CanvasGroup::SetAlpha(float alpha) {
    if (_alpha == alpha) return;
    _alpha = alpha;
    MarkChanged();
}

bool CanvasGroup::AllowsInteraction(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        // The kind bit spares other nodes the dynamic_cast loop. A disabled group forbids nothing,
        // and a null node is allowed.
        if (!(n->ComponentKinds() & KindGroup)) continue;
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            auto* g = dynamic_cast<const CanvasGroup*>(n->ComponentAt(i));
            if (g && g->Enabled() && !g->Interactable()) return false;
        }
    }
    return true;
}

}  // namespace flasko
