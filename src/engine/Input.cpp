/*
 * Queues input events and handles them once a frame in ProcessFrame, in the order they were
 * queued. A press is hit-tested against the canvas tree and remembered as a receiver, which gets
 * the press and release and perhaps a click, and as a pressed node, from which a drag may start.
 * Text and edit keys go to the focused field. Components are kept as raw pointers beside node
 * handles, and the handle is checked before a pointer is used, since callbacks may remove nodes.
 */
#include "engine/Input.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/ConvexMask.h"
#include "engine/InputField.h"
#include "engine/RectMask.h"
#include "engine/SceneManager.h"

namespace flasko {

// --- queueing ---

void Input::QueuePointer(PointerPhase phase, Vec2 canvasPosition, int pointerId) {
    Event e;
    e.type = Event::Type::Pointer;
    e.phase = phase;
    e.position = canvasPosition;
    e.pointerId = pointerId;
    _queue.push_back(std::move(e));
}

void Input::QueueScreenPointer(PointerPhase phase, Vec2 screenPixels, int pointerId) {
    QueuePointer(phase, Canvas::Instance().ScreenToCanvas(screenPixels), pointerId);
}

void Input::QueueTap(Vec2 canvasPosition) {
    QueuePointer(PointerPhase::Down, canvasPosition, 0);
    Event up;
    up.type = Event::Type::Pointer;
    up.phase = PointerPhase::Up;
    up.position = canvasPosition;
    // The release waits in _nextFrame, so a tap queued between frames is pressed in one
    // ProcessFrame and released in the next, and game code sees both states.
    _nextFrame.push_back(std::move(up));
}

void Input::QueueBack() {
    Event e;
    e.type = Event::Type::Back;
    _queue.push_back(std::move(e));
}

void Input::QueueText(std::string utf8) {
    Event e;
    e.type = Event::Type::Text;
    e.text = std::move(utf8);
    _queue.push_back(std::move(e));
}

void Input::QueueKey(EditKey key) {
    Event e;
    e.type = Event::Type::Key;
    e.key = key;
    _queue.push_back(std::move(e));
}

void Input::QueueKeyPress(KeyPress press) {
    Event e;
    e.type = Event::Type::Press;
    e.press = press;
    _queue.push_back(std::move(e));
}

// --- processing ---

void Input::ProcessFrame() {
    _pressedThisFrame = false;
    _releasedThisFrame = false;
    _backPresses = 0;
    _keyPresses.clear();
    // Swapping lets handlers queue new events without disturbing the loop below; those wait for
    // the next frame.
    _processing.swap(_queue);
    for (const Event& e : _processing)
        Handle(e);
    _processing.clear();
    for (auto& e : _nextFrame)
        _queue.push_back(std::move(e));
    _nextFrame.clear();
}

void Input::Handle(const Event& e) {
    switch (e.type) {
        case Event::Type::Pointer:
            if (e.phase == PointerPhase::Down) PointerDown(e.position, e.pointerId);
            if (e.phase == PointerPhase::Move) PointerMove(e.position, e.pointerId);
            if (e.phase == PointerPhase::Up) PointerUp(e.position, e.pointerId);
            break;
        case Event::Type::Back:
            ++_backPresses;
            break;
        case Event::Type::Text:
            if (InputField* f = Focused()) f->InsertText(e.text);
            break;
        case Event::Type::Key:
            if (InputField* f = Focused()) {
                if (e.key == EditKey::Backspace) f->DeleteBackward();
                if (e.key == EditKey::Enter) f->Submit();
            }
            break;
        case Event::Type::Press:
            // Key presses are reported only while no field has the focus, so typing does not also
            // trigger shortcuts. An earlier event in the same frame may already have changed the
            // focus.
            if (!Focused()) _keyPresses.push_back(e.press);
            break;
    }
}

// The delta counts from the last handled position: from (10, 10) to (14, 10) it is (4, 0). Callers
// therefore update _lastPosition only after sending their events.
PointerEvent Input::MakeEvent(Vec2 p) const {
    PointerEvent ev;
    ev.position = p;
    ev.pressPosition = _pressPosition;
    ev.delta = p - _lastPosition;
    ev.pointerId = _activePointer;
    return ev;
}

// The raw pointer is returned only while its node's handle still resolves, so a receiver whose
// node was destroyed is not called.
Component* Input::LiveReceiver() const {
    return _receiverNode.Get() ? _receiver : nullptr;
}
Component* Input::LiveDrag() const {
    return _dragNode.Get() ? _drag : nullptr;
}

void Input::PointerDown(Vec2 p, int id) {
    if (_down) return;  // one pointer at a time: a second finger is ignored
    // Set before the hit test, so even a refused press occupies the pointer until its release; it
    // just reaches no component and leaves the focus alone.
    _down = true;
    _activePointer = id;
    _pressedThisFrame = true;
    _position = _pressPosition = _lastPosition = p;
    ClearPress();

    const Hit hit = Raycast(p);
    if (!Accepts(hit)) return;
    if (InputField* f = Focused(); f && static_cast<Component*>(f) != hit.receiver) f->EndEdit();
    // Kept even without a receiver, so a drag can begin on a plain picture inside a draggable
    // ancestor.
    if (hit.node) _pressNode = hit.node->Handle();
    if (!hit.receiver) return;
    _receiver = hit.receiver;
    _receiverNode = hit.receiver->GetNode()->Handle();
    _eligibleForClick = true;
    _receiver->OnPointerDown(MakeEvent(p));
}

void Input::PointerMove(Vec2 p, int id) {
    if (!_down || id != _activePointer) {
        // A move without a press, or from another pointer, only updates the reported position.
        _position = p;
        return;
    }
    _position = p;
    if (!_dragging) {
        Node* pressed = _pressNode.Get();
        // The threshold is compared after scaling: 6 canvas units at scale 2 count as 12.
        const float pixels = (p - _pressPosition).Length() * Canvas::Instance().Scale();
        if (pressed && pixels >= _dragThreshold) {
            // The nearest node upwards with an enabled component that accepts drags takes it, so
            // an inner draggable wins over an outer one. If none is found, the next move searches
            // again.
            for (Node* n = pressed; n && !_drag; n = n->Parent()) {
                for (size_t i = 0; i < n->ComponentCount(); ++i) {
                    Component* c = n->ComponentAt(i);
                    if (c->Enabled() && c->AcceptsDrag()) {
                        _drag = c;
                        _dragNode = n->Handle();
                        break;
                    }
                }
            }
            if (_drag) {
                _dragging = true;
                // Once a drag has begun, the release no longer counts as a click.
                _eligibleForClick = false;
                _drag->OnBeginDrag(MakeEvent(p));
            }
        }
    }
    if (_dragging) {
        // The move that begins a drag also delivers its first OnDrag, unless OnBeginDrag removed
        // the node.
        if (Component* d = LiveDrag()) d->OnDrag(MakeEvent(p));
    }
    _lastPosition = p;
}

// The receiver gets OnPointerUp first, even after a drag; then comes either OnEndDrag or a
// possible click, not both.
void Input::PointerUp(Vec2 p, int id) {
    if (!_down || id != _activePointer) return;
    _down = false;
    _releasedThisFrame = true;
    _position = p;
    const PointerEvent ev = MakeEvent(p);
    Component* receiver = LiveReceiver();
    if (receiver) receiver->OnPointerUp(ev);
    if (_dragging) {
        if (Component* d = LiveDrag()) d->OnEndDrag(ev);
    } else if (_eligibleForClick && (receiver = LiveReceiver()) != nullptr) {
        // The receiver is looked up again because OnPointerUp may have removed it. A click also
        // needs the release to land on the same receiver and input to be accepted still, as a
        // dialog may have opened since the press.
        const Hit hit = Raycast(p);
        if (hit.receiver == receiver && Accepts(hit)) receiver->OnPointerClick(ev);
    }
    ClearPress();
    _activePointer = -1;
}

// --- hit testing ---

namespace {

// Visits a parent before its children and siblings in order, the later ones lying on top, so the
// last hit written to best is the topmost. An inactive node, or a group that does not block
// raycasts, hides its whole subtree from the search.
void Walk(const Node& n, const Affine& parentWorld, Vec2 parentSize, bool isRoot, Vec2 p, const Node*& best) {
    if (!n.ActiveSelf()) return;
    const Affine world = isRoot ? n.LocalMatrix() : parentWorld * n.LocalMatrixIn(parentSize);
    const Vec2 size = isRoot ? n.Size() : n.SizeIn(parentSize);
    const unsigned char kinds = n.ComponentKinds();
    if (kinds & Component::KindGroup) {
        for (size_t i = 0; i < n.ComponentCount(); ++i) {
            auto* g = dynamic_cast<const CanvasGroup*>(n.ComponentAt(i));
            if (g && g->Enabled() && !g->BlocksRaycasts()) return;
        }
    }
    if (kinds & (Component::KindRaycast | Component::KindMask)) {
        const auto inv = world.Inverse();
        if (!inv) return;  // collapsed: nothing of it or below it can be hit
        const Vec2 local = inv->Apply(p);
        if (kinds & Component::KindRaycast) {
            for (size_t i = 0; i < n.ComponentCount(); ++i) {
                const Component* c = n.ComponentAt(i);
                if (c->Enabled() && c->IsRaycastTarget() && c->RaycastContains(local)) {
                    best = &n;
                    break;
                }
            }
        }
        if (kinds & Component::KindMask) {
            // Local space has its origin at the pivot: a 100x40 node with pivot (0.5, 0.5) spans
            // from (-50, -20) to (50, 20). The node's own hit was decided above, so a mask here
            // cuts off only its descendants.
            const Rect r{-n.Pivot().x * size.x, -n.Pivot().y * size.y, size.x, size.y};
            for (size_t i = 0; i < n.ComponentCount(); ++i) {
                const Component* c = n.ComponentAt(i);
                if (!c->Enabled()) continue;
                if (dynamic_cast<const RectMask*>(c) && !r.Contains(local)) return;
                if (auto* m = dynamic_cast<const ConvexMask*>(c); m && !m->Contains(local, r)) return;
            }
        }
    }
    for (size_t i = 0; i < n.ChildCount(); ++i)
        Walk(*n.Child(i), world, size, false, p, best);
}

}  // namespace

Input::Hit Input::Raycast(Vec2 canvasPoint) const {
    Hit hit;
    if (!SceneManager::Instance().HasCanvasRoot()) return hit;
    const Node* best = nullptr;
    Walk(Canvas::Instance().Root(), Affine{}, {}, true, canvasPoint, best);
    if (!best) return hit;
    hit.node = const_cast<Node*>(best);
    // The receiver may sit above the hit node, as when a label lies on a button. With none up to
    // the root, the hit keeps its node and a null receiver.
    for (Node* n = hit.node; n && !hit.receiver; n = n->Parent()) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            if (c->Enabled() && c->ReceivesPointer()) {
                hit.receiver = c;
                break;
            }
        }
    }
    return hit;
}

