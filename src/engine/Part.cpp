#include "engine/Part.h"

#include "engine/Component.h"

namespace flasko {

namespace {
// The component whose copy constructor runs on this thread: its parts are copied next.
thread_local const Component* tCopying = nullptr;

const char* Address(const void* p) {
    return static_cast<const char*>(p);
}
}  // namespace

void NoteComponentCopy(const Component* copy) {
    tCopying = copy;
}

PartBase::PartBase(Component* owner) {
    _offset = static_cast<std::int32_t>(Address(this) - Address(owner));
    Link(owner);
}

PartBase::PartBase(const PartBase& other) : _remap(other._remap), _offset(other._offset) {
    // Copied with its component: it joins the copy. Copied anywhere else (a list of parts to
    // loop over, say) it is a plain value that no clone will touch.
    auto* owner = reinterpret_cast<Component*>(const_cast<char*>(Address(this)) - _offset);
    if (owner == tCopying) Link(owner);
}

void PartBase::Link(Component* owner) {
    _next = owner->_parts;
    owner->_parts = this;
}

void Component::RemapParts(const CloneMap& map) {
    for (PartBase* p = _parts; p; p = p->_next)
        if (p->_remap) p->_remap(*p, map);
}

}  // namespace flasko
