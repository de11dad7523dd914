/*
 * Keeps two in-memory lists of extra-tube flags, one for normal and one for special levels, in
 * step with their database tables. Init fills both from the stored rows; each Save call then looks
 * up the level's row, writes if the flag has to change, and updates the list after the write. Both
 * kinds of level share the same templates and the single _extraTubeUsed flag, which must be set
 * before saving and is not reset here.
 */
#include "profile/ExtraTubeManager.h"

#include "profile/SqliteManager.h"

namespace flasko {

namespace {

// Entry n belongs to level n, also when some level has no row.
void Place(std::vector<bool>& list, int levelIndex, bool used) {
    // A negative index would turn into a huge size_t in the cast below.
    if (levelIndex < 0) return;
    const auto at = static_cast<size_t>(levelIndex);
    // Levels skipped by the growth read false: with 2 entries, placing level 5 gives 6 entries,
    // and 2 to 4 are false.
    if (at >= list.size()) list.resize(at + 1, false);
    list[at] = used;
}

template <class Row>
void Rebuild(std::vector<bool>& list, const std::vector<Row>& rows) {
    list.clear();
    for (const auto& row : rows)
        Place(list, row.Id, row.ExtraTubeUsed);
}

// One completion of a level: the first stores the flag, a clean win clears it for good.
template <class Row, class Find, class Insert, class Update>
void Record(std::vector<bool>& list, int levelIndex, bool used, Find find, Insert insert, Update update) {
    // No row: insert the flag as it is. Stored true and now false: update to false. The other
    // cases, such as stored false and now true, write nothing. The list follows only when the
    // write returns true, so it does not run ahead of the database.
    const std::optional<Row> row = find(levelIndex);
    if (!row) {
        if (insert(Row{levelIndex, used})) Place(list, levelIndex, used);
    } else if (row->ExtraTubeUsed && !used) {
        if (update(Row{levelIndex, false})) Place(list, levelIndex, false);
    }
}

}  // namespace

void ExtraTubeManager::Init() {
    auto& db = SqliteManager::Instance();
    Rebuild(_addTubeLevel, db.GetAllLevelDataInfo());
    Rebuild(_specialLevelExtraTubeHistory, db.GetAllSepcialLevelDataInfo());
}

void ExtraTubeManager::SaveNormalLevelHistory(int curLevelIndex) {
    auto& db = SqliteManager::Instance();
    Record<LevelDataInfo>(
        _addTubeLevel, curLevelIndex, _extraTubeUsed, [&](int id) { return db.GetLevelInfoDataById(id); },
        [&](const LevelDataInfo& r) { return db.InsertData(r); },
        [&](const LevelDataInfo& r) { return db.UpDateData(r); });
}

void ExtraTubeManager::SaveSpecialLevelHistory(int curLevelIndex) {
    auto& db = SqliteManager::Instance();
    Record<SpecialLevelDataInfo>(
        _specialLevelExtraTubeHistory, curLevelIndex, _extraTubeUsed,
        [&](int id) { return db.GetSpecialLevelDataInfoByIndex(id); },
        [&](const SpecialLevelDataInfo& r) { return db.InsertData(r); },
        [&](const SpecialLevelDataInfo& r) { return db.UpDateSpecialLevelData(r); });
}

void ExtraTubeManager::SaveExtraTubeHistory(LevelType levelType, int curLevelIndex) {
    // Any type other than Special is saved as a normal level.
    if (levelType == LevelType::Special) {
        SaveSpecialLevelHistory(curLevelIndex);
    } else {
        SaveNormalLevelHistory(curLevelIndex);
    }
}

bool ExtraTubeManager::GetSpecialExtraTubeHistory(int levelIndex) const {
    // A negative index also answers true, like one past the end.
    if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= _specialLevelExtraTubeHistory.size())
        return true;
    return _specialLevelExtraTubeHistory[static_cast<size_t>(levelIndex)];
}

}  // namespace flasko