bool Input::Accepts(const Hit& hit) const {
    // This veto applies even while input is enabled. With input disabled, only hits within the top
    // dialog pass, so a point that hits nothing is refused.
    if (hit.node && _blocked && _blocked(hit.node)) return false;
    if (_enabled) return true;
    Node* top = _topDialog ? _topDialog() : nullptr;
    return top && hit.node && hit.node->IsDescendantOf(top);
}

// --- focus ---

InputField* Input::Focused() const {
    return _focusNode.Get() ? _focus : nullptr;
}

void Input::SetFocus(InputField* field) {
    InputField* old = Focused();
    if (old == field) return;
    // The old focus is cleared before the end-edit callback runs, so code called from it finds no
    // focused field. The new field takes the focus only after that callback returns.
    _focus = nullptr;
    _focusNode = {};
    if (old) {
        old->_focused = false;
        old->_endEdit->Invoke(old->_text);
    }
    if (field) {
        field->_focused = true;
        _focus = field;
        _focusNode = field->GetNode()->Handle();
    }
}

void Input::ClearPress() {
    _receiver = nullptr;
    _receiverNode = {};
    _drag = nullptr;
    _dragNode = {};
    _pressNode = {};
    _dragging = false;
    _eligibleForClick = false;
}

// Drops queued events, the current press and the focus without sending any release, drag-end or
// end-edit callbacks. The drag threshold and the blocking and dialog hooks stay as they were.
void Input::Reset() {
    _queue.clear();
    _nextFrame.clear();
    _pressedThisFrame = _releasedThisFrame = _down = false;
    _activePointer = -1;
    _backPresses = 0;
    _keyPresses.clear();
    ClearPress();
    _enabled = true;
    _focus = nullptr;
    _focusNode = {};
}

}  // namespace flasko
