#pragma once
// Clips the node's children (drawing and presses) to the node's rect, axis-aligned on screen.
#include "engine/Component.h"

namespace flasko {

class RectMask : public Clonable<RectMask> {
public:
    RectMask() { AddKind(KindMask); }
};

}  // namespace flasko
