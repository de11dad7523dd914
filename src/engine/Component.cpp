/*
 * Runs a component's lifecycle from a few flags. SyncEnabledState compares whether the component
 * should be active with whether OnEnable has run, and calls whichever callback is due, so repeated
 * calls do no harm. SyncRegistration brings the SceneManager's update slots in line with that
 * state. RunDestroy takes the same path, so OnDisable comes before OnDestroy.
 */
#include "engine/Component.h"

#include "engine/SceneManager.h"

namespace flasko {

void NoteComponentCopy(const Component* copy);  // Part.cpp

// Node, lifecycle flags and slots keep their defaults, so the copy starts detached and goes
// through its own Awake and Start.
Component::Component(const Component& other)
    : _enabled(other._enabled),
      _wantsUpdate(other._wantsUpdate),
      _wantsLateUpdate(other._wantsLateUpdate),
      _kinds(other._kinds) {
    NoteComponentCopy(this);
}

Component::~Component() {
    // Without this the SceneManager would keep a pointer to a deleted component.
    if (_updateSlot >= 0 || _lateSlot >= 0) SceneManager::Instance().SetUpdateSlots(this, false, false);
    if (_startQueued) SceneManager::Instance().ForgetStart(this);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    SyncEnabledState();
    MarkChanged();
}

void Component::MarkChanged() {
    if (_node) {
        _node->MarkChanged();
    } else {
        SceneManager::Instance().MarkChanged();
    }
}

bool Component::RaycastContains(Vec2 local) const {
    return _node && _node->LocalRect().Contains(local);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _node && _node->ActiveInHierarchy();
}

void Component::SetWantsUpdate(bool update, bool lateUpdate) {
    _wantsUpdate = update;
    _wantsLateUpdate = lateUpdate;
    SyncRegistration();
}

void Component::RunAwake() {
    if (_awoken) return;
    _awoken = true;
    Awake();
}

void Component::SyncEnabledState() {
    const bool should = _enabled && !_destroyed && _node && _node->ActiveInHierarchy();
    if (should && !_enableCalled) {
        // Set before the callbacks, so that disabling the component inside OnEnable finds the flag
        // and runs OnDisable.
        _enableCalled = true;
        if (!_started && !_startQueued) SceneManager::Instance().QueueStart(this);
        SyncRegistration();
        OnEnable();
    } else if (!should && _enableCalled) {
        _enableCalled = false;
        SyncRegistration();
        OnDisable();
    }
}

void Component::SyncRegistration() {
    const bool update = _enableCalled && _wantsUpdate;
    const bool late = _enableCalled && _wantsLateUpdate;
    if (update == (_updateSlot >= 0) && late == (_lateSlot >= 0)) return;
    SceneManager::Instance().SetUpdateSlots(this, update, late);
}

void Component::RunDestroy() {
    if (_destroyed) return;
    // Set first: it makes SyncEnabledState see the component as inactive, and it stops a second
    // call.
    _destroyed = true;
    SyncEnabledState();
    // A component that was never awake gets no OnDestroy.
    if (_awoken) OnDestroy();
    if (_updateSlot >= 0 || _lateSlot >= 0) SceneManager::Instance().SetUpdateSlots(this, false, false);
    if (_startQueued) SceneManager::Instance().ForgetStart(this);
}

}  // namespace flasko
