#pragma once
// Tweens of node and graphic properties. Each tween targets its node (so KillTarget and
// CompleteTarget reach it) and holds the node by handle, so a tween that outlives its node (a
// dialog closed mid-animation) writes nothing instead of freed memory.
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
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
    static Tween WorldPosition(Node& node, Vec3 end, float duration);
    static Tween AnchoredPosition(Node& node, Vec2 end, float duration);
    static Tween AnchoredY(Node& node, float end, float duration);
    static Tween LocalY(Node& node, float from, float end, float duration);
    static Tween LocalRotation(Node& node, float end, float duration);
    static Tween Pivot(Node& node, Vec2 end, float duration);
    static Tween LocalScale(Node& node, Vec3 end, float duration);
    static Tween ScaleY(Node& node, float end, float duration);
    static Tween Alpha(Graphic& graphic, float from, float end, float duration);
    static Tween FadeTo(Graphic& graphic, float end, float duration);
    // The alpha of a canvas group (the first one on the node), from its value when it starts.
    static Tween GroupAlpha(Node& node, float end, float duration);
    static Tween LocalPosition(Node& node, Vec3 end, float duration);
    // Shakes the local position around where it is when the shake starts.
    static Tween ShakeLocalPosition(Node& node, const ShakeOptions& options);
};

}  // namespace flasko
