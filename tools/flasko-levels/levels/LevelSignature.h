#pragma once
// When two boards count as alike: the same up to the order of the tubes and a renaming of the
// colours. The signature never differs between alike boards; boards that share one are treated as
// alike even in the rare case that they are not, which only ever rejects a board too many.
#include <string>

#include "core/Records.h"

namespace flasko {

std::string LevelSignature(const Board& board);
// A special level as it plays: everything but its number and identifier. Special tubes are not
// interchangeable, so two special levels are alike only when these match.
std::string SpecialLevelShape(const ExtraLevelData& level);

}  // namespace flasko
