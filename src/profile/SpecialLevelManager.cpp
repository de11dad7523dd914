/*
 * Caches the packaged special-level count and the player's unlock count at Init; later progress
 * shows only in CalUnlockCount, which reads the saved index at each call.
 */
#include "profile/SpecialLevelManager.h"

#include <algorithm>

#include "core/LevelFiles.h"
#include "profile/GameConfig.h"
#include "profile/StatusManager.h"

namespace flasko {

void SpecialLevelManager::Init() {
    _unlockTable.clear();
    const int count = LevelFiles::ReadCount(LevelFiles::ExLevelFolder, GameConfig::SpecialLevelCountFile);
    GameConfig::SetTotalSpecialCount(count);
    _totalLevelCount = count;
    _unlcokCount = CalUnlockCount();
}

int SpecialLevelManager::CalUnlockCount() const {
    // With 10 packaged levels, a saved index of 12 gives 10 and -1 stays -1.
    return std::min(StatusManager::HighestSpecialLevelIndex(), _totalLevelCount);
}

float SpecialLevelManager::CalculateProcessByData() const {
    const auto it = _unlockTable.find(StatusManager::HighestLevelIndex() + 1);
    return it == _unlockTable.end() ? -1.0f : static_cast<float>(it->second);
}

}  // namespace flasko
