#pragma once
// Per completed level, whether it was won with the help of an extra tube (the level select
// marks such levels), and whether the level in play has used one.
#include <vector>

#include "core/Records.h"
#include "engine/BrioSingleton.h"

namespace flasko {

class ExtraTubeManager : public BrioSingleton<ExtraTubeManager> {
public:
    // Rebuilds both lists from the level-info database (which must be open): entry n is the
    // row of level n; levels without a row read false.
    void Init();

    // Entry n: normal level n was last won with an extra tube.
    const std::vector<bool>& AddTubeLevel() const { return _addTubeLevel; }
    const std::vector<bool>& SpecialLevelExtraTubeHistory() const { return _specialLevelExtraTubeHistory; }
    // The account sync replaces the lists when it downloads a profile.
    void SetAddTubeLevel(std::vector<bool> list) { _addTubeLevel = std::move(list); }
    void SetSpecialLevelExtraTubeHistory(std::vector<bool> list) {
        _specialLevelExtraTubeHistory = std::move(list);
    }

    // The level in play has used an extra tube (memory only).
    bool ExtraTubeUsed() const { return _extraTubeUsed; }
    void SetExtraTubeUsed(bool used) { _extraTubeUsed = used; }

    // Records a win of that level with the current ExtraTubeUsed: a first win stores the flag;
    // a later win without the extra tube clears it; a later win with one never sets it again.
    void SaveNormalLevelHistory(int curLevelIndex);
    void SaveSpecialLevelHistory(int curLevelIndex);
    void SaveExtraTubeHistory(LevelType levelType, int curLevelIndex);

    // Entry levelIndex, or true for a level beyond the list.
    bool GetSpecialExtraTubeHistory(int levelIndex) const;
    const std::vector<bool>& GetSpecialAllExtraTubeHistory() const { return _specialLevelExtraTubeHistory; }

private:
    friend class BrioSingleton<ExtraTubeManager>;
    ExtraTubeManager() = default;

    std::vector<bool> _addTubeLevel;
    std::vector<bool> _specialLevelExtraTubeHistory;
    bool _extraTubeUsed = false;
};

}  // namespace flasko
