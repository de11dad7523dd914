#pragma once
// A scene object: name, active flag, children (owned), components, and its rectangle transform.
//
// The rectangle transform, y up:
// - the rect's size is parent size * (anchorMax - anchorMin) + sizeDelta;
// - the pivot (0..1 inside the rect) sits at the anchor reference point
//   (lerp(anchorMin, anchorMax, pivot) inside the parent rect) plus the anchored position;
// - local position is that pivot point in the parent's space (plus a z that only accumulates);
// - local rotation is about z in degrees, counter-clockwise, around the pivot; scale z is ignored.
// Changing anchors or the pivot keeps the anchored position and size delta, so the rect moves.
// World space is canvas space: units of the reference canvas, origin at its centre.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Affine.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace flasko {

// A reference to a node that turns null when the node is destroyed (input, scripts and tweens
// hold these across frames).
class NodeHandle {
public:
    NodeHandle() = default;
    Node* Get() const {
        auto p = _ref.lock();
        return p ? *p : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }

private:
    friend class Node;
    explicit NodeHandle(std::weak_ptr<Node*> ref) : _ref(std::move(ref)) {}
    std::weak_ptr<Node*> _ref;
};

// Original -> copy, filled while a tree is cloned.
class CloneMap {
public:
    Node* Remap(Node* node) const;
    Component* Remap(Component* component) const;
    template <class T>
    T* Remap(T* component) const {
        return static_cast<T*>(Remap(static_cast<Component*>(component)));
    }

private:
    friend class Node;
    std::unordered_map<const Node*, Node*> _nodes;
    std::unordered_map<const Component*, Component*> _components;
};

class Node {
public:
    static std::unique_ptr<Node> Create(std::string name = "Node");
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name);

    // --- activity ---
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // --- hierarchy ---
    Node* Parent() const { return _parent; }
    Node* Root();
    size_t ChildCount() const { return _children.size(); }
    Node* Child(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    Node* AddChild(std::string name);
    // Takes ownership of a parentless node and appends it.
    Node* AdoptChild(std::unique_ptr<Node> child, bool keepWorldPosition = false);
    // Moves this node (which must have a parent) under another parent, last among its children.
    // With keepWorldPosition the world position, rotation and scale stay as they are.
    void SetParent(Node* parent, bool keepWorldPosition = true);
    // Removes this node from its parent and hands it over.
    std::unique_ptr<Node> Detach(bool keepWorldPosition = false);
    bool IsDescendantOf(const Node* ancestor) const;  // true for the node itself

    int SiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(_parent ? _parent->_children.size() : 0)); }

    Node* FindChild(std::string_view name) const;  // direct children only
    Node* Find(std::string_view path) const;       // "A/B/C" below this node
    Node* FindDeep(std::string_view name) const;   // depth-first, this node first
    std::string Path() const;                      // "Canvas/LayerBase/PanelGame", for messages
    NodeHandle Handle() const;

    // Destroyed at the end of the current frame step (a node can go away from inside its own
    // button handler). A parentless node that nobody in the engine owns is only deactivated.
    void Destroy();
    bool IsDestroyPending() const { return _destroyPending; }
    // Deep copy of this node, its children and their components. The copy has no parent; its
    // components wake when it is first active in a hierarchy.
    std::unique_ptr<Node> Clone() const;
    // Clones and appends under `parent` (keeping the copy's local placement), then activates it.
    Node* CloneInto(Node& parent) const;

    // --- rectangle transform ---
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetStretch();  // anchors (0,0)-(1,1), offsets zero: fills the parent
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 v);
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 v);
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 v);
    Vec2 OffsetMin() const;  // lower-left corner relative to the lower-left anchor
    Vec2 OffsetMax() const;  // upper-right corner relative to the upper-right anchor
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    Vec2 Size() const;        // the rect's width and height
    void SetSize(Vec2 size);  // keeps the anchors (size delta follows)
    Rect LocalRect() const;   // the rect in its own space: lower-left at -pivot * size

    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 v);
    float LocalRotation() const { return _rotation; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return _scale; }
    void SetLocalScale(Vec3 v);
    void SetLocalScale(float uniform) { SetLocalScale(Vec3(uniform, uniform, uniform)); }

    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    // For walkers that go down the tree and already know the parent's size.
    Affine LocalMatrixIn(Vec2 parentSize) const;
    Vec2 SizeIn(Vec2 parentSize) const {
        return _parent ? Vec2{parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                              parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y}
                       : _sizeDelta;
    }
    Vec3 WorldPosition() const;  // the pivot in canvas space
    void SetWorldPosition(Vec3 world);
    float WorldRotation() const;
    void SetWorldRotation(float degrees);
    Vec2 LossyScale() const;
    Vec2 LocalToWorld(Vec2 local) const;
    Vec2 WorldToLocal(Vec2 world) const;  // the node's own space (the space of LocalRect)
    Vec2 WorldRectCenter() const;
    Rect WorldBounds() const;  // axis-aligned bounds of the rect in canvas space

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;                         // this node first, then its ancestors
    unsigned char ComponentKinds() const { return _kinds; }  // union of the components' Kinds()
    size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(size_t index) const {
        return index < _components.size() ? _components[index].get() : nullptr;
    }

    // Something visible changed (drawing may be skipped while nothing does). The static form
    // says nothing about where, so a renderer that keeps recorded subtrees records all again.
    static void MarkSceneChanged();
    // Something visible changed in this node: its subtree and the ancestors' are recorded anew.
    void MarkChanged();
    // The change generation of the last change in this node or below it.
    uint64_t ChangedAt() const { return _changedAt; }
    // Changes from now on get a later generation than every one before; returns the one before.
    static uint64_t NextChangeGeneration();
    // The generation of the last MarkSceneChanged.
    static uint64_t SceneChangedAt();

private:
    friend class Component;
    friend class SceneManager;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void RunTeardown();
    std::unique_ptr<Node> RemoveChild(Node* child);
    std::unique_ptr<Node> CloneTree(CloneMap& map) const;
    Vec2 AnchorReference(Vec2 parentSize, const Rect& parentRect) const;
    void Touch() { MarkChanged(); }
    void TouchLayout();

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _hasLayout = false;   // one of the components arranges the children
    unsigned char _kinds = 0;  // union of the components' Kinds()
    bool _tearingDown = false;
    uint64_t _changedAt;                   // a new node counts as changed
    mutable std::shared_ptr<Node*> _self;  // made on the first Handle() request
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
    Vec2 _anchoredPosition{0, 0};
    float _localZ = 0;
    float _rotation = 0;
    Vec3 _scale{1, 1, 1};
};

template <class T>
T* Component::GetComponent() const {
    return _node ? _node->GetComponent<T>() : nullptr;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : _children) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    std::vector<const Node*> stack{this};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (!includeInactive && !n->_activeInHierarchy) continue;
        for (const auto& c : n->_components) {
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it)
            stack.push_back(it->get());
    }
    return found;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace flasko

// How a part follows a cloned tree (declared in Part.h).
namespace flasko {

template <class T>
void Part<T>::Remap(PartBase& part, const CloneMap& map) {
    auto& self = static_cast<Part&>(part);
    self._target = map.Remap(self._target);
}

template <class T>
void PartList<T>::Remap(PartBase& part, const CloneMap& map) {
    for (T*& item : static_cast<PartList&>(part)._items)
        item = map.Remap(item);
}

}  // namespace flasko
