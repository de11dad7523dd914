#pragma once
// How many special levels are packaged, and how many of them the player has unlocked.
#include <map>

#include "engine/BrioSingleton.h"

namespace flasko {

class SpecialLevelManager : public BrioSingleton<SpecialLevelManager> {
public:
    // Reads "ExLevel/SpecialCount" into TotalLevelCount and the configuration's
    // TotalSpecialCount, then computes the unlock count. Throws PackagedDataError when the
    // count is missing or malformed.
    void Init();
    int TotalLevelCount() const { return _totalLevelCount; }
    int unlcokCount() const { return _unlcokCount; }

    // The smaller of the highest special level reached (-1 for none) and TotalLevelCount.
    int CalUnlockCount() const;
    // The unlock table's entry for the level after the highest one reached, or -1 when it has
    // none (nothing fills the table in this game).
    float CalculateProcessByData() const;
    const std::map<int, int>& UnlockTable() const { return _unlockTable; }

private:
    friend class BrioSingleton<SpecialLevelManager>;
    SpecialLevelManager() = default;

    std::map<int, int> _unlockTable;  // normal level number -> special level count
    int _totalLevelCount = 0;
    int _unlcokCount = 0;
};

}  // namespace flasko
