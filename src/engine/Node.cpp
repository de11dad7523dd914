/*
 * Keeps a tree of owned nodes and derives activity, rectangle and world transform from a node's
 * own fields and its parent chain. Sizes and matrices are computed on request by climbing to the
 * root, so there is no cache to refresh. Activity is stored per node instead, and whatever changes
 * a flag or a parent must then call RefreshActiveInHierarchy. Visible changes go through Touch,
 * which stamps the node and its ancestors, and through TouchLayout where a layout may have to run
 * again.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/LayoutController.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace flasko {

// Anything outside the cloned tree maps to itself, so a copy keeps its references to outside
// nodes, and null stays null.
Node* CloneMap::Remap(Node* node) const {
    auto it = _nodes.find(node);
    return it == _nodes.end() ? node : it->second;
}

Component* CloneMap::Remap(Component* component) const {
    auto it = _components.find(component);
    return it == _components.end() ? component : it->second;
}

std::unique_ptr<Node> Node::Create(std::string name) {
    return std::make_unique<Node>(std::move(name));
}

namespace {
uint64_t gChangeGeneration = 1;
uint64_t gSceneChangedAt = 1;
}  // namespace

Node::Node(std::string name) : _name(std::move(name)), _changedAt(gChangeGeneration) {}

Node::~Node() {
    RunTeardown();
    // Handles are nulled after the teardown, so a destroy hook can still reach this node through
    // one.
    if (_self) *_self = nullptr;
}

void Node::RunTeardown() {
    // Set before any hook runs: from here Destroy does nothing, Attach adds components without
    // waking them, and activity is computed as false.
    _tearingDown = true;
    if (_destroyPending) SceneManager::Instance().ForgetDestroy(this);
    for (size_t i = 0; i < _components.size(); ++i)
        _components[i]->RunDestroy();
    while (!_children.empty()) {
        std::unique_ptr<Node> child = std::move(_children.back());
        _children.pop_back();
        // The child is already out of the list and has no parent when its destructor runs, so its
        // hooks cannot climb into this half-dismantled node.
        child->_parent = nullptr;
        child.reset();
    }
}

void Node::SetName(std::string name) {
    _name = std::move(name);
}

NodeHandle Node::Handle() const {
    if (!_self) _self = std::make_shared<Node*>(const_cast<Node*>(this));
    return NodeHandle(_self);
}

void Node::MarkSceneChanged() {
    gSceneChangedAt = gChangeGeneration;
    SceneManager::Instance().MarkChanged();
}

// A node stamped with the current generation has every ancestor stamped with it too (moves
// stamp the new parent), so the climb stops there.
void Node::MarkChanged() {
    for (Node* n = this; n && n->_changedAt != gChangeGeneration; n = n->_parent)
        n->_changedAt = gChangeGeneration;
    SceneManager::Instance().MarkChanged();
}

uint64_t Node::NextChangeGeneration() {
    // Returns the old value: with generation 5 the caller gets 5 and later changes are stamped 6,
    // so ChangedAt() > 5 means changed since the call.
    return gChangeGeneration++;
}

uint64_t Node::SceneChangedAt() {
    return gSceneChangedAt;
}

// Marks the controllers on this node, which arrange its children, and those on the parent, which
// arrange this node; higher ancestors are not marked. The _hasLayout flag spares other nodes the
// casts.
void Node::TouchLayout() {
    auto mark = [](Node* n) {
        if (!n || !n->_hasLayout) return;
        for (auto& c : n->_components) {
            if (auto* l = dynamic_cast<LayoutController*>(c.get())) l->MarkLayoutDirty();
        }
    };
    mark(this);
    mark(_parent);
}

// --- activity ---

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
    Touch();
    if (_parent && _parent->_hasLayout) _parent->TouchLayout();
}

void Node::RefreshActiveInHierarchy() {
    // Reads the parent's stored flag, so a parent has to be updated before its children.
    const bool now = _activeSelf && (_parent ? _parent->_activeInHierarchy : true) && !_tearingDown;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Hooks may add components or children, or change activity again: loop by index and let
    // each step re-read the current state.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (_activeInHierarchy && !c->_awoken) c->RunAwake();
        c->SyncEnabledState();
    }
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->RefreshActiveInHierarchy();
}

// --- hierarchy ---

Node* Node::Root() {
    Node* n = this;
    while (n->_parent)
        n = n->_parent;
    return n;
}

Node* Node::AddChild(std::string name) {
    return AdoptChild(Create(std::move(name)));
}

Node* Node::AdoptChild(std::unique_ptr<Node> child, bool keepWorldPosition) {
    if (!child) return nullptr;
    if (IsDescendantOf(child.get())) {
        Log::Error("Node: cannot adopt an ancestor of '" + _name + "'");
        return nullptr;
    }
    const Vec3 worldPos = child->WorldPosition();
    const float worldRot = child->WorldRotation();
    const Vec2 worldScale = child->LossyScale();
    Node* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    if (keepWorldPosition) {
        raw->SetWorldPosition(worldPos);
        raw->SetWorldRotation(worldRot);
        const Vec2 ps = LossyScale();
        Vec3 s = raw->_scale;
        // Divides the parent's scale out: world scale 2 under a parent of 4 gives 0.5. An axis
        // where the parent is 0 keeps its local scale, as no factor could restore it.
        if (ps.x != 0) s.x = worldScale.x / ps.x;
        if (ps.y != 0) s.y = worldScale.y / ps.y;
        raw->SetLocalScale(s);
    }
    raw->RefreshActiveInHierarchy();
    TouchLayout();
    Touch();
    return raw;
}

void Node::SetParent(Node* parent, bool keepWorldPosition) {
    if (parent == _parent) return;
    if (!_parent) {
        Log::Error("Node: '" + _name + "' has no parent; a root is handed over with AdoptChild");
        return;
    }
    if (!parent) {
        Log::Error("Node: '" + _name + "' cannot be moved to no parent; use Detach");
        return;
    }
    if (parent->IsDescendantOf(this)) {
        Log::Error("Node: cannot move '" + _name + "' under its own descendant '" + parent->_name + "'");
        return;
    }
    const Vec3 worldPos = WorldPosition();
    const float worldRot = WorldRotation();
    const Vec2 worldScale = LossyScale();
    Node* oldParent = _parent;
    // Ownership passes through self while the node is between two lists. RemoveChild leaves
    // activity alone, so a move between two active parents ends in one refresh that finds no
    // change, with no disable and enable in between.
    std::unique_ptr<Node> self = oldParent->RemoveChild(this);
    _parent = parent;
    parent->_children.push_back(std::move(self));
    if (keepWorldPosition) {
        SetWorldPosition(worldPos);
        SetWorldRotation(worldRot);
        const Vec2 ps = parent->LossyScale();
        Vec3 s = _scale;
        if (ps.x != 0) s.x = worldScale.x / ps.x;
        if (ps.y != 0) s.y = worldScale.y / ps.y;
        SetLocalScale(s);
    }
    RefreshActiveInHierarchy();
    parent->TouchLayout();
    // The new parent is stamped on its own: the moved node may already carry the current
    // generation, and the climb from it would then stop before reaching the parent.
    parent->Touch();
    Touch();
}

std::unique_ptr<Node> Node::Detach(bool keepWorldPosition) {
    if (!_parent) return nullptr;
    const Vec3 worldPos = WorldPosition();
    const float worldRot = WorldRotation();
    const Vec2 worldScale = LossyScale();
    std::unique_ptr<Node> self = _parent->RemoveChild(this);
    if (keepWorldPosition) {
        SetWorldPosition(worldPos);
        SetWorldRotation(worldRot);
        SetLocalScale(Vec3(worldScale.x, worldScale.y, _scale.z));
    }
    // As a root the node depends on its own flag alone, so leaving an inactive parent can activate
    // it and wake its components.
    RefreshActiveInHierarchy();
    Touch();
    return self;
}

// Cuts the link and returns ownership, or null when the node is not a child here. Activity still
// reflects the old parent, so the caller has to refresh it once the node has its final place.
std::unique_ptr<Node> Node::RemoveChild(Node* child) {
    auto it =
        std::find_if(_children.begin(), _children.end(), [child](const auto& c) { return c.get() == child; });
    if (it == _children.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    owned->_parent = nullptr;
    if (_hasLayout) TouchLayout();
    Touch();
    return owned;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->_parent) {
        if (n == ancestor) return true;
    }
    return false;
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& list = _parent->_children;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    const int from = SiblingIndex();
    const int last = static_cast<int>(list.size()) - 1;
    const int to = std::clamp(index, 0, last);
    if (from == to) return;
    // Taken out first, as erase would otherwise delete the node. The target is the final index: in
    // A B C D, moving A to 2 leaves B C D, and inserting at 2 gives B C A D.
    std::unique_ptr<Node> self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
    _parent->TouchLayout();
    Touch();
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& c : _children) {
        if (c->_name == name) return c.get();
    }
    return nullptr;
}

// Follows one child per path part and does not backtrack: of two children with the same name, only
// the first is searched. Empty parts are skipped, so A//B equals A/B, and an empty path returns
// this node.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) n = n->FindChild(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(n);
}

Node* Node::FindDeep(std::string_view name) const {
    if (_name == name) return const_cast<Node*>(this);
    for (const auto& c : _children) {
        if (Node* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

std::string Node::Path() const {
    if (!_parent) return _name;
    return _parent->Path() + "/" + _name;
}

void Node::Destroy() {
    if (_destroyPending || _tearingDown) return;
    if (!_parent && !SceneManager::Instance().OwnsRoot(this)) {
        Log::Warning("Node: '" + _name + "' is a root owned outside the engine; it is only deactivated");
        SetActive(false);
        return;
    }
    _destroyPending = true;
    SceneManager::Instance().QueueDestroy(this);
}

// --- cloning ---

std::unique_ptr<Node> Node::CloneTree(CloneMap& map) const {
    // Builds the copy without Attach or AdoptChild, so no wake hook runs on a half-built tree;
    // that is why _hasLayout and _kinds are copied by hand. A pending destroy and the handle cell
    // are not copied. References inside components may still point to the originals until
    // RemapAll.
    auto copy = Create(_name);
    map._nodes[this] = copy.get();
    copy->_activeSelf = _activeSelf;
    copy->_activeInHierarchy = false;  // set for real once the whole tree exists
    copy->_anchorMin = _anchorMin;
    copy->_anchorMax = _anchorMax;
    copy->_pivot = _pivot;
    copy->_sizeDelta = _sizeDelta;
    copy->_anchoredPosition = _anchoredPosition;
    copy->_localZ = _localZ;
    copy->_rotation = _rotation;
    copy->_scale = _scale;
    copy->_hasLayout = _hasLayout;
    copy->_kinds = _kinds;
    for (const auto& c : _components) {
        std::unique_ptr<Component> cc = c->Clone();
        map._components[c.get()] = cc.get();
        cc->_node = copy.get();
        copy->_components.push_back(std::move(cc));
    }
    for (const auto& child : _children) {
        std::unique_ptr<Node> cc = child->CloneTree(map);
        cc->_parent = copy.get();
        copy->_children.push_back(std::move(cc));
    }
    return copy;
}

namespace {
// Runs after the whole tree is copied, because a component may refer to a node that is cloned
// later than itself.
void RemapAll(Node& n, const CloneMap& map) {
    for (size_t i = 0; i < n.ComponentCount(); ++i)
        n.ComponentAt(i)->RemapParts(map);
    for (size_t i = 0; i < n.ChildCount(); ++i)
        RemapAll(*n.Child(i), map);
}
}  // namespace

std::unique_ptr<Node> Node::Clone() const {
    CloneMap map;
    std::unique_ptr<Node> copy = CloneTree(map);
    RemapAll(*copy, map);
    // A root counts as active when its own flag is set, so components of such a copy wake here,
    // before it has a parent.
    copy->RefreshActiveInHierarchy();
    return copy;
}

Node* Node::CloneInto(Node& parent) const {
    CloneMap map;
    std::unique_ptr<Node> copy = CloneTree(map);
    RemapAll(*copy, map);
    Node* raw = copy.get();
    // The parent is set before the refresh, so wake hooks see the copy in place and an inactive
    // parent keeps it asleep.
    raw->_parent = &parent;
    parent._children.push_back(std::move(copy));
    raw->RefreshActiveInHierarchy();
    parent.TouchLayout();
    parent.Touch();
    return raw;
}

// --- components ---

void Node::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_node = this;
    if (dynamic_cast<LayoutController*>(c)) _hasLayout = true;
    _kinds |= c->Kinds();
    _components.push_back(std::move(component));
    if (_activeInHierarchy && !_tearingDown) {
        c->RunAwake();
        c->SyncEnabledState();
    }
    Touch();
}

// --- rectangle transform ---

void Node::SetAnchorMin(Vec2 v) {
    if (_anchorMin == v) return;
    _anchorMin = v;
    TouchLayout();
    Touch();
}
void Node::SetAnchorMax(Vec2 v) {
    if (_anchorMax == v) return;
    _anchorMax = v;
    TouchLayout();
    Touch();
}
void Node::SetAnchors(Vec2 min, Vec2 max) {
    if (_anchorMin == min && _anchorMax == max) return;
    _anchorMin = min;
    _anchorMax = max;
    TouchLayout();
    Touch();
}
void Node::SetStretch() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {0, 0};
    _anchoredPosition = {0, 0};
    TouchLayout();
    Touch();
}
void Node::SetPivot(Vec2 v) {
    if (_pivot == v) return;
    _pivot = v;
    TouchLayout();
    Touch();
}
void Node::SetSizeDelta(Vec2 v) {
    if (_sizeDelta == v) return;
    _sizeDelta = v;
    TouchLayout();
    Touch();
}
void Node::SetAnchoredPosition(Vec2 v) {
    // Unlike the anchor and size setters this marks no layout, so a controller placing its
    // children through here does not dirty itself again.
    if (_anchoredPosition == v) return;
    _anchoredPosition = v;
    Touch();
}

Vec2 Node::OffsetMin() const {
    return {_anchoredPosition.x - _sizeDelta.x * _pivot.x, _anchoredPosition.y - _sizeDelta.y * _pivot.y};
}
Vec2 Node::OffsetMax() const {
    return {_anchoredPosition.x + _sizeDelta.x * (1 - _pivot.x),
            _anchoredPosition.y + _sizeDelta.y * (1 - _pivot.y)};
}
void Node::SetOffsetMin(Vec2 v) {
    // Moves one corner and keeps the other. With size delta 100, position 10 and pivot 0.5 the
    // offsets are -40 and 60; setting -20 shrinks the size delta to 80 and shifts the position to
    // 20, so the upper offset stays 20 + 40 = 60.
    const Vec2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Vec2(offset.x * (1 - _pivot.x), offset.y * (1 - _pivot.y));
    TouchLayout();
    Touch();
}
void Node::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - OffsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Vec2(offset.x * _pivot.x, offset.y * _pivot.y);
    TouchLayout();
    Touch();
}

Vec2 Node::Size() const {
    if (!_parent) return _sizeDelta;
    const Vec2 ps = _parent->Size();
    return {ps.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
            ps.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

void Node::SetSize(Vec2 size) {
    const Vec2 ps = _parent ? _parent->Size() : Vec2{0, 0};
    // Solves Size for the size delta: 300 wide under a parent of 800 with anchors 0.25 to 0.75
    // gives 300 - 400 = -100.
    SetSizeDelta(
        {size.x - ps.x * (_anchorMax.x - _anchorMin.x), size.y - ps.y * (_anchorMax.y - _anchorMin.y)});
}

Rect Node::LocalRect() const {
    const Vec2 s = Size();
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

// The pivot picks the point between the two anchors. In a parent of width 800 starting at -400,
// anchors 0 to 1 with pivot 0.25 give -400 + 200 = -200; with equal anchors the pivot has no
// effect.
Vec2 Node::AnchorReference(Vec2 parentSize, const Rect& parentRect) const {
    return {parentRect.x + parentSize.x * Lerp(_anchorMin.x, _anchorMax.x, _pivot.x),
            parentRect.y + parentSize.y * Lerp(_anchorMin.y, _anchorMax.y, _pivot.y)};
}

Vec3 Node::LocalPosition() const {
    if (!_parent) return {_anchoredPosition.x, _anchoredPosition.y, _localZ};
    const Vec2 ps = _parent->Size();
    const Rect pr{-_parent->_pivot.x * ps.x, -_parent->_pivot.y * ps.y, ps.x, ps.y};
    const Vec2 ref = AnchorReference(ps, pr);
    return {ref.x + _anchoredPosition.x, ref.y + _anchoredPosition.y, _localZ};
}

void Node::SetLocalPosition(Vec3 v) {
    Vec2 ref{0, 0};
    if (_parent) {
        const Vec2 ps = _parent->Size();
        const Rect pr{-_parent->_pivot.x * ps.x, -_parent->_pivot.y * ps.y, ps.x, ps.y};
        ref = AnchorReference(ps, pr);
    }
    const Vec2 anchored{v.x - ref.x, v.y - ref.y};
    if (anchored == _anchoredPosition && v.z == _localZ) return;
    _anchoredPosition = anchored;
    _localZ = v.z;
    Touch();
}

void Node::SetLocalRotation(float degrees) {
    if (_rotation == degrees) return;
    _rotation = degrees;
    Touch();
}

void Node::SetLocalScale(Vec3 v) {
    if (_scale == v) return;
    _scale = v;
    Touch();
}

Affine Node::LocalMatrixIn(Vec2 parentSize) const {
    Vec2 pos = _anchoredPosition;
    if (_parent) {
        const Rect pr{-_parent->_pivot.x * parentSize.x, -_parent->_pivot.y * parentSize.y, parentSize.x,
                      parentSize.y};
        pos += AnchorReference(parentSize, pr);
    }
    return TRS(pos, _rotation, {_scale.x, _scale.y});
}

Affine Node::LocalMatrix() const {
    return LocalMatrixIn(_parent ? _parent->Size() : Vec2{0, 0});
}

Affine Node::WorldMatrix() const {
    if (!_parent) return LocalMatrix();
    // The parent's matrix stands on the left, so a point goes through the local transform first.
    // Each level also asks for its parent's Size, which climbs again.
    return _parent->WorldMatrix() * LocalMatrix();
}

Vec3 Node::WorldPosition() const {
    const Affine m = WorldMatrix();
    float z = 0;
    for (const Node* n = this; n; n = n->_parent)
        z += n->_localZ;
    return {m.tx, m.ty, z};
}

void Node::SetWorldPosition(Vec3 world) {
    if (!_parent) {
        _anchoredPosition = world.XY();
        _localZ = world.z;
        Touch();
        return;
    }
    const auto inv = _parent->WorldMatrix().Inverse();
    if (!inv) return;  // the parent collapses an axis: no local position maps there
    const Vec2 local = inv->Apply(world.XY());
    SetLocalPosition({local.x, local.y, world.z - _parent->WorldPosition().z});
}

float Node::WorldRotation() const {
    float r = 0;
    for (const Node* n = this; n; n = n->_parent)
        r += n->_rotation;
    return r;
}

void Node::SetWorldRotation(float degrees) {
    SetLocalRotation(degrees - (_parent ? _parent->WorldRotation() : 0));
}

// Multiplies scale per axis and leaves rotation out: a node turned 90 degrees under a parent
// scaled (2, 1) reports (2, 1), although its own y axis is the stretched one.
Vec2 Node::LossyScale() const {
    Vec2 s{1, 1};
    for (const Node* n = this; n; n = n->_parent) {
        s.x *= n->_scale.x;
        s.y *= n->_scale.y;
    }
    return s;
}

Vec2 Node::LocalToWorld(Vec2 local) const {
    return WorldMatrix().Apply(local);
}

Vec2 Node::WorldToLocal(Vec2 world) const {
    const auto inv = WorldMatrix().Inverse();
    if (!inv) {
        // Without an inverse (an axis scaled to 0) the result is NaN, for which every ordering
        // comparison is false, so a bounds test written as x >= min fails.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    return inv->Apply(world);
}

Vec2 Node::WorldRectCenter() const {
    const Rect r = LocalRect();
    return LocalToWorld({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
}

Rect Node::WorldBounds() const {
    return TransformedExtent(WorldMatrix(), LocalRect()).AsRect();
}

}  // namespace flasko
