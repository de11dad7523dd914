// The game controller's selection and pours: taps, lifting and dropping, the four steps of a
// pour with its travel-and-tilt animation, the busy lists and the forced end of a pour, and the
// first level's tutorial aids.
#include <algorithm>

#include "analytics/AnalyticManager.h"
#include "control/GameEvents.h"
#include "control/GameManager.h"
#include "control/TutorialHand.h"
#include "core/PourRules.h"
#include "engine/Audio.h"
#include "engine/Canvas.h"
#include "engine/EventBus.h"
#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/ResourceLoader.h"
#include "engine/Tweens.h"
#include "profile/GameConfig.h"
#include "profile/SoundConfig.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"
#include "view/BoardTemplates.h"
#include "view/GameScreen.h"
#include "view/ImgTubeHolder.h"
#include "view/NodeTweens.h"
#include "view/SpriteNames.h"
#include "view/TubeEffects.h"
#include "view/TubeGeometry.h"
#include "view/TubeObj.h"
#include "view/WaterObj.h"

namespace flasko {

namespace {

// The busy lists can hold the same tube index more than once, one entry per pour, so a tube counts
// as busy while at least one entry is left.
bool HasIndex(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Takes out a single entry, not every match: with two pours running into tube 2 the list is {2,
// 2}, and the first to end leaves {2}, so the tube stays busy for the second. A value not in the
// list changes nothing.
void RemoveOne(std::vector<int>& list, int value) {
    const auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

// These ids are the only link between the code that starts a tween and the code that later
// completes or kills it. A prefix changed in one place makes the other calls miss their tween; the
// replay code builds the "PullOutAnim" id by hand.
std::string TweenKey(const char* prefix, int index) {
    return prefix + std::to_string(index);
}

// The holder back under its tube, at rest.
void PutHolderBack(TubeObj& tube) {
    // Undoes everything a pour changes on the holder: its parent (the pull layer), pivot (the
    // lip), tilt and position, plus the lift of the tube image inside it. Both the normal and the
    // forced end of a pour go through here.
    ImgTubeHolder* holder = tube.TubeHolder();
    if (!holder) return;
    Node* node = holder->GetNode();
    if (node->Parent() != tube.RTTubeHolder()) node->SetParent(tube.RTTubeHolder(), false);
    node->SetPivot({0.5f, 0.5f});
    node->SetLocalRotation(0);
    node->SetLocalScale({1, 1, 1});
    node->SetAnchoredPosition({0, 0});
    holder->RTTube()->SetAnchoredPosition({0, 0});
}

}  // namespace

// In fast mode a pour takes the same time whatever its size. With _pullTime at 1, three layers
// take 3 seconds normally and 1 in fast mode. WaterOut, WaterIn and PullAnim each call this with
// the same layer count, which keeps their durations equal.
float GameManager::PourTime(int layers) const {
    return StatusManager::FastMode() ? _pullTime : _pullTime * static_cast<float>(layers);
}

// True when the tube stands in the left half of the view. A tube exactly in the middle, or an
// index outside the board, gives false and so a tilt to the other side.
bool GameManager::IsLeftTilt(int tubeIndex) const {
    if (tubeIndex < 0 || static_cast<size_t>(tubeIndex) >= _tubeList.size()) return false;
    const Vec3 world = _tubeList[static_cast<size_t>(tubeIndex)]->GetNode()->WorldPosition();
    return Canvas::Instance().WorldToViewport(world).x < 0.5f;
}

void GameManager::TubeClick(TubeObj& tube) {
    const int i = tube.PosIndex();
    TubeObj* selected = _nowSelectTube;
    // Comes before the completeness test below, because the records change when a pour starts: a
    // tube still filling on screen may already count as complete, and the tap must still be able
    // to finish its animation. Such a tap selects nothing.
    if (HasIndex(_pullingInTubeList, i) && !selected && !_isViewingStep) {
        ForceEndPullAnim(i);
        return;
    }
    if (tube.IsComplete() || HasIndex(_operationLockList, i) || _isViewingStep) return;
    if (!StatusManager::TubeClicked()) {
        AnalyticManager::Instance().LogEvent(GAnalyticKey::game_ball_click);
        StatusManager::SetTubeClicked(true);
    }
    if (!selected) {
        // SelectTube refuses an empty tube, so the selection can still be null after it; the mark
        // refresh then only takes old marks away.
        SoundManager::PlaySound(SoundConfig::Eff_Ball_Click);
        SelectTube(tube);
        RefreshMoveabelMarkState();
        if (StatusManager::TutorialTotalState() == 0) SetFirstLevelTutorialState(1);
        return;
    }
    if (selected == &tube) {
        UnselectTube(true, false);
        RefreshMoveabelMarkState();
        return;
    }
    // CanMove goes first for its side effect: a tube that refuses the colour shakes even when the
    // pour would be stopped by the lock on the selected tube.
    if (CanMove(*selected, tube) && !HasIndex(_operationLockList, selected->PosIndex())) {
        // Amount, colour and top cell are read while both records are untouched, and
        // ChangeLevelData comes last because the three steps before it also read the old contents.
        // For contents {1, 2, 2} pouring 2 layers, the colour is 2 and the top index is 2; after
        // the change they would describe the layer left behind.
        const int n = PourRules::PourAmount(selected->GetTubeData(), tube.GetTubeData());
        const int colour = selected->TopType();
        const int topIndex = selected->GetTopIndex();
        WaterOut(*selected, n, false, {});
        WaterIn(tube, colour, n, false);
        PullAnim(*selected, tube, topIndex, n, {});
        ChangeLevelData(*selected, tube, n, false);
        return;
    }
    // No pour is possible, so the selection moves to the tapped tube. If that tube is still being
    // filled, the tap finishes its pour instead and nothing stays selected.
    UnselectTube(true, false);
    if (HasIndex(_pullingInTubeList, i)) {
        ForceEndPullAnim(i);
    } else {
        SelectTube(tube);
        RefreshMoveabelMarkState();
    }
}

// Does nothing while another tube is selected, so a change of selection has to go through
// UnselectTube first.
void GameManager::SelectTube(TubeObj& tube) {
    if (tube.IsEmptyTube() || _nowSelectTube) return;
    WaterObj* water = tube.GetWaterObj();
    water->ImgWaterFall()->GetNode()->SetActive(false);
    water->ImgWaterSurface()->GetNode()->SetActive(false);
    _nowSelectTube = &tube;
    const int i = tube.PosIndex();
    // A drop still running from an earlier unselect moves the same node and would fight the lift.
    Tweens::Kill(TweenKey("TubeUnselect", i));
    NodeTweens::AnchoredY(*tube.TubeHolder()->RTTube(), TubeObj::kSelectLift, TubeObj::kSelectTime)
        .SetId(TweenKey("TubeSelect", i));
    tube.OnTubeSelectEvent->Invoke();
}

// Three ways to let go: with anim the tube glides down and fires its unselect event at the end;
// with neither flag it snaps down; with pulling alone it is left raised, because the pour sequence
// itself brings it to rest. Without a selection the call has no effect.
void GameManager::UnselectTube(bool anim, bool pulling) {
    TubeObj* tube = _nowSelectTube;
    if (!tube) return;
    _nowSelectTube = nullptr;
    if (!tube->TubeHolder()) return;
    Node* rtTube = tube->TubeHolder()->RTTube();
    const int i = tube->PosIndex();
    if (anim) {
        Tweens::Kill(TweenKey("TubeSelect", i));
        // The tube's view can be destroyed before the drop ends, so the handle is tested before
        // the raw pointer is used.
        NodeHandle h = tube->GetNode()->Handle();
        NodeTweens::AnchoredPosition(*rtTube, {0, 0}, TubeObj::kSelectTime)
            .SetId(TweenKey("TubeUnselect", i))
            .OnComplete([h, tube] {
                if (h) tube->OnTubeUnselectEvent->Invoke();
            });
    } else if (!pulling) {
        Tweens::Kill(TweenKey("TubeSelect", i));
        rtTube->SetAnchoredPosition({0, 0});
    }
}

// Not a pure query: a refusal because of the receiving tube's colour type also shakes that tube.
// Code that only wants to know how a move looks should ask PourRules directly, as the tutorial
// marks do.
bool GameManager::CanMove(TubeObj& outTube, TubeObj& inTube) {
    const PourCheck check = PourRules::CheckMove(outTube.GetTubeData(), inTube.GetTubeData());
    if (check == PourCheck::InTypeRefused) inTube.ShakeTypeIn();
    return check == PourCheck::Legal;
}

// Locks the tube against taps until PullOut runs the callback given to it, which removes one lock
// entry and then calls callBack. An empty tube returns at once, without a lock and without calling
// callBack.
void GameManager::WaterOut(TubeObj& tube, int count, bool fromUndo, std::function<void()> callBack) {
    if (tube.IsEmptyTube()) return;
    const float outTime = fromUndo ? 0.0f : PourTime(count);
    const int i = tube.PosIndex();
    _operationLockList.push_back(i);
    // The end of the drain may come after the controller's node is gone; the handle stops the
    // callback from touching a dead object.
    NodeHandle self = GetNode()->Handle();
    tube.PullOut(tube.TopType(), tube.GetTopIndex(), count, outTime, _startMoveTubeTime, _endMoveTubeTime,
                 [this, self, i, callBack = std::move(callBack)] {
                     if (!self) return;
                     RemoveOne(_operationLockList, i);
                     if (callBack) callBack();
                 });
}

// Filling starts one cell above the present top, so this must run before ChangeLevelData: with top
// index 1 the new layers begin at cell 2, while after a pour of two they would begin at cell 4. An
// undo uses a time of zero.
void GameManager::WaterIn(TubeObj& tube, int waterType, int inCount, bool fromUndo) {
    const float inTime = fromUndo ? 0.0f : PourTime(inCount);
    const int i = tube.PosIndex();
    _pullingInTubeList.push_back(i);
    tube.PullIn(waterType, tube.GetTopIndex() + 1, inCount, inTime, _startMoveTubeTime);
    TubeObj* target = &tube;
    _pourTimers.Delay(inTime, [this, target, i] {
        RemoveOne(_pullingInTubeList, i);
        // A tap may already have ended this pour and shown the completion through
        // ForceEndPullAnim; the second test keeps it from being shown again.
        if (target->IsComplete() && !target->IsCompleteShown()) target->TubeComplete(false);
        EventBus::Send(GEvent_Game_Refresh_Btns{});
    });
}

// Builds the whole visible pour as one sequence: travel and first tilt, the pour itself, then the
// way home. It must be called before ChangeLevelData, since it reads the pouring tube's top colour
// from the record.
void GameManager::PullAnim(TubeObj& outTube, TubeObj& inTube, int startCell, int outCount,
                           std::function<void()> onFinish) {
    if (!_isFastModeUsed && StatusManager::FastMode()) _isFastModeUsed = true;
    // AutoSoveMove multiplies this by _pullTime to know how long to wait before its next move.
    _lastPullCount = static_cast<float>(outCount);
    FindGamePanel();

    // The side depends on where the receiving tube stands, not the pouring one. It decides the
    // sign of the angles, the lip used as pivot and the bottom corner the water is held to.
    const bool left = IsLeftTilt(inTube.PosIndex());
    const float side = left ? 1.0f : -1.0f;
    // The tilt follows the empty cells above the water. In a tube of length 4 with its top at
    // index 2 there is 1 empty cell; pouring 2 layers makes it 3, so the pour turns from the angle
    // for 1 to the angle for 3.
    const int emptyAbove = outTube.GetTubeData().Length - 1 - startCell;
    const float startAngle = side * outTube.WaterAngle().GetPullAngle(emptyAbove);
    const float endAngle = side * outTube.WaterAngle().GetPullAngle(emptyAbove + outCount);

    outTube.OnPullWaterStartEvent->Invoke();
    for (TubeObj* tube : _tubeList)
        tube->OnAnyMoveStartEvent->Invoke();

    TubeObj* out = &outTube;
    TubeObj* in = &inTube;
    WaterObj* outWater = outTube.GetWaterObj();
    WaterObj* inWater = inTube.GetWaterObj();
    outWater->SetTiltSide(left ? outWater->Pos_BottomLeft() : outWater->Pos_BottomRight());
    const Color top = ColorOf(outTube.TopType());
    outWater->ImgWaterSurface()->SetColor(top);
    inWater->ImgWaterSurface()->SetColor(top);

    const float pourTime = PourTime(outCount);
    Node* holder = outTube.TubeHolder()->GetNode();
    Node* rtTube = outTube.TubeHolder()->RTTube();
    const Vec2 size = holder->SizeDelta();
    const Vec2 pivot = left ? TubeGeometry::LeftPourPivot : TubeGeometry::RightPourPivot;
    const Vec3 target = inTube.ImgPullTubePos()->WorldPosition();
    GameScreen* screen = GamePanel();
    // Kept as a handle because the screen may go away before the sequence starts. With no layer
    // the holder simply stays under its present parent.
    NodeHandle pullLayer = screen ? screen->ImgTubePullLayout().Handle() : NodeHandle();
    NodeHandle self = GetNode()->Handle();
    // The pouring tube counts as pouring into this one from the moment the pour is set up.
    in->PullInIndexList().push_back(out->PosIndex());

    // The mask and the surface are turned with the tilting holder, so their world rotation is set
    // back to zero on each update to keep the water level horizontal.
    const auto keepLevel = [outWater] {
        outWater->ImgWaterMask()->SetWorldRotation(0);
        outWater->ImgWaterSurface()->GetNode()->SetWorldRotation(0);
    };

    // Named after the receiving tube, so that ForceEndPullAnim can reach pours by the tube that
    // was tapped; several pours into one tube share this id.
    Sequence seq = Tweens::NewSequence().SetId(TweenKey("pull anim", inTube.PosIndex()));
    // Move in: the lip corner on the pouring side travels over the receiving tube's mouth.
    seq.Append(NodeTweens::WorldPosition(*holder, target, _startMoveTubeTime)
                   .OnStart([outWater, holder, pullLayer] {
                       outWater->SetBottomWaterVisible(true);
                       // Over the board while it pours, so it draws above the other tubes.
                       if (Node* layer = pullLayer.Get()) holder->SetParent(layer, true);
                   })
                   .OnUpdate(keepLevel));
    // Tilt, pivot and the lowering of the lifted tube run together with the travel. Moving the
    // pivot to the lip makes the later tilt turn around the point that hangs over the other tube.
    seq.Join(NodeTweens::LocalRotation(*holder, startAngle, _startMoveTubeTime).OnUpdate(keepLevel));
    seq.Join(NodeTweens::Pivot(*holder, pivot, _startMoveTubeTime));
    seq.Join(NodeTweens::AnchoredPosition(*rtTube, {0, 0}, _startMoveTubeTime));
    // Pour.
    seq.AppendCallback([this, self, out] {
        if (!self) return;
        // With no source to be had the pour goes on silently. The source is attached to the tube
        // even when sound is off, so the end of the pour hands it back in either case.
        AudioSource* source = TakePourSource();
        if (!source) return;
        const size_t clip = static_cast<size_t>(GameConfig::Water_Sound);
        if (clip < _water_sounds.size()) source->SetClip(_water_sounds[clip]);
        out->SetPullSoundSource(source);
        if (StatusManager::SoundOn()) source->Play();
    });
    seq.Append(NodeTweens::LocalRotation(*holder, endAngle, pourTime)
                   .SetEase(Ease::Linear)
                   .OnStart([outWater, inWater] {
                       outWater->ImgWaterSurface()->GetNode()->SetActive(true);
                       inWater->ImgWaterSurface()->GetNode()->SetActive(true);
                   })
                   .OnUpdate(keepLevel));
    // The pivot's end point grows with the time, so the sideways drift keeps about the same speed
    // for short and long pours: a pour of 1 second ends at 0.6, one of 3 seconds at 0.8.
    const Vec2 surfacePivot{0.5f + 0.1f * pourTime, 0};
    seq.Join(NodeTweens::Pivot(*outWater->ImgWaterSurface()->GetNode(), surfacePivot, pourTime)
                 .SetEase(Ease::Linear));
    seq.Join(NodeTweens::Pivot(*inWater->ImgWaterSurface()->GetNode(), surfacePivot, pourTime)
                 .SetEase(Ease::Linear));
    // End of the pour.
    seq.AppendCallback([this, self, out, in] {
        if (!self) return;
        // This pour's own entry is still in the list, so a size of 1 means no other pour into the
        // tube is running. That is why the entry is removed in a separate, later callback.
        if (in->PullInIndexList().size() <= 1) {
            if (Node* bubble = in->TubeHolder()->EfxBubble()) {
                bubble->SetActive(false);
                // The pour is already in the record here, so the empty cells are those left after
                // it: 1 empty cell gives a length of 0.75. Switching the node off and on around
                // the change starts the effect afresh with the new shape.
                TubeEffects::SetBubbleShapeLength(*bubble,
                                                  static_cast<float>(4 - in->getEmptyCellCount()) * 0.25f);
                bubble->SetActive(true);
            }
        }
        if (AudioSource* source = out->PullSoundSource()) {
            ReturnPourSource(source);
            // Clearing the pointer keeps a forced end from handing the same source back a second
            // time.
            out->SetPullSoundSource(nullptr);
        }
    });
    seq.AppendCallback([out, in] { RemoveOne(in->PullInIndexList(), out->PosIndex()); });
    // Move back to its place under its tube. It stays in the pull layer until it is home, so
    // on the way it passes over its neighbours rather than behind them.
    seq.Append(NodeTweens::WorldPositionTowards(
        *holder, *outTube.RTTubeHolder(), {(pivot.x - 0.5f) * size.x, 0.445f * size.y}, _endMoveTubeTime));
    // While the tube turns upright, the water mask is pinned to the bottom corner chosen at the
    // start. The corner can be null, in which case only the level is kept.
    seq.Join(NodeTweens::LocalRotation(*holder, 0, _endMoveTubeTime).OnUpdate([outWater, keepLevel] {
        if (Node* corner = outWater->TiltSide)
            outWater->ImgWaterMask()->SetWorldPosition(corner->WorldPosition());
        keepLevel();
    }));
    seq.OnUpdate([inWater, outWater] {
        inWater->UpdateWater();
        outWater->UpdateWater();
    });
    // The holder goes home and the tilt corner is cleared before the water is updated, so the last
    // update sees the tube at rest. Progress is saved here only if the receiving tube is complete,
    // and onFinish runs last, after all tubes have heard the end.
    seq.OnComplete([this, self, out, in, outWater, onFinish = std::move(onFinish)] {
        if (!self) return;
        outWater->SetBottomWaterVisible(false);
        outWater->SetTiltSide(nullptr);
        PutHolderBack(*out);
        outWater->UpdateWater();
        out->OnPullWaterEndEvent->Invoke();
        if (in->IsComplete()) SaveGameProcData();
        for (TubeObj* tube : _tubeList)
            tube->OnAnyMoveEndEvent->Invoke();
        if (onFinish) onFinish();
    });
}

// Applies the pour to the records at once, while the animation is still running, so the next tap
// is judged by the final contents. The undo state is saved first because it must hold both tubes
// as they were before the pour.
void GameManager::ChangeLevelData(TubeObj& fromTube, TubeObj& toTube, int outcount, bool /*fromUndo*/) {
    SaveUndoState(fromTube.GetTubeData(), toTube.GetTubeData());
    PourRules::ApplyPour(fromTube.GetTubeData(), toTube.GetTubeData(), outcount);
    // Lets go of the selection without moving the tube, which the pour sequence now controls. In a
    // replay nothing is selected and this does nothing.
    UnselectTube(false, true);
    RefreshMoveabelMarkState();
    if (toTube.IsComplete()) CheckForGameComplete(false, 2.5f);
}

// Brings the pours into a tube to their end state at once: first the tweens, then each pouring
// tube, then the receiving one. The records need no change, as they were updated when each pour
// began.
void GameManager::ForceEndPullAnim(int tubeIndex) {
    if (tubeIndex < 0 || static_cast<size_t>(tubeIndex) >= _tubeList.size()) return;
    TubeObj& tube = *_tubeList[static_cast<size_t>(tubeIndex)];
    Tweens::Complete(TweenKey("pull anim", tubeIndex), false);
    Tweens::Complete(TweenKey("PullInAnim", tubeIndex), false);
    Tweens::Kill(TweenKey("PullInAnimTempId", tubeIndex), true);
    // A copy, because end steps run by the calls in the loop may take entries out of the tube's
    // own list.
    const std::vector<int> pouring = tube.PullInIndexList();
    for (int j : pouring) {
        Tweens::Complete(TweenKey("PullOutAnim", j), true);
        if (j < 0 || static_cast<size_t>(j) >= _tubeList.size()) continue;
        TubeObj& source = *_tubeList[static_cast<size_t>(j)];
        // The sequence may already have handed the sound back; the null test makes the step
        // harmless to repeat.
        if (AudioSource* sound = source.PullSoundSource()) {
            ReturnPourSource(sound);
            source.SetPullSoundSource(nullptr);
        }
        PutHolderBack(source);
        source.GetWaterObj()->SetTiltSide(nullptr);
        source.GetWaterObj()->SetBottomWaterVisible(false);
        source.GetWaterObj()->UpdateWater();
        source.OnPullWaterEndEvent->Invoke();
    }
    tube.PullInIndexList().clear();
    tube.GetWaterObj()->UpdateWater();
    tube.OnPullWaterEndEvent->Invoke();
    RemoveOne(_pullingInTubeList, tubeIndex);
    // Shows the completion now instead of waiting for the fill timer set by WaterIn, and saves the
    // progress.
    if (tube.IsComplete() && !tube.IsCompleteShown()) {
        SoundManager::Vibrate(GameConfig::SmallVibrate);
        SoundManager::PlaySound(SoundConfig::Eff_Tube_Complete);
        tube.RestartCompleteEffect();
        tube.TubeComplete(true);
        SaveGameProcData();
    }
}

// --- tutorial aids ---

void GameManager::SetTutorialObj(TutorialHand* tutorial) {
    _tutorialObj = tutorial;
    Node* node = tutorial ? tutorial->HandNode() : nullptr;
    // The raw pointer cannot tell whether the hand still exists, so its node's handle is kept
    // beside it and TutorialObj answers null once that node is gone.
    _tutorialNode = node ? node->Handle() : NodeHandle();
}

TutorialHand* GameManager::TutorialObj() const {
    return _tutorialNode ? _tutorialObj : nullptr;
}

// Any state other than 0 is handled as 1. Without a living hand nothing changes, which lets
// TubeClick call this without checking for one.
void GameManager::SetFirstLevelTutorialState(int state) {
    TutorialHand* tutorial = TutorialObj();
    if (!tutorial) return;
    if (state == 0) {
        tutorial->SetState(0);
        if (!_tubeList.empty()) _tubeList[0]->ChangeOprateable(false);
        return;
    }
    tutorial->SetState(1);
    if (!_tubeList.empty()) _tubeList[0]->ChangeOprateable(true);
    if (_tubeList.size() > 1) _tubeList[1]->ChangeOprateable(false);
}

Node* GameManager::TakeMoveableMark() {
    // The pool is made on first use, and made again if its node was destroyed; handles from the
    // old pool are then dropped. Its node is inactive, so marks waiting in it stay hidden.
    if (!_moveableMarkPool) {
        Node* pool = GetNode()->AddChild("MoveableMarkPool");
        pool->SetActive(false);
        _moveableMarkPool = pool->Handle();
        _freeMoveableMarks.clear();
    }
    while (!_freeMoveableMarks.empty()) {
        NodeHandle h = _freeMoveableMarks.back();
        _freeMoveableMarks.pop_back();
        // A handle whose mark was destroyed in the meantime gives null and is skipped; when none
        // is left a new mark is created.
        if (Node* mark = h.Get()) return mark;
    }
    return ResourceLoader::Instance().Instantiate("tubemoveablemark", *_moveableMarkPool.Get(), false);
}

void GameManager::ReturnMoveableMark(Node* mark) {
    if (!mark || !_moveableMarkPool) return;
    mark->SetActive(false);
    if (mark->Parent() != _moveableMarkPool.Get()) mark->SetParent(_moveableMarkPool.Get(), false);
    _freeMoveableMarks.push_back(mark->Handle());
}

void GameManager::OnRecycleMoveableMark() {
    for (Node* mark : _moveableMarkList)
        ReturnMoveableMark(mark);
    _moveableMarkList.clear();
}

void GameManager::RefreshMoveabelMarkState() {
    // Marks belong to level 1 while the tutorial is unfinished. On each call they are all taken
    // back and laid out again for the present selection, so with no selection the board ends up
    // without marks.
    if (StatusManager::TutorialFinshed() || StatusManager::NowLevelIndex() != 1) return;
    OnRecycleMoveableMark();
    TubeObj* selected = _nowSelectTube;
    if (!selected || _tubeList.empty()) return;
    Node* row = _tubeList[0]->GetNode()->Parent();
    // Two levels up from the tube, so that marks for tubes in different rows share one parent; if
    // the row has no parent, the row itself is used.
    Node* parent = row && row->Parent() ? row->Parent() : row;
    if (!parent) return;
    for (TubeObj* tube : _tubeList) {
        if (tube == selected) continue;
        Node* mark = TakeMoveableMark();
        mark->SetParent(parent, false);
        mark->SetLocalScale({1, 1, 1});
        mark->SetWorldPosition(tube->ImgPullTubePos()->WorldPosition());
        // The world position supplies only the horizontal place; the height is then fixed, which
        // puts all marks on one line.
        mark->SetAnchoredPosition({mark->AnchoredPosition().x, 360});
        mark->SetActive(true);
        _moveableMarkList.push_back(mark);
        if (auto* image = mark->GetComponent<Image>()) {
            // Asks the rules directly, as CanMove could shake each tube that refuses the colour.
            const bool pourable = PourRules::LooksPourable(selected->GetTubeData(), tube->GetTubeData());
            image->SetSprite(std::string(pourable ? SpriteNames::MarkYes : SpriteNames::MarkNo));
        }
    }
}

}  // namespace flasko
