#include "view/NodeTweens.h"

namespace flasko {

namespace {

// A getter/setter pair that goes quiet when the node is destroyed.
template <class T, class Get, class Set>
Tween Make(Node& node, Get get, Set set, T end, float duration) {
    NodeHandle h = node.Handle();
    return Tweens::To<T>(
               [h, get]() -> T {
                   Node* n = h.Get();
                   return n ? get(*n) : T{};
               },
               [h, set](T v) {
                   if (Node* n = h.Get()) set(*n, v);
               },
               end, duration)
        .SetTarget(&node);
}

}  // namespace

Tween NodeTweens::WorldPosition(Node& node, Vec3 end, float duration) {
    return Make<Vec3>(
        node, [](Node& n) { return n.WorldPosition(); }, [](Node& n, Vec3 v) { n.SetWorldPosition(v); }, end,
        duration);
}

Tween NodeTweens::AnchoredPosition(Node& node, Vec2 end, float duration) {
    return Make<Vec2>(
        node, [](Node& n) { return n.AnchoredPosition(); }, [](Node& n, Vec2 v) { n.SetAnchoredPosition(v); },
        end, duration);
}

Tween NodeTweens::AnchoredY(Node& node, float end, float duration) {
    return Make<float>(
        node, [](Node& n) { return n.AnchoredPosition().y; },
        [](Node& n, float y) {
            n.SetAnchoredPosition({n.AnchoredPosition().x, y});
        },
        end, duration);
}

Tween NodeTweens::LocalY(Node& node, float from, float end, float duration) {
    NodeHandle h = node.Handle();
    return Tweens::FromTo<float>(
               [h] {
                   Node* n = h.Get();
                   return n ? n->LocalPosition().y : 0.0f;
               },
               [h](float y) {
                   if (Node* n = h.Get()) {
                       Vec3 p = n->LocalPosition();
                       n->SetLocalPosition({p.x, y, p.z});
                   }
               },
               from, end, duration)
        .SetTarget(&node);
}

Tween NodeTweens::LocalRotation(Node& node, float end, float duration) {
    return Make<float>(
        node, [](Node& n) { return n.LocalRotation(); }, [](Node& n, float r) { n.SetLocalRotation(r); }, end,
        duration);
}

Tween NodeTweens::Pivot(Node& node, Vec2 end, float duration) {
    return Make<Vec2>(
        node, [](Node& n) { return n.Pivot(); }, [](Node& n, Vec2 v) { n.SetPivot(v); }, end, duration);
}

Tween NodeTweens::LocalScale(Node& node, Vec3 end, float duration) {
    return Make<Vec3>(
        node, [](Node& n) { return n.LocalScale(); }, [](Node& n, Vec3 v) { n.SetLocalScale(v); }, end,
        duration);
}

Tween NodeTweens::ScaleY(Node& node, float end, float duration) {
    return Make<float>(
        node, [](Node& n) { return n.LocalScale().y; },
        [](Node& n, float y) {
            Vec3 s = n.LocalScale();
            n.SetLocalScale({s.x, y, s.z});
        },
        end, duration);
}

Tween NodeTweens::Alpha(Graphic& graphic, float from, float end, float duration) {
    NodeHandle h = graphic.GetNode()->Handle();
    Graphic* g = &graphic;
    return Tweens::FromTo<float>([h, g] { return h ? g->Alpha() : 0.0f; },
                                 [h, g](float a) {
                                     if (h) g->SetAlpha(a);
                                 },
                                 from, end, duration)
        .SetTarget(graphic.GetNode());
}

Tween NodeTweens::FadeTo(Graphic& graphic, float end, float duration) {
    NodeHandle h = graphic.GetNode()->Handle();
    Graphic* g = &graphic;
    return Tweens::To<float>([h, g] { return h ? g->Alpha() : 0.0f; },
                             [h, g](float a) {
                                 if (h) g->SetAlpha(a);
                             },
                             end, duration)
        .SetTarget(graphic.GetNode());
}

Tween NodeTweens::GroupAlpha(Node& node, float end, float duration) {
    return Make<float>(
        node,
        [](Node& n) {
            const CanvasGroup* g = n.GetComponent<CanvasGroup>();
            return g ? g->Alpha() : 1.0f;
        },
        [](Node& n, float a) {
            if (CanvasGroup* g = n.GetComponent<CanvasGroup>()) g->SetAlpha(a);
        },
        end, duration);
}

Tween NodeTweens::LocalPosition(Node& node, Vec3 end, float duration) {
    return Make<Vec3>(
        node, [](Node& n) { return n.LocalPosition(); }, [](Node& n, Vec3 v) { n.SetLocalPosition(v); }, end,
        duration);
}

Tween NodeTweens::ShakeLocalPosition(Node& node, const ShakeOptions& options) {
    NodeHandle h = node.Handle();
    return Tweens::Shake(
               [h] {
                   Node* n = h.Get();
                   return n ? n->LocalPosition() : Vec3{};
               },
               [h](Vec3 v) {
                   if (Node* n = h.Get()) n->SetLocalPosition(v);
               },
               options)
        .SetTarget(&node);
}

}  // namespace flasko
