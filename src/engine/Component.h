#pragma once
// Behaviour attached to a node. Lifecycle, in order: Awake (the first time the node is active in
// the hierarchy), OnEnable, Start (before the first frame update after enabling), Update /
// LateUpdate every frame for components that ask for them, OnDisable, OnDestroy.
// Every component can be cloned with its node (templates and pools copy whole trees).
#include <memory>

#include "engine/Math.h"

namespace flasko {

class Node;
class CloneMap;
class PartBase;
class SceneManager;

struct PointerEvent {
    Vec2 position;       // canvas units, y up, origin at the canvas centre
    Vec2 pressPosition;  // where the press started
    Vec2 delta;          // movement since the previous event of this press
    int pointerId = 0;
};

class Component {
public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    Node* GetNode() const { return _node; }
    template <class T>
    T* GetComponent() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its node active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // A copy of the component's settings and parts (not its fresh state; see Part.h).
    virtual std::unique_ptr<Component> Clone() const = 0;
    // After a tree is cloned: every part of the copy is pointed at the copy's own tree.
    void RemapParts(const CloneMap& map);

    // Hit testing: raycast targets are the parts of the scene that a press can land on.
    virtual bool IsRaycastTarget() const { return false; }
    virtual bool RaycastContains(Vec2 local) const;  // default: inside the node's rect

    // Pointer input: components that return true receive presses that hit their node or a child
    // graphic that has no receiver of its own.
    virtual bool ReceivesPointer() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // Drags that pass the drag threshold go to the nearest receiver that accepts them.
    virtual bool AcceptsDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}

    // What the renderer and the hit test look for, so they skip other nodes cheaply. Graphic
    // alone sets KindGraphic and CanvasGroup alone KindGroup, so those kinds name the class.
    enum Kind : unsigned char { KindGraphic = 1, KindRaycast = 2, KindGroup = 4, KindMask = 8 };
    unsigned char Kinds() const { return _kinds; }

protected:
    Component() = default;
    // The copy's parts join it as its fields are copied (Part.h).
    Component(const Component& other);
    void AddKind(unsigned char kinds) { _kinds |= kinds; }  // constructors only
    // What it shows changed: its node is drawn anew (before it is attached, attaching does that).
    void MarkChanged();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float deltaTime) { (void)deltaTime; }
    virtual void LateUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Opt in to per-frame Update / LateUpdate (scaled game time). Components that do not ask
    // cost nothing per frame.
    void SetWantsUpdate(bool update, bool lateUpdate = false);

public:
    // An updating component whose Update changes what is seen by itself, without input, a tween
    // or a timer (a clip playing, particles alive), says so here: while nothing needs frames, the
    // app loop sleeps until input or the next timer.
    virtual bool NeedsFrames() const { return false; }

protected:
private:
    friend class Node;
    friend class SceneManager;
    friend class PartBase;

    void RunAwake();
    void SyncEnabledState();  // calls OnEnable/OnDisable when the effective state changed
    void RunDestroy();
    void SyncRegistration();

    Node* _node = nullptr;
    bool _enabled = true;
    bool _wantsUpdate = false;
    bool _wantsLateUpdate = false;
    unsigned char _kinds = 0;
    bool _awoken = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    int _updateSlot = -1;
    int _lateSlot = -1;
    PartBase* _parts = nullptr;  // this component's parts, linked through themselves
};

// Implements Clone() for a component type by copy construction.
template <class Derived, class Base = Component>
class Clonable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace flasko

// Nodes and components are used together; Node.h (through Part.h) also defines
// Component::GetComponent.
#include "engine/Part.h"
