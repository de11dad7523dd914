#pragma once
// What the game controller needs of the first-level tutorial hand that the game screen makes.
#include "engine/Node.h"

namespace flasko {

class TutorialHand {
public:
    virtual ~TutorialHand() = default;
    // 0: tap the second tube; 1: now pour into the first; 2: the general hint.
    virtual void SetState(int state) = 0;
    // The hand's node; the controller destroys it when the level is won.
    virtual Node* HandNode() = 0;
};

}  // namespace flasko
