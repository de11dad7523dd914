/*
 * Turns node and component properties into tweens by pairing a getter with a setter. Make serves
 * properties of a node and MakeOn the alpha of a graphic, while the trip, shake and punch tweens
 * and the two-ended AnchoredY set up their own closures. Closures that touch a node look it up
 * through its handle on each call, so once it is gone reads give a neutral value and writes do
 * nothing.
 */
#include "view/NodeTweens.h"

#include <memory>

#include "engine/CanvasGroup.h"

namespace flasko {

namespace {

// A getter/setter pair on the node that goes quiet once the node is destroyed.
template <class T, class Get, class Set>
Tween Make(Node& node, Get get, Set set, T end, float duration) {
    NodeHandle h = node.Handle();
    return Tweens::To<T>(
               [h, get]() -> T {
                   Node* n = h.Get();
                   // T{} only fills the return value for a lost node; the setter then ignores
                   // whatever is computed from it.
                   return n ? get(*n) : T{};
               },
               [h, set](T v) {
                   if (Node* n = h.Get()) set(*n, v);
               },
               end, duration)
        .SetTarget(&node);
}

// The same for a component of the node; the component goes with its node.
template <class C, class Get, class Set>
Tween MakeOn(C& component, Get get, Set set, float from, float end, bool hasFrom, float duration) {
    NodeHandle h = component.GetNode()->Handle();
    // The raw pointer is used only after the handle tests true, so the component must stay on its
    // node for as long as the node lives.
    C* c = &component;
    auto getter = [h, c, get] { return h ? get(*c) : 0.0f; };
    auto setter = [h, c, set](float v) {
        if (h) set(*c, v);
    };
    // Without a start value `from` is ignored and the tween begins at what the getter reads.
    Tween t = hasFrom ? Tweens::FromTo<float>(getter, setter, from, end, duration)
                      : Tweens::To<float>(getter, setter, end, duration);
    return t.SetTarget(component.GetNode());
}

void SetAnchoredY(Node& n, float y) {
    // x is read afresh on each step, so something else may move the node sideways meanwhile
    // without being overwritten.
    n.SetAnchoredPosition({n.AnchoredPosition().x, y});
}

}  // namespace

Tween NodeTweens::WorldPosition(Node& node, Vec3 end, float duration) {
    return Make<Vec3>(
        node, [](Node& n) { return n.WorldPosition(); }, [](Node& n, Vec3 v) { n.SetWorldPosition(v); }, end,
        duration);
}

Tween NodeTweens::WorldPositionTowards(Node& node, Node& goal, Vec2 goalLocal, float duration) {
    // Progress shared by the getter and the setter; the shared_ptr keeps it alive as long as
    // either closure exists.
    struct Trip {
        float t = 0;
        bool started = false;
        Vec3 from;
    };
    auto trip = std::make_shared<Trip>();
    NodeHandle h = node.Handle();
    NodeHandle g = goal.Handle();
    return Tweens::To<float>([trip] { return trip->t; },
                             [trip, h, g, goalLocal](float t) {
                                 trip->t = t;
                                 Node* n = h.Get();
                                 Node* to = g.Get();
                                 // With either node gone the step is skipped, so a lost goal
                                 // leaves the mover where it is.
                                 if (!n || !to) return;
                                 if (!trip->started) {  // from wherever the first step finds it
                                     trip->started = true;
                                     trip->from = n->WorldPosition();
                                 }
                                 const Vec2 end = to->LocalToWorld(goalLocal);
                                 // The start stays fixed while the end is worked out again, with z
                                 // heading for 0. From x = 0 towards a goal at x = 100, t = 0.25
                                 // gives 25; if the goal has moved to 200 by t = 0.5, the node is
                                 // at 100.
                                 n->SetWorldPosition(Lerp(trip->from, Vec3(end.x, end.y, 0), t));
                             },
                             1.0f, duration)
        .SetTarget(&node);
}

Tween NodeTweens::AnchoredPosition(Node& node, Vec2 end, float duration) {
    return Make<Vec2>(
        node, [](Node& n) { return n.AnchoredPosition(); }, [](Node& n, Vec2 v) { n.SetAnchoredPosition(v); },
        end, duration);
}

Tween NodeTweens::AnchoredY(Node& node, float end, float duration) {
    return Make<float>(
        node, [](Node& n) { return n.AnchoredPosition().y; }, SetAnchoredY, end, duration);
}

// Starts at `from`, whatever the node's y is at that moment; the overload above starts from the
// current y.
Tween NodeTweens::AnchoredY(Node& node, float from, float end, float duration) {
    NodeHandle h = node.Handle();
    return Tweens::FromTo<float>(
               [h] {
                   Node* n = h.Get();
                   return n ? n->AnchoredPosition().y : 0.0f;
               },
               [h](float y) {
                   if (Node* n = h.Get()) SetAnchoredY(*n, y);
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
            // x and z are taken from the current scale on each step, so only y belongs to this
            // tween.
            Vec3 s = n.LocalScale();
            n.SetLocalScale({s.x, y, s.z});
        },
        end, duration);
}

Tween NodeTweens::Alpha(Graphic& graphic, float from, float end, float duration) {
    return MakeOn(
        graphic, [](Graphic& g) { return g.Alpha(); }, [](Graphic& g, float a) { g.SetAlpha(a); }, from, end,
        true, duration);
}

Tween NodeTweens::FadeTo(Graphic& graphic, float end, float duration) {
    // The false makes MakeOn ignore the 0 before it, so the fade starts from the graphic's present
    // alpha.
    return MakeOn(
        graphic, [](Graphic& g) { return g.Alpha(); }, [](Graphic& g, float a) { g.SetAlpha(a); }, 0, end,
        false, duration);
}

Tween NodeTweens::GroupAlpha(Node& node, float end, float duration) {
    return Make<float>(
        node,
        [](Node& n) {
            // The group is fetched on each call. On a node without one, reads give 1 and writes do
            // nothing, so the tween runs out its time with no visible effect.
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

Tween NodeTweens::PunchLocalPosition(Node& node, const PunchOptions& options) {
    NodeHandle h = node.Handle();
    return Tweens::Punch(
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
