// The controller's undo and saving: the undo history, the level in progress saved after every
// pour and restored at the next launch. The level lifecycle is in GameManager.cpp.
#include "control/GameManager.h"

#include "control/GameEvents.h"
#include "core/PourRules.h"
#include "engine/BrioLog.h"
#include "engine/EventBus.h"
#include "engine/Tweens.h"
#include "profile/StatusManager.h"
#include "view/TubeObj.h"
#include "view/WaterObj.h"

namespace flasko {

// --- resuming ---

bool GameManager::IsRestoreData(int levelIndex, const std::optional<GameProcData>& data) const {
    // The empty optional is tested first, so the fields are read only when there is data. Only
    // level type 0 can be resumed.
    return data && data->LevelIndex == levelIndex && data->LevelType == 0 && data->GameLevelData != nullptr;
}

// Resuming needs both the first open and data for this very level; the restart flag has no say in
// it.
bool GameManager::CheckRestoreGame(int levelIndex, bool isFirstOpen, bool /*isRestart*/,
                                   const std::optional<GameProcData>& procData) const {
    return isFirstOpen && IsRestoreData(levelIndex, procData);
}

// --- undo ---

TubeObj* GameManager::TubeAt(int index) const {
    // The negative test comes before the cast, because -1 as size_t would become a huge number.
    // Callers get null for a position outside the board and have to test for it.
    if (index < 0 || static_cast<size_t>(index) >= _tubeList.size()) return nullptr;
    return _tubeList[static_cast<size_t>(index)];
}

// Keeps the history bounded by dropping the oldest entry before adding the new one: with a limit
// of 5 and 5 entries stored, the first goes and the size stays 5. The move count still rises, so
// it can exceed the history's length.
void GameManager::SaveUndoState(const TubeData& fromTube, const TubeData& toTube) {
    UndoState entry(fromTube, toTube);
    if (static_cast<int>(_undoList.size()) >= _maxUndoListCount) _undoList.erase(_undoList.begin());
    _undoList.push_back(std::move(entry));
    ++_ballMoveCount;
    BrioLog::Log(*this, "本局移动步数：", std::to_string(_ballMoveCount));
}

void GameManager::Undo() {
    // With no history, or while any operation lock is held, the call changes nothing, not even the
    // move count.
    if (_undoList.empty() || !_operationLockList.empty()) return;
    _isGameStarted = true;
    // A tube still turning over finishes its turn first: its bands must be in their new order
    // before the undo turns it back (a killed turn left them upside down).
    Tweens::Complete(WaterObj::kReversalId, true);
    --_ballMoveCount;
    BrioLog::Log(*this, "本局移动步数：", std::to_string(_ballMoveCount));
    UnselectTube(false, false);
    // Copied rather than referenced, because pop_back destroys the element while the steps below
    // still need it.
    const UndoState entry = _undoList.back();
    _undoList.pop_back();
    for (int index : entry.reversedTubeIndexList) {
        if (TubeObj* tube = TubeAt(index)) tube->ManualReversal();
    }
    // Zero means there is no lock to close again. Otherwise the first tube whose KeyType matches
    // takes its key back, and the event announces that type as locked.
    if (entry.unlockIndex != 0) {
        for (TubeObj* tube : _tubeList) {
            if (tube->GetTubeData().KeyType == entry.unlockIndex) {
                tube->RegetKey();
                break;
            }
        }
        GEvent_Game_Change_Lock_State relock;
        relock.KeyAndLockType = entry.unlockIndex;
        relock.LockState = true;
        EventBus::Send(relock);
    }
    TubeObj* from = TubeAt(entry.fromTubeIndex);
    TubeObj* to = TubeAt(entry.toTubeIndex);
    if (from) from->ResetTubeByList(entry.fromContain, true);
    if (to) {
        to->ResetTubeByList(entry.toContain, true);
        to->Uncomplete();
    }
}

// --- saving ---

void GameManager::SaveGameProcData() {
    // Nothing is written while steps are being viewed, the level is complete, the solver is
    // playing, a pour is still listed or no level is loaded. StatusManager is not called in these
    // cases.
    if (_isViewingStep || _isGameComplete || _isCheatAutoSolving || !_pullingInTubeList.empty() ||
        _baseLevelList.empty() || !gameLevelData)
        return;
    GameProcData data;
    data.LevelIndex = StatusManager::NowLevelIndex();
    data.LevelType = static_cast<int>(LevelType());
    data.BaseLevelList = _baseLevelList;
    data.History = _undoList;
    data.GameLevelData = gameLevelData;
    data.AddTubeCount = StatusManager::AddTubeCount();
    data.ViewAllSteps = StatusManager::Viewallstep();
    data.ViewTenSteps = StatusManager::View8step();
    data.UndoCount = StatusManager::UndoCount();
    const bool mystery = gameLevelData->MysteryLevel;
    for (size_t i = 0; i < _tubeList.size(); ++i) {
        const TubeObj* tube = _tubeList[i];
        const TubeData& t = tube->GetTubeData();
        // A tube is listed when it has a key type but GetKeyState is false.
        // RestoreCheckTubeComplete hides the key of each listed position again, and the lock list
        // below works the same way.
        if (t.KeyType > 0 && !tube->GetKeyState()) data.KeyLists.push_back(static_cast<int>(i));
        if (t.LockType > 0 && !tube->GetLockState()) data.LockLists.push_back(static_cast<int>(i));
        // Pushed for every tube, zero counts included, so that entry i belongs to tube i when the
        // level is restored.
        if (mystery) data.MysteryBalls.push_back(tube->mysiteryBalllCount());
    }
    BrioLog::Log(*this, TAG, "SaveGameProcData");
    StatusManager::SaveGameProcData(data);
}

// Puts back the key, lock and mystery states of a stored level. It works through _tubeList, so the
// tubes must already exist when it runs.
void GameManager::RestoreCheckTubeComplete() {
    if (!_gameDataIsFromStore || !_procData) return;
    if (gameLevelData && gameLevelData->MysteryLevel) {
        for (size_t i = 0; i < _tubeList.size() && i < _procData->MysteryBalls.size(); ++i) {
            // The stored count is worked out again against the tube's present contents, and the
            // one result goes to both the mask and the counter so that they agree.
            const int hidden =
                PourRules::MysteryHiddenAfterUndo(_procData->MysteryBalls[i], _tubeList[i]->GetTubeData());
            _tubeList[i]->SetBallMask(hidden);
            _tubeList[i]->SetMysiteryBalllCount(hidden);
        }
    }
    for (int index : _procData->KeyLists) {
        if (TubeObj* tube = TubeAt(index)) tube->RestoreHideKeyState();
    }
    for (int index : _procData->LockLists) {
        if (TubeObj* tube = TubeAt(index)) tube->RestoreHideLockState();
    }
}

}  // namespace flasko
