#pragma once
// Draw order of particle effects: effects above the UI get a sorting order, and effects inside a
// masked area (a tube) can be told to stay inside the mask.
#include "engine/BrioSingleton.h"

namespace flasko {

class Node;

class ParticleManager : public BrioSingleton<ParticleManager> {
public:
    // Start-up step of the boot; the effects need nothing loaded ahead.
    void Init() { _inited = true; }
    bool IsInited() const { return _inited; }

    // Every particle emitter under `object` (inactive ones included) draws at `sortingOrder`;
    // with `showInMask` they are also clipped by the masks above them.
    static void ChangeSortingOrder(Node& object, int sortingOrder, bool showInMask);

private:
    friend class BrioSingleton<ParticleManager>;
    ParticleManager() = default;
    bool _inited = false;
};

}  // namespace flasko
