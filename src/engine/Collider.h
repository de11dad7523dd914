#pragma once
// An invisible tap area covering the node's rect (tubes use it instead of an image).
// Press listeners run when a press lands on it; click listeners when it is also released on it.
#include <functional>
#include <vector>

#include "engine/Component.h"

namespace flasko {

class Collider : public Clonable<Collider> {
public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    Collider() { AddKind(KindRaycast); }

    ListenerId AddPressListener(Listener listener);
    ListenerId AddClickListener(Listener listener);
    void RemoveListener(ListenerId id);
    void ClearListeners();

    bool IsRaycastTarget() const override { return Enabled(); }
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

private:
    struct Entry {
        ListenerId id;
        bool click;
        Listener fn;
    };
    Fresh<std::vector<Entry>> _listeners;  // they belong to the original
    Fresh<ListenerId> _nextId{1};
};

}  // namespace flasko
