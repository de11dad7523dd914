#pragma once
// Where the board's tube objects, holders and liquid bands come from and go back to. A thin
// layer over the game's object pools: every take and return of a board object goes through here.
#include <string_view>

#include "engine/Node.h"

namespace flasko {

class BoardPool {
public:
    static constexpr std::string_view TUBE_OBJ_POOL = "TUBE_OBJ_POOL";
    static constexpr std::string_view TUBE_HOLDER_POOL = "TUBE_HOLDER_POOL";
    static constexpr std::string_view TUBE_HOLDER_SHORT_POOL = "TUBE_HOLDER_SHORT_POOL";
    static constexpr std::string_view TUBE_HOLDER_LONG_POOL = "TUBE_HOLDER_LONG_POOL";
    static constexpr std::string_view WATER_ITEM_POOL = "WATER_ITEM_POOL";

    // The holder pool for a tube length: short for 3, normal for 4, long for any other.
    static std::string_view HolderPoolFor(int length);

    // An object of that pool, still under the pool's root until the caller parents it.
    // Throws std::invalid_argument for an unknown pool name.
    static Node* Take(std::string_view poolName, bool autoActive = true);
    // Back to its pool (recycled, deactivated). Objects that did not come from a pool are ignored.
    static void Return(Node* node);
    // Every object handed out goes back (each level start).
    static void ReturnAll();

    // Objects handed out from a pool and not yet returned.
    static int InUse(std::string_view poolName);
};

}  // namespace flasko
