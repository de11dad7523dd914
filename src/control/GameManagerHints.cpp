// The game controller's hints: its part of the extra tube, and the solution replays (the short
// one, the whole one, and the developer's auto-solve of the board as it stands).
#include <algorithm>

#include "control/GameEvents.h"
#include "control/GameManager.h"
#include "core/AutoSolveAI.h"
#include "engine/BrioLog.h"
#include "engine/EventBus.h"
#include "engine/Tweens.h"
#include "profile/ExtraTubeManager.h"
#include "view/TubeObj.h"
#include "view/WaterObj.h"

namespace flasko {

namespace {

constexpr std::string_view kLevelErrorLine =
    "=========================Level Error!==========================";

}  // namespace

void GameManager::AddExtraTube() {
    Tweens::Kill(WaterObj::kReversalId);
    _isGameStarted = true;
    ExtraTubeManager::Instance().SetExtraTubeUsed(true);
}

void GameManager::StartViewStep(const GEvent_Game_View_Step& gEvent) {
    _isAllStep = gEvent.viewAll;
    RestartGame();  // the solution is always shown from the level's starting board
    _isStopViewStep = false;
    _viewStepEndSent = false;

    SolveMoves steps = AutoSolveAI::SolveList(GetNowLevelList(), 0, kSolveTryCount).value_or(SolveMoves{});
    if (steps.empty()) {
        BrioLog::Log(*this, TAG, kLevelErrorLine);
        // The screen and the tubes enter the solution mode on this same message, after the
        // controller: they hear it ended once they are in it, and the player keeps the board
        // (just restarted) with taps on again.
        const bool all = _isAllStep;
        _replayTimers.Delay(0, [this, all] { SendViewStepComplete(all); });
        return;
    }
    BrioLog::Log(*this, TAG, "Total Step: " + std::to_string(steps.size()));
    _isViewingStep = true;

    if (_isAllStep) {
        _replayTimers.Delay(kViewStepStartDelay, [this, steps = std::move(steps)]() mutable {
            AutoSoveMove(std::move(steps), true, {});
        });
        return;
    }
    if (static_cast<int>(steps.size()) > kShortSolutionSteps) steps.resize(kShortSolutionSteps);
    _replayTimers.Delay(kViewStepStartDelay, [this, steps = std::move(steps)]() mutable {
        AutoSoveMove(std::move(steps), false, [this] {
            SendViewStepComplete(false);
            _isViewingStep = false;
        });
    });
}

void GameManager::StopViewingStep() {
    // Nothing to stop, or already over (the board was solved, or a stop came before).
    if (!_isViewingStep || _viewStepEndSent) return;
    SendViewStepComplete(true);
    _isStopViewStep = true;
    _replayTimers.Delay(1.5f, [this] { _isViewingStep = false; });
}

void GameManager::SendViewStepComplete(bool viewAll) {
    if (_viewStepEndSent) return;
    _viewStepEndSent = true;
    GEvent_Game_View_Step_Complete done;
    done.viewAll = viewAll;
    EventBus::Send(done);
}

void GameManager::AutoSoveMove(SolveMoves stepList, bool is_all, std::function<void()> callBack) {
    _replay.Stop();
    auto finish = [this, callBack] {
        _isCheatAutoSolving = false;
        if (callBack) callBack();
        return Wait::Break();
    };
    size_t i = 0;
    bool checkDue = false;
    _replay = _replayTimers.Start(
        Routine().Repeat([this, steps = std::move(stepList), is_all, finish, i, checkDue]() mutable -> Wait {
            if (checkDue) {
                checkDue = false;
                CheckForGameComplete(is_all, 1.5f);
            }
            if (i >= steps.size() || (_isStopViewStep && !_isCheatAutoSolving)) return finish();

            const int from = steps[i][0];
            const int to = steps[i][1];
            ++i;
            const int count = static_cast<int>(_tubeList.size());
            if (from < 0 || from >= count || to < 0 || to >= count || from == to) {
                BrioLog::Log(*this, TAG, kLevelErrorLine);
                return finish();
            }
            TubeObj& out = *_tubeList[static_cast<size_t>(from)];
            TubeObj& in = *_tubeList[static_cast<size_t>(to)];
            // A drain still running is brought to its end; its own end step still runs and frees
            // the tube's operation lock.
            Tweens::Complete("PullOutAnim" + std::to_string(from), false);
            const int n = std::min(out.GetTopCellSameCount(), in.getEmptyCellCount());
            if (n <= 0) {  // the board is no longer the one that was solved
                BrioLog::Log(*this, TAG, kLevelErrorLine);
                return finish();
            }
            const int colour = out.TopType();
            const int topIndex = out.GetTopIndex();
            WaterOut(out, n, false, {});
            WaterIn(in, colour, n, false);
            PullAnim(out, in, topIndex, n, {});
            ChangeLevelData(out, in, n, false);
            checkDue = true;
            // Fast mode shortens the pour, not this wait: the player follows each move.
            return Wait::Seconds(_pullTime * _lastPullCount + kViewStepSettle);
        }));
}

void GameManager::CheatAutoSolve() {
    _isCheatAutoSolving = true;
    const SolveMoves steps =
        AutoSolveAI::SolveList(GetNowLevelList(), 0, kSolveTryCount).value_or(SolveMoves{});
    if (steps.empty()) {
        BrioLog::Log(*this, TAG, kLevelErrorLine);
        _isCheatAutoSolving = false;  // nothing runs: the game saves again
        return;
    }
    BrioLog::Log(*this, TAG, "Total Step: " + std::to_string(steps.size()));
    AutoSoveMove(steps, false, {});
}

void GameManager::StopReplay() {
    _replayTimers.StopAll();
    _replay = {};
    _isCheatAutoSolving = false;
}

}  // namespace flasko
