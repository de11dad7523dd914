/*
 * Each frame the app's update hook drives a state machine that plays a solver's plan as queued
 * taps and checks after each tap whether the controller reacted. `_phase` names what is awaited,
 * `_waitFrames` gives a tap or a pop-in time to take effect, and `_sinceProgress` grows until
 * something moves or the run fails. A move needs two taps: one lifts the source tube, one on the
 * target pours. A plan is a list of tube indices for the board as it was when read, so a tap
 * without effect or a new start event leads back to WaitBoard and a new plan.
 */
#include "control/AutoPlayer.h"

#include <algorithm>
#include <cstdio>

#include "ads/AdManager.h"
#include "control/GameManager.h"
#include "core/AutoSolveAI.h"
#include "engine/Canvas.h"
#include "engine/EventBus.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PanelManager.h"
#include "engine/TextFormat.h"
#include "profile/GameConfig.h"
#include "profile/PanelPopRewardCommon.h"
#include "profile/StatusManager.h"
#include "view/BtnCommon.h"
#include "view/PanelGame.h"
#include "view/PanelPopExtraTube.h"
#include "view/PanelPopGameComplete.h"
#include "view/PanelPopRate.h"
#include "view/RewardedVideoAds.h"
#include "view/TubeObj.h"

namespace flasko {

namespace {

// The topmost active node with that name (the tube views are named "Tube" + index).
Node* FindActive(Node& n, const std::string& name) {
    // An inactive node hides its whole subtree, so the search does not go below it.
    if (!n.ActiveInHierarchy()) return nullptr;
    Node* found = n.Name() == name ? &n : nullptr;
    for (size_t i = 0; i < n.ChildCount(); ++i) {
        // A later match replaces an earlier one, so the last match in depth-first order wins. With
        // two active nodes named Tube3, one under child 0 and one under child 2, the one under
        // child 2 is returned.
        if (Node* deeper = FindActive(*n.Child(i), name)) found = deeper;
    }
    return found;
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

AutoPlayer::AutoPlayer(int levels) : _levels(levels) {
    EventBus::Register(this, &AutoPlayer::OnStartGame);
    // The lambda holds this object's address, so the id is kept for the destructor to remove it.
    // The callback's argument is ignored: its arrival alone counts as the reward.
    _rewardListener = AdManager::RewardedGottenCallBack.Add([this](bool) { _rewardArrived = true; });
}

AutoPlayer::~AutoPlayer() {
    EventBus::UnRegister(this, &AutoPlayer::OnStartGame);
    AdManager::RewardedGottenCallBack.Remove(_rewardListener);
    // The app is used here through a plain pointer, so once attached it has to outlive the bot.
    if (_app && _hook) _app->RemoveHook(_hook);
}

void AutoPlayer::Attach(App& app) {
    _app = &app;
    _levelWallStart = std::chrono::steady_clock::now();
    _hook = app.AddHook(FramePhase::Update, [this](const FrameTime& t) { Tick(t); });
}

void AutoPlayer::OnStartGame(const GEvent_Start_Game& e) {
    // A new level (or a restart) rebuilds the board: plan again once it shows.
    if (_phase == Phase::Done) return;
    // A start that arrives while the bot waits for the next level proves the complete screen was
    // passed; a start in another phase is a first start or a restart and is not counted. The
    // target is tested here and not at the win, so the last level's complete screen is played
    // through too: with 3 levels the run ends when the fourth one starts.
    if (_phase == Phase::WaitNextLevel) {
        ++_completeScreens;
        if (_levelsPlayed >= _levels) {
            Finish(true);
            return;
        }
    }
    _phase = Phase::WaitBoard;
    // A restart of the same level keeps its clocks and its one try at the extra tube; a different
    // index resets them.
    if (e.LevelIndex != _levelIndex) {
        _levelIndex = e.LevelIndex;
        _extraTubeTried = false;
        _levelGameSeconds = 0;
        _levelWallStart = std::chrono::steady_clock::now();
    }
}

Board AutoPlayer::CurrentBoard() {
    // The controller logs the board as it builds it; the bot asks often, so not here.
    const bool logging = Log::IsEnabled();
    Log::SetEnabled(false);
    Board board = GameManager::Instance()->GetNowLevelList();
    Log::SetEnabled(logging);
    return board;
}

bool AutoPlayer::BoardPlayable() const {
    const PanelGame* screen = PanelManager::Instance().Find<PanelGame>();
    if (!screen || !screen->BoardReady()) return false;
    // Taps go through the hit test, so with a dialog above the board they would land on the
    // dialog.
    if (PanelManager::Instance().TopPanel() != screen) return false;
    if (!Input::Instance().PointerInputEnabled()) return false;
    const GameManager* game = GameManager::Instance();
    return game && game->operable() && !game->IsGameComplete();
}

bool AutoPlayer::TubesFree(int from, int to) const {
    const GameManager& game = *GameManager::Instance();
    // Both ends of the move must be out of the lock and pouring lists. Other tubes may still
    // animate, so moves on separate tubes can overlap.
    for (int i : {from, to}) {
        if (Contains(game.OperationLockList(), i) || Contains(game.PullingInTubeList(), i)) return false;
    }
    // With a tube already lifted, the tap on the source would count as the second half of a move.
    return game.NowSelectTube() == nullptr;
}

bool AutoPlayer::Tap(int tubeIndex) {
    Node* tube = FindActive(Canvas::Instance().Root(), "Tube" + std::to_string(tubeIndex));
    if (!tube) {
        Fail(Format("no tube view named Tube{0}", tubeIndex));
        return false;
    }
    // The tap is only queued. What it does shows some frames later, which is why callers set
    // `_waitFrames` before they look at the board again.
    Input::Instance().QueueTap(tube->WorldRectCenter());
    return true;
}

void AutoPlayer::Plan() {
    const Board board = CurrentBoard();
    const auto moves = AutoSolveAI::SolveList(board, 0, 500);
    _steps.clear();
    // No result and an empty list end up the same, with `_steps` empty.
    if (moves) {
        for (const auto& m : *moves)
            _steps.push_back(std::vector<int>(m.begin(), m.end()));
    }
    _stepIndex = 0;
    if (_steps.empty()) {
        // The extra tube is asked for once per level, and not when the board already has one;
        // after that an unsolvable board ends the run.
        if (!_extraTubeTried && StatusManager::AddTubeCount() == 0) {
            StartExtraTube();
            return;
        }
        Fail("the solver finds no moves on this board");
        return;
    }
    _phase = Phase::Choose;
}

void AutoPlayer::StartExtraTube() {
    _extraTubeTried = true;
    // Counted before the tap, so that WaitExtraTube can recognise the new tube by the list having
    // grown.
    _tubesBefore = GameManager::Instance()->GetTubeList().size();
    Node* button = FindActive(Canvas::Instance().Root(), "BtnAddTube");
    if (!button) return Fail("the board has no solution and no extra-tube button");
    Input::Instance().QueueTap(button->WorldRectCenter());
    _phase = Phase::ChooseExtraTube;
    _waitFrames = 30;  // the dialog pops in
}

void AutoPlayer::ChooseExtraTube() {
    const PanelPopExtraTube* dialog = PanelManager::Instance().Find<PanelPopExtraTube>();
    // The phase stays as it is, so Tick asks again next frame until the dialog is on top and fully
    // popped in.
    if (!dialog || dialog->IsClosing() || PanelManager::Instance().TopPanel() != dialog ||
        !dialog->IsPoppedIn())
        return;
    const bool video = RewardedVideoAds::Instance().RewardedVideoLoaded();
    Node* button = nullptr;
    if (video && dialog->BtnRV) {
        button = dialog->BtnRV->GetNode();
        _watchingVideo = true;
        // Cleared before the video is started; a reward left from an earlier ad would let this one
        // be closed too soon.
        _rewardArrived = false;
    } else if (StatusManager::Coin() >= GameConfig::ExtraTubePrice && dialog->BtnCoin) {
        button = dialog->BtnCoin->GetNode();
    } else {
        return;  // a video may still load; the stuck check ends the wait
    }
    Input::Instance().QueueTap(button->WorldRectCenter());
    _sinceProgress = 0;
    _phase = Phase::WaitExtraTube;
    _waitFrames = 2;
}

// Returning true keeps Tick away from its phase switch, so no board or dialog tap is queued while
// an ad covers the screen.
bool AutoPlayer::HandleFullScreenAd() {
    const Panel* ad = PanelManager::Instance().TopPanel(PanelLayer::Ad);
    if (!ad) return false;
    // Holding the stuck clock at zero means that a long video does not count as a stalled board.
    _sinceProgress = 0;
    if (_watchingVideo && !_rewardArrived) return true;  // watched to its end
    Node* close = FindActive(*ad->GetNode(), std::string(AdCloseButton));
    if (!close) return true;  // an interstitial's close button comes after a few seconds
    Input::Instance().QueueTap(close->WorldRectCenter());
    // With the video over, a later interstitial is closed as soon as its button is active, without
    // waiting for a reward.
    _watchingVideo = false;
    _waitFrames = 2;
    return true;
}

void AutoPlayer::Tick(const FrameTime& t) {
    if (_phase == Phase::Done) return;
    _levelGameSeconds += t.deltaTime;
    _sinceProgress += t.deltaTime;
    GameManager* game = GameManager::Instance();
    if (!game) return;

    // The win can show up in several phases, so it is looked for ahead of the switch. The
    // controller's flag stays set until the next level starts; leaving out the two phases after a
    // win keeps it from being counted again.
    if (game->IsGameComplete() && _phase != Phase::WaitComplete && _phase != Phase::WaitNextLevel) {
        LevelWon();
        if (_phase == Phase::Done) return;
    }
    if (_sinceProgress > StuckAfterSeconds) {
        Fail(Format("nothing moved for {0} s", StuckAfterSeconds));
        return;
    }
    // The wait is in frames, not seconds. The win and stuck checks come before it and so keep
    // working during a wait.
    if (_waitFrames > 0) {
        --_waitFrames;
        return;
    }
    if (HandleFullScreenAd()) return;

    switch (_phase) {
        case Phase::WaitBoard:
            if (BoardPlayable()) Plan();
            break;
        case Phase::Choose: {
            if (!BoardPlayable()) break;
            if (_stepIndex >= _steps.size()) {
                // Every planned move landed and the board is not won: look again.
                Plan();
                break;
            }
            const int from = _steps[_stepIndex][0];
            const int to = _steps[_stepIndex][1];
            if (!TubesFree(from, to)) break;
            // Read before the first tap; WaitPour compares against it to learn whether the pour
            // was accepted.
            _movesBefore = game->BallMoveCount();
            if (!Tap(from)) return;
            _phase = Phase::WaitLift;
            _waitFrames = 2;  // a tap is down in one frame and up in the next
            break;
        }
        case Phase::WaitLift: {
            const int from = _steps[_stepIndex][0];
            const TubeObj* selected = game->NowSelectTube();
            if (!selected || selected->PosIndex() != from) {
                // The lift did not take: the board is not what the plan expects.
                if (++_futileTaps > MaxFutileTaps) return Fail("taps on the board change nothing");
                if (selected) {
                    Tap(selected->PosIndex());  // drop it again before planning anew
                    _waitFrames = 2;
                }
                _phase = Phase::WaitBoard;
                break;
            }
            if (!Tap(_steps[_stepIndex][1])) return;
            _phase = Phase::WaitPour;
            _waitFrames = 2;
            break;
        }
        case Phase::WaitPour:
            // A higher count shows that the controller took the move. The pour may still be
            // animating, and TubesFree holds back the next move if it needs one of these tubes.
            if (game->BallMoveCount() > _movesBefore) {
                _futileTaps = 0;
                _sinceProgress = 0;
                ++_stepIndex;
                _phase = Phase::Choose;
            } else {
                // The counter is shared with WaitLift and goes back to zero only on a landed pour,
                // not on a new plan. With a limit of 12, the thirteenth futile try in a row ends
                // the run.
                if (++_futileTaps > MaxFutileTaps) return Fail("taps on the board change nothing");
                if (game->NowSelectTube()) {
                    // Drop the lifted tube before planning again.
                    Tap(game->NowSelectTube()->PosIndex());
                    _waitFrames = 2;
                }
                _phase = Phase::WaitBoard;
            }
            break;
        case Phase::WaitComplete:
            if (TapNext()) {
                _sinceProgress = 0;
                _phase = Phase::WaitNextLevel;
                _waitFrames = 2;
            }
            break;
        case Phase::WaitNextLevel: {
            // A tap that did not take: the screen is still waiting for it.
            const auto* screen = PanelManager::Instance().Find<PanelPopGameComplete>();
            // The phase goes back one step so that TapNext queues the tap again.
            if (screen && !screen->IsClosing() && !screen->NextClicked()) {
                _phase = Phase::WaitComplete;
            } else if (TapDialogClose()) {
                _sinceProgress = 0;
                _waitFrames = 30;  // its pop-out, or another try if the pop-in swallowed the tap
            }
            break;
        }
        case Phase::ChooseExtraTube:
            ChooseExtraTube();
            break;
        case Phase::WaitExtraTube:
            // The tube list must have grown and the board must be on top again, with dialog and ad
            // gone, before the solver gets a second look.
            if (game->GetTubeList().size() > _tubesBefore && BoardPlayable()) Plan();
            break;
        case Phase::Done:
            break;
    }
}

void AutoPlayer::LevelWon() {
    ++_levelsPlayed;
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            _levelWallStart);
    // The level index counts from 0 and is printed from 1. The move count is read now because the
    // next StartGame sets it back to zero.
    std::printf("level %d: %d moves, %.1f s game, %lld ms wall\n", _levelIndex + 1,
                GameManager::Instance()->BallMoveCount(), _levelGameSeconds,
                static_cast<long long>(wall.count()));
    std::fflush(stdout);
    _sinceProgress = 0;
    _phase = Phase::WaitComplete;
}

bool AutoPlayer::TapNext() {
    // The next button, once the coins have landed and the button row has popped in.
    const PanelPopGameComplete* screen = PanelManager::Instance().Find<PanelPopGameComplete>();
    if (!screen || screen->IsClosing() || PanelManager::Instance().TopPanel() != screen) return false;
    // The small next button stands in for the big one while the gift box is offered.
    Node* next = nullptr;
    for (const BtnCommon* button : {screen->BtnNext.Get(), screen->BtnNextSmall.Get()}) {
        if (button && button->GetNode()->ActiveInHierarchy()) next = button->GetNode();
    }
    // The row scales up as it pops in; the small tolerance allows for a final scale that is not
    // exactly 1.
    if (!next || screen->BtnHolder->LocalScale().x < 0.999f) return false;
    Input::Instance().QueueTap(next->WorldRectCenter());
    return true;
}

namespace {

template <class T>
bool TapCloseOf() {
    const T* dialog = PanelManager::Instance().Find<T>();
    // A dialog that is closing or covered gets no tap, so the caller can simply try again on a
    // later frame.
    if (!dialog || dialog->IsClosing() || PanelManager::Instance().TopPanel() != dialog) return false;
    Node* close = dialog->BtnClose ? dialog->BtnClose->GetNode() : nullptr;
    if (!close || !close->ActiveInHierarchy()) return false;
    Input::Instance().QueueTap(close->WorldRectCenter());
    return true;
}

}  // namespace

bool AutoPlayer::TapDialogClose() {
    // The second dialog is tried only if the first took no tap, so one call queues at most one.
    return TapCloseOf<PanelPopRewardCommon>() || TapCloseOf<PanelPopRate>();
}

void AutoPlayer::Fail(const std::string& why) {
    // The first error is kept; later ones are dropped once the run has ended.
    if (_phase == Phase::Done) return;
    _failed = true;
    _error = Format("level {0} is stuck: {1}", _levelIndex + 1, why);
    std::fprintf(stderr, "flasko: autoplay: %s\n", _error.c_str());
    Finish(false);
}

void AutoPlayer::Finish(bool ok) {
    // The phase is set before the callback runs, so Tick does nothing more from then on, and
    // `_finished` limits the callback to a single call.
    _phase = Phase::Done;
    if (_finished) return;
    _finished = true;
    if (ok) {
        std::printf("autoplay: %d levels, %d complete screens, %d coins\n", _levelsPlayed, _completeScreens,
                    StatusManager::Coin());
        std::fflush(stdout);
    }
    if (_onFinished) _onFinished(ok);
}

}  // namespace flasko
