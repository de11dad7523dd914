#pragma once
// Puts a tube on the board the way the game screen does: a tube object from "TUBE_OBJ_POOL"
// under its row, named "Tube"+Index, known to the controller, set up for its record and shown.
#include "core/Records.h"
#include "engine/Node.h"

namespace flasko {

class TubeObj;

class BoardBuilder {
public:
    static TubeObj* CreateTube(const TubeDataPtr& data, Node& row);
};

}  // namespace flasko
