#pragma once
// Tweens of a node's scale or anchored position that hold the node by handle, so a tween that
// outlives its node (a dialog closed mid-animation) writes nothing instead of freed memory.
#include "engine/Node.h"
#include "engine/Tweens.h"

namespace flasko {

class NodeTweens {
public:
    static Tween Scale(Node& node, Vec3 end, float duration) {
        NodeHandle h = node.Handle();
        return Tweens::To<Vec3>([h] { return h ? h.Get()->LocalScale() : Vec3(1, 1, 1); },
                                [h](Vec3 s) {
                                    if (Node* n = h.Get()) n->SetLocalScale(s);
                                },
                                end, duration)
            .SetTarget(&node);
    }
    static Tween AnchoredPosition(Node& node, Vec2 end, float duration) {
        NodeHandle h = node.Handle();
        return Tweens::To<Vec2>([h] { return h ? h.Get()->AnchoredPosition() : Vec2{}; },
                                [h](Vec2 p) {
                                    if (Node* n = h.Get()) n->SetAnchoredPosition(p);
                                },
                                end, duration)
            .SetTarget(&node);
    }
};

}  // namespace flasko
