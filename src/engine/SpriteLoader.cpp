/*
 * Keeps each distinct name once and hands back the set's own string, whose address survives later
 * inserts, until Recycle.
 */
#include "engine/SpriteLoader.h"

namespace flasko {

const std::string& SpriteLoader::Load(std::string_view name) {
    return *_names.emplace(name).first;
}

}  // namespace flasko
