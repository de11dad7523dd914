// One tube on the board, as every tube plays: set-up from its record, taps, completion, pours and
// small animations. The special mechanics are in TubeObjSpecial.cpp.
#include "view/TubeObj.h"

#include <algorithm>

#include "analytics/AnalyticManager.h"
#include "control/GameManager.h"
#include "core/PourRules.h"
#include "engine/BrioLog.h"
#include "engine/Collider.h"
#include "engine/EventBus.h"
#include "engine/ParticleEmitter.h"
#include "engine/Tweens.h"
#include "profile/GameConfig.h"
#include "profile/SoundConfig.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"
#include "profile/ThemeManager.h"
#include "view/BoardPool.h"
#include "view/BoardTemplates.h"
#include "view/GameScreen.h"
#include "view/ImgTubeHolder.h"
#include "view/NodeTweens.h"
#include "view/TubeEffects.h"
#include "view/WaterItem.h"
#include "view/WaterObj.h"

namespace flasko {

namespace {

// Lets WaterItems() return a reference even before a liquid view exists; the static vector
// outlives every caller.
const std::vector<WaterItem*>& NoItems() {
    static const std::vector<WaterItem*> none;
    return none;
}

// Hiding first matters because the emitter plays on enable, and showing a node that is already
// active would not start it again.
void Restart(Node* effect) {
    if (!effect) return;
    effect->SetActive(false);
    effect->SetActive(true);
}

}  // namespace

TubeObj::~TubeObj() = default;

// Looks the parts up once and keeps the pointers. Many methods call it first, so they also work
// before Awake has run. Apart from the reversal text, the named parts are used unchecked, so the
// template must contain them.
void TubeObj::Bind() {
    if (_bound) return;
    _bound = true;
    Node* node = GetNode();
    _rtTubeHolder = node->FindChild("RTTubeHolder");
    _rtTopHolder = node->FindChild("RTTopHolder");
    _imgCover = node->FindChild("ImgCover")->GetComponent<Image>();
    _coverRestY = _imgCover->GetNode()->AnchoredPosition().y;
    // Read only on the first bind, while the plug is still at its template place. RefreshTubeTheme
    // may move it among its siblings later and needs this index to put it back.
    _coverSiblingIndex = _imgCover->GetNode()->SiblingIndex();
    _efxComplete = node->FindChild("EfxComplete");
    _imgPullTubePos = node->FindChild("ImgPullTubePos");
    _imgLockBg = _rtTopHolder->FindChild("ImgLockBg");
    _imgLock = _imgLockBg->FindChild("ImgLock")->GetComponent<Image>();
    _imgKeyBg = _rtTopHolder->FindChild("ImgKeyBg");
    _imgKey = _imgKeyBg->FindChild("ImgKey")->GetComponent<Image>();
    _imgInTypeBg = _rtTopHolder->FindChild("ImgInTypeBg");
    _imgInType = _imgInTypeBg->FindChild("ImgInType")->GetComponent<Image>();
    _imgReversal = _rtTopHolder->FindChild("ImgReversal");
    _reversalText = _imgReversal->Child(0) ? _imgReversal->Child(0)->GetComponent<Text>() : nullptr;
}

void TubeObj::Awake() {
    Bind();
    if (Node* tap = GetNode()->FindChild("TapArea")) {
        if (auto* collider = tap->GetComponent<Collider>()) collider->AddPressListener([this] { OnTap(); });
    }
    EventBus::Register(this, &TubeObj::OnViewStep);
    EventBus::Register(this, &TubeObj::OnViewStepComplete);
}

// The bus handlers and tweens refer to this object, so they have to go before it does.
void TubeObj::OnDestroy() {
    EventBus::UnRegisterAll(this);
    Tweens::KillTarget(this);
}

bool TubeObj::IsMystery() const {
    return GameManager::IsMysteryLevel();
}

const std::vector<WaterItem*>& TubeObj::WaterItems() const {
    return _waterObj ? _waterObj->WaterItems : NoItems();
}

// --- set-up ---

void TubeObj::ApplyLayout(int length) {
    // A length without a layout entry leaves the parts where they are.
    const TubeLayout* layout = TubeLayout::For(length);
    if (!layout) return;
    // Replaces the template height read in Bind, so every later drop or reset of the plug ends at
    // the height for this length.
    _coverRestY = layout->coverY;
    _imgCover->GetNode()->SetAnchoredPosition({_imgCover->GetNode()->AnchoredPosition().x, layout->coverY});
    _rtTopHolder->SetAnchoredPosition({_rtTopHolder->AnchoredPosition().x, layout->topHolderY});
    const Vec3 p = _rtTubeHolder->LocalPosition();
    _rtTubeHolder->SetLocalPosition({p.x, layout->tubeHolderY, p.z});
    _imgPullTubePos->SetAnchoredPosition({0, layout->pullPosY});
    if (Node* tap = GetNode()->FindChild("TapArea")) {
        tap->SetSizeDelta(layout->tapSize);
        tap->SetAnchoredPosition({0, layout->tapY});
    }
}

// Sets up a new or reused tube. The order matters: old state is cleared first, then the layout and
// holder are put in place, then theme, liquid and special marks are applied to them, and
// completion is judged last.
void TubeObj::InitTube(const TubeDataPtr& data) {
    Bind();
    // Handlers added for the previous board would otherwise fire for the new one. Anyone listening
    // to this tube must therefore subscribe after InitTube.
    for (Listeners<>* e :
         {&*OnTubeSelectEvent, &*OnTubeUnselectEvent, &*OnPullWaterStartEvent, &*OnPullWaterEndEvent,
          &*OnAnyMoveStartEvent, &*OnAnyMoveEndEvent, &*OnUndoEvent, &*OnResetEvent, &*OnCompleteEvent})
        e->Clear();
    // A reused tube forgets what its previous board left running.
    _timers->StopAll();
    _effectTimers->StopAll();
    _pullInIndexList->clear();
    _pullSoundSource = nullptr;
    _mysiteryBalllCount = 0;
    _hasLock = false;
    _hasKey = false;
    // The record is shared with the caller, not copied, so later changes by either side are seen
    // by both. Null data becomes a default record, because the rest of the class dereferences
    // _tubeData without a check.
    _tubeData = data ? data : std::make_shared<TubeData>();
    _posIndex = _tubeData->Index;

    ApplyLayout(_tubeData->Length);
    _oprateable = true;

    GameManager* gm = GameManager::Instance();
    _waterAngle = gm ? gm->WaterScriptable().GetDumpWaterAngle(_tubeData->Length)
                     : DumpWaterScriptable().GetDumpWaterAngle(_tubeData->Length);

    // The holder of a previous InitTube that was not returned goes back first.
    if (_tubeHolder && _tubeHolder->GetNode()->Parent() == _rtTubeHolder) {
        // Liquid items under the holder are returned to their pool before the holder, or they
        // would travel back inside it. Clearing the list then drops pointers to items that another
        // tube may take.
        if (_waterObj) {
            for (WaterItem* item : *_waterObj->WaterItems) {
                if (item->GetNode()->IsDescendantOf(_tubeHolder->GetNode()))
                    BoardPool::Return(item->GetNode());
            }
            _waterObj->WaterItems->clear();
        }
        BoardPool::Return(_tubeHolder->GetNode());
    }
    Node* holder = BoardPool::Take(BoardPool::HolderPoolFor(_tubeData->Length));
    holder->SetParent(_rtTubeHolder, false);
    holder->SetActive(true);
    holder->SetLocalScale(1);
    // A pooled holder may still have the pivot and tilt of its last use, so its whole placement is
    // set again.
    holder->SetPivot({0.5f, 0.5f});
    holder->SetLocalRotation(0);
    holder->SetLocalPosition({0, 0, 0});
    _tubeHolder = holder->GetComponent<ImgTubeHolder>();
    _tubeHolder->RTTube()->SetAnchoredPosition({0, 0});
    _waterObj = _tubeHolder->WaterObj();
    _tubeHolder->ImgInTypeMask()->GetNode()->SetSizeDelta(
        {190, static_cast<float>(_tubeData->Length) * TubeLayout::kCellHeight});

    // Needs _tubeHolder and _waterObj from the steps above, since it sets the sprites of both.
    RefreshTubeTheme();
    Uncomplete();
    _waterObj->InitWaterColor(_tubeData->Contain, _tubeData->Index, _tubeData->Length);
    InitExtraProperty();
    // A tube that starts complete just shows its plug. TubeComplete is not called, so there is no
    // sound, no OnCompleteEvent and no check for the end of the game.
    if (IsComplete()) {
        _isComplete = true;
        _imgCover->GetNode()->SetActive(true);
    }
}

void TubeObj::RefreshTubeTheme() {
    Bind();
    const int length = _tubeData->Length;
    const ThemeManager& theme = ThemeManager::Instance();
    if (_tubeHolder) {
        _tubeHolder->ImgTubeImg()->SetSprite(theme.GetCurrentTubeByLength(length));
        if (_waterObj) _waterObj->RefreshMaskImg(theme.GetCurrentTubeMaskByLength(length));
    }
    bool outside = false;
    _imgCover->SetSprite(theme.GetPlugSprite(StatusManager::CurrentPlugIndex(), outside));
    // Without a sprite the image is made fully transparent. Uncomplete and the fades test
    // HasSprite for the same reason, so they don't bring an empty image into view.
    _imgCover->SetAlpha(_imgCover->HasSprite() ? 1.0f : 0.0f);
    // A plug drawn over the rim sits in front of the glass; any other goes back to its place
    // behind it (a reused tube, or a change of plug).
    _imgCover->GetNode()->SetSiblingIndex(outside ? length - 2 : *_coverSiblingIndex);
}

void TubeObj::OnRecycled() {
    Bind();
    _imgCover->SetSprite("");
}

void TubeObj::ResetTubeByList(const std::vector<int>& contain, bool Undo) {
    Bind();
    // The record changes first because the completion test and the mystery count below are both
    // worked out from it.
    _tubeData->Contain = contain;
    if (IsComplete()) {
        TubeComplete(false);
    } else {
        Uncomplete();
    }
    if (IsMystery()) {
        // An undo works from the count hidden now, while a restart derives it from the record
        // alone. Either way it must be settled before ResetWaterColor, which takes it as an
        // argument.
        _mysiteryBalllCount = Undo ? PourRules::MysteryHiddenAfterUndo(_mysiteryBalllCount, GetTubeData())
                                   : PourRules::MysteryHiddenAtStart(GetTubeData());
        SetBallMask(_mysiteryBalllCount);
    }
    _waterObj->ResetWaterColor(_tubeData->Contain, _mysiteryBalllCount);
    if (Undo) {
        if (GameManager* gm = GameManager::Instance()) {
            // An undo is announced on every tube in the controller's list, a reset only on this
            // one.
            for (TubeObj* tube : gm->GetTubeList())
                tube->OnUndoEvent->Invoke();
        }
    } else {
        OnResetEvent->Invoke();
    }
}

// --- taps ---

void TubeObj::OnTap() {
    // Taps are dropped while another panel is on top or while a view step has switched this tube
    // off.
    if (!GameScreen::IsTopPanel() || !_oprateable) return;
    // Only Accepted goes on to the controller. A locked tube answers with a shake of its lock, the
    // other refusals just log.
    switch (PourRules::CheckTap(GetTubeData(), _isComplete, _hasLock)) {
        case TapCheck::Complete:
            BrioLog::Log(*this, "", "Click Type:  {0}", false);
            return;
        case TapCheck::Locked:
            BrioLog::Log(*this, "", "Tube Click Type:  {0}", "Lock");
            Shake(_imgLockBg);
            return;
        case TapCheck::Covered:
            BrioLog::Log(*this, "", "Tube click Type:  {0}", "Has Unremoveable Cover");
            return;
        case TapCheck::Accepted:
            break;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (!gm->IsGameStarted()) gm->SetIsGameStarted(true);
    // The flag in StatusManager keeps this event to the first accepted tap for as long as the flag
    // stays set.
    if (!StatusManager::TubeClicked()) {
        AnalyticManager::Instance().LogEvent(GAnalyticKey::game_ball_click);
        StatusManager::SetTubeClicked(true);
    }
    gm->TubeClick(*this);
}

// --- completion ---

void TubeObj::TubeComplete(bool fromForce) {
    Bind();
    // Set before the listeners and the end-of-game check run, so they already see this tube as
    // complete.
    _isComplete = true;
    if (fromForce) {
        Node* cover = _imgCover->GetNode();
        // A tween still moving the plug would pull it away from the rest position set next. The
        // forced path only fades the plug in, without drop, sparkles, sound or wobble.
        Tweens::KillTarget(cover);
        cover->SetAnchoredPosition({cover->AnchoredPosition().x, _coverRestY});
        cover->SetActive(true);
        if (_imgCover->HasSprite()) NodeTweens::Alpha(*_imgCover, 0, 1, kCoverFadeTime).SetEase(Ease::Linear);
    } else {
        StartCompleteEffect();
    }
    OnCompleteEvent->Invoke();
    // The marks give way to the plug; Uncomplete shows the in-type mark again.
    if (_tubeData->InType > 0) _imgInTypeBg->SetActive(false);
    if (_tubeData->ReversalTurn > 0) _imgReversal->SetActive(false);
    if (IsMystery() && _mysiteryBalllCount > 0) {
        _mysiteryBalllCount = PourRules::MysteryHiddenAfterComplete();
        SetBallMask(0);
    }
    if (GameManager* gm = GameManager::Instance()) gm->CheckForGameComplete(false, 1.5f);
}

// The plug drops in once every pour into this tube has finished pouring.
void TubeObj::StartCompleteEffect() {
    // Drops an effect still waiting, so completing twice in a row lets the plug fall once.
    _effectTimers->StopAll();
    // The wait ends when _pullInIndexList is empty. The list is filled and emptied through
    // PullInIndexList(), so an entry left behind would hold the plug back until the timers are
    // stopped.
    _effectTimers->Start(Routine().WaitUntil([this] { return _pullInIndexList->empty(); }).Then([this] {
        Node* cover = _imgCover->GetNode();
        const float restY = _coverRestY;
        Tweens::KillTarget(cover);
        cover->SetActive(true);
        if (_imgCover->HasSprite()) NodeTweens::Alpha(*_imgCover, 0, 1, kCoverFadeTime).SetEase(Ease::Linear);
        // With a rest height of 200 the plug starts at 300 and falls for 0.25 s. Sound, sparkles
        // and wobble begin together with the fall, not at its end.
        NodeTweens::AnchoredY(*cover, restY + kCoverDrop, restY, kCoverFadeTime);
        PlayCompleteFeedback();
        ShakeTube();
    }));
}

void TubeObj::RestartCompleteEffect() {
    Bind();
    // The sparkles take the colour the tube was completed with.
    TubeEffects::SetCompleteColor(*_efxComplete, GameManager::ColorFor(GetSameColor()));
    // Comes after the colour change, because showing the node is what starts the sparkles.
    Restart(_efxComplete);
}

void TubeObj::PlayCompleteFeedback() {
    RestartCompleteEffect();
    SoundManager::Vibrate(GameConfig::SmallVibrate);
    SoundManager::PlaySound(SoundConfig::Eff_Tube_Complete);
}

// Takes back the whole completion look and can be called on a tube that was never complete, as
// InitTube does. It changes only the view and _isComplete, not the record.
void TubeObj::Uncomplete() {
    Bind();
    _effectTimers->StopAll();  // a plug still waiting to drop must not land on an incomplete tube
    Tweens::KillTarget(_imgCover->GetNode());
    _imgCover->GetNode()->SetAnchoredPosition({_imgCover->GetNode()->AnchoredPosition().x, _coverRestY});
    // A fade stopped halfway leaves the plug partly transparent, which would show at its next
    // appearance.
    if (_imgCover->HasSprite()) _imgCover->SetAlpha(1);
    _imgCover->GetNode()->SetActive(false);
    _isComplete = false;
    _efxComplete->SetActive(false);
    if (_tubeHolder) _tubeHolder->EfxBubble()->SetActive(false);
    if (_tubeData->InType > 0) _imgInTypeBg->SetActive(true);
}

// --- pours ---

void TubeObj::PullIn(int waterType, int startIndex, int inCount, float time, float moveTubeTime) {
    // Valid only after InitTube, which sets _waterObj. The mystery count is read at the moment of
    // the call.
    _waterObj->PullIn(waterType, startIndex, inCount, time, moveTubeTime, _mysiteryBalllCount);
}

void TubeObj::PullOut(int /*colorIndex*/, int startIndex, int inCount, float outTime, float startMoveTubeTime,
                      float endMoveTubeTime, std::function<void()> onFinish) {
    _waterObj->PullOut(startIndex, inCount, outTime, startMoveTubeTime, endMoveTubeTime, std::move(onFinish),
                       _mysiteryBalllCount);
}

// --- small animations ---

void TubeObj::ShakeTube() {
    if (_waterObj) _waterObj->PlayShake();
}

// Shakes the node sideways by up to 30 units for half a second. With a null node nothing happens
// and onComplete is not called.
void TubeObj::Shake(Node* objectTransform, std::function<void()> onComplete) {
    if (!objectTransform) return;
    // Ends an earlier shake first, so that two of them never move the same node at once.
    Tweens::KillTarget(objectTransform, true);
    ShakeOptions o;
    o.duration = 0.5f;
    o.strength = {30, 0, 0};
    o.vibrato = 10;
    o.randomness = 90;
    o.snapping = false;
    o.fadeOut = true;
    Tween t = NodeTweens::ShakeLocalPosition(*objectTransform, o);
    if (onComplete) t.OnComplete(std::move(onComplete));
}

void TubeObj::ShakeTypeIn() {
    Shake(ImgInTypeBg());
}

// --- view-step lock ---

void TubeObj::OnViewStep(const GEvent_Game_View_Step&) {
    _oprateable = false;
}

void TubeObj::OnViewStepComplete(const GEvent_Game_View_Step_Complete&) {
    // Taps return one second after the step completes. If InitTube runs in that second, it cancels
    // this timer and switches taps on itself.
    _timers->Delay(1.0f, [this] { _oprateable = true; });
}

// --- queries ---

bool TubeObj::IsEmptyTube() const {
    // This and the queries below read the record, not the liquid on screen, so they can be ahead
    // of a pour that is still being animated.
    return PourRules::IsEmpty(GetTubeData());
}
bool TubeObj::IsFullTube() const {
    return PourRules::IsFull(GetTubeData());
}
int TubeObj::TopType() const {
    return PourRules::TopColor(GetTubeData());
}
int TubeObj::GetTopIndex() const {
    return PourRules::TopIndex(GetTubeData());
}
int TubeObj::getEmptyCellCount() const {
    return PourRules::EmptyCells(GetTubeData());
}
int TubeObj::GetTopCellSameCount() const {
    return PourRules::TopRun(GetTubeData());
}
int TubeObj::GetSameColor() const {
    return PourRules::UniformColor(GetTubeData());
}

// Not a plain query: a positive answer also runs CheckKeyState, which can change the key's state.
// Without a GameManager there are no ball counts to judge by, so the answer is false.
bool TubeObj::IsComplete() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !PourRules::IsComplete(GetTubeData(), gm->BallCounts())) return false;
    CheckKeyState();
    return true;
}

}  // namespace flasko
