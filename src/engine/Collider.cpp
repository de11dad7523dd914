/*
 * Keeps press and click listeners in one list, told apart by a flag, and runs the matching ones in
 * the order they were added. Ids come from a counter that clearing does not reset, so an old id
 * cannot hit a newer listener.
 */
#include "engine/Collider.h"

#include <algorithm>

namespace flasko {

Collider::ListenerId Collider::AddPressListener(Listener listener) {
    _listeners->push_back({_nextId, false, std::move(listener)});
    return _nextId++;
}

Collider::ListenerId Collider::AddClickListener(Listener listener) {
    _listeners->push_back({_nextId, true, std::move(listener)});
    return _nextId++;
}

// An unknown id removes nothing.
void Collider::RemoveListener(ListenerId id) {
    _listeners->erase(
        std::remove_if(_listeners->begin(), _listeners->end(), [id](const Entry& e) { return e.id == id; }),
        _listeners->end());
}

void Collider::ClearListeners() {
    _listeners->clear();
}

namespace {
void Run(const std::vector<Collider::Listener>& snapshot) {
    // These are copies, so a listener removed by an earlier one during the same event still runs
    // this time.
    for (const auto& fn : snapshot)
        fn();
}
}  // namespace

void Collider::OnPointerDown(const PointerEvent&) {
    std::vector<Listener> snapshot;  // a listener may remove listeners or destroy the node
    for (const auto& e : *_listeners) {
        if (!e.click) snapshot.push_back(e.fn);
    }
    Run(snapshot);
}

void Collider::OnPointerClick(const PointerEvent&) {
    std::vector<Listener> snapshot;
    for (const auto& e : *_listeners) {
        if (e.click) snapshot.push_back(e.fn);
    }
    Run(snapshot);
}

}  // namespace flasko
