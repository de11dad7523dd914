#pragma once
// Where the board's tube objects, holders and liquid bands come from and go back to: the game's
// pool registry, set up with the tube view's recycling (a returned tube drops its plug sprite, a
// returned holder its glass and mask sprites). Every take and return of a board object goes
// through here.
#include <string_view>

#include "engine/Node.h"
#include "view/ObjectPoolName.h"
#include "view/PoolManager.h"

namespace flasko {

class BoardPool {
public:
    static constexpr std::string_view TUBE_OBJ_POOL = ObjectPoolName::TUBE_OBJ_POOL;
    static constexpr std::string_view TUBE_HOLDER_POOL = ObjectPoolName::TUBE_HOLDER_POOL;
    static constexpr std::string_view TUBE_HOLDER_SHORT_POOL = ObjectPoolName::TUBE_HOLDER_SHORT_POOL;
    static constexpr std::string_view TUBE_HOLDER_LONG_POOL = ObjectPoolName::TUBE_HOLDER_LONG_POOL;
    static constexpr std::string_view WATER_ITEM_POOL = ObjectPoolName::WATER_ITEM_POOL;

    // The pool manager's start-up with the board's recycling; the boot calls it (a take does it
    // first when nobody has). Needs the board templates (RegisterBoardTemplates).
    static void Init();
    static PoolRecycleCallbacks RecycleCallbacks();

    // The holder pool for a tube length: short for 3, normal for 4, long for any other.
    static std::string_view HolderPoolFor(int length);

    // An object of that pool, under the pool's container until the caller parents it.
    // Throws std::invalid_argument for an unknown pool name.
    static Node* Take(std::string_view poolName, bool autoActive = true);
    // Back to its pool (recycled, deactivated); objects that were not taken here are ignored.
    static void Return(Node* node);
    // Every object handed out goes back (each level start).
    static void ReturnAll();

    // Objects handed out from a pool and not yet returned.
    static int InUse(std::string_view poolName);
};

}  // namespace flasko
