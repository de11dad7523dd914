#include "levels/SpecialLevels.h"

#include <stdexcept>

namespace flasko {

std::vector<SpecialLevel> SpecialLevels::Generate(int, const std::function<void(int)>&) const {
    throw std::runtime_error("special levels are not available yet");
}

}  // namespace flasko
