#pragma once
// Tweens of node, graphic and canvas-group properties: the one way the game's views animate a
// part. Each tween targets its node (so KillTarget and CompleteTarget reach it) and holds the
// node by handle, so a tween that outlives its node (a dialog closed mid-animation, a board
// rebuilt) writes nothing instead of freed memory.
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Node.h"
#include "engine/Tweens.h"

namespace flasko {

class NodeTweens {
public:
    static Tween WorldPosition(Node& node, Vec3 end, float duration);
    // Towards a point given in another node's space, looked up again on every step, so the
    // goal is met even when that node moves meanwhile (a board laid out again).
    static Tween WorldPositionTowards(Node& node, Node& goal, Vec2 goalLocal, float duration);
    static Tween AnchoredPosition(Node& node, Vec2 end, float duration);
    static Tween AnchoredY(Node& node, float end, float duration);
    static Tween AnchoredY(Node& node, float from, float end, float duration);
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
    // Punches the local position away and back to where it is when the punch starts.
    static Tween PunchLocalPosition(Node& node, const PunchOptions& options);
};

}  // namespace flasko
