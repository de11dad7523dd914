#pragma once
// A component that arranges its node's children. It is rebuilt once per frame after the late
// update when something it depends on changed (child added, removed, resized, shown or hidden;
// its own size or settings), or at once with Rebuild().
#include "engine/Component.h"

namespace flasko {

class LayoutController : public Component {
public:
    ~LayoutController() override;
    void MarkLayoutDirty();
    bool IsLayoutDirty() const { return _queued; }
    void Rebuild();

protected:
    LayoutController() = default;
    virtual void RebuildLayout() = 0;
    void OnEnable() override { MarkLayoutDirty(); }

private:
    friend class SceneManager;
    Fresh<bool> _queued{false};
};

}  // namespace flasko
