/*
 * Fixed string keys, known at compile time, for creating and looking up pools; both sides must use
 * the same constant for the lookup to match.
 */
#pragma once
// The names of the board's pools.
#include <string_view>

namespace flasko {

struct ObjectPoolName {
    static constexpr std::string_view TUBE_OBJ_POOL = "TUBE_OBJ_POOL";
    static constexpr std::string_view TUBE_HOLDER_POOL = "TUBE_HOLDER_POOL";
    static constexpr std::string_view TUBE_HOLDER_SHORT_POOL = "TUBE_HOLDER_SHORT_POOL";
    static constexpr std::string_view TUBE_HOLDER_LONG_POOL = "TUBE_HOLDER_LONG_POOL";
    static constexpr std::string_view WATER_ITEM_POOL = "WATER_ITEM_POOL";
};

}  // namespace flasko
