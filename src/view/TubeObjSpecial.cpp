// The special mechanics of a tube: the marks and listeners InitExtraProperty sets up, keys and
// locks, turning tubes, mystery layers and hiding the marks while the tube is lifted. The normal
// tube is in TubeObj.cpp.
#include <string>

#include "control/GameManager.h"
#include "core/PourRules.h"
#include "engine/BrioLog.h"
#include "engine/CanvasGroup.h"
#include "engine/EventBus.h"
#include "engine/Tweens.h"
#include "view/ImgTubeHolder.h"
#include "view/NodeTweens.h"
#include "view/TubeObj.h"
#include "view/WaterItem.h"
#include "view/WaterObj.h"

namespace flasko {

// --- set-up ---

void TubeObj::InitExtraProperty() {
    // Every mark starts hidden and is switched on below only where the tube's data ask for it, so
    // a tube set up again with other data keeps no old mark.
    Bind();
    GameManager* gm = GameManager::Instance();
    TubeData& t = GetTubeData();
    _imgInTypeBg->SetActive(false);
    _imgReversal->SetActive(false);
    _imgKeyBg->SetActive(false);
    _imgLockBg->SetActive(false);
    _tubeHolder->ImgInTypeMask()->GetNode()->SetActive(false);
    OnTubeSelectEvent->Add([this] { HideSepcailIcon(); });
    OnPullWaterEndEvent->Add([this] { ShowSpecialIcon(); });
    OnTubeUnselectEvent->Add([this] { ShowSpecialIcon(); });

    // Layers are covered from the bottom: a count of 2 in a tube of four hides layers 0 and 1 and
    // leaves 2 and 3 open.
    if (IsMystery()) {
        _mysiteryBalllCount = PourRules::MysteryHiddenAtStart(t);
        // The top layer shows also in a tube that does not start full.
        SetBallMask(_mysiteryBalllCount);
        OnPullWaterEndEvent->Add([this] { ShowTopBall(); });
    }
    if (t.InType > 0) {
        const Color c = GameManager::ColorFor(t.InType);
        _imgInType->SetColor(c);
        _tubeHolder->ImgInTypeMask()->SetColor(c);
        _imgInTypeBg->SetActive(true);
        _tubeHolder->ImgInTypeMask()->GetNode()->SetActive(true);
        if (CanvasGroup* group = _tubeHolder->ImgInTypeMaskGroup()) group->SetAlpha(0.2f);
    }
    // The first turning tube switches the mode on for the whole game. From then on a tube set up
    // later comes in here even with a ReversalTurn of 0.
    if (gm && (t.ReversalTurn > 0 || gm->ReversalMode())) {
        if (!gm->ReversalMode()) {
            gm->SetReversalMode(true);
            for (TubeObj* other : gm->GetTubeList()) {
                if (other == this) continue;
                for (Listeners<>* e : {&*other->OnAnyMoveEndEvent, &*other->OnUndoEvent,
                                       &*other->OnResetEvent, &*other->OnCompleteEvent})
                    e->Add([this] { RefreshReversalCount(); });
            }
        }
        gm->SetReversalMode(true);
        // A turning tube checks after a move whether it is due, and that check refreshes the
        // counter itself. The other tubes only need the refresh.
        if (t.ReversalTurn > 0) {
            OnAnyMoveEndEvent->Add([this] { ReversalTubeContain(); });
        } else {
            OnAnyMoveEndEvent->Add([this] { RefreshReversalCount(); });
        }
        for (Listeners<>* e : {&*OnUndoEvent, &*OnResetEvent, &*OnCompleteEvent})
            e->Add([this] { RefreshReversalCount(); });
        if (_reversalText) _reversalText->SetText(std::to_string(t.ReversalTurn));
        _imgReversal->SetActive(t.ReversalTurn > 0);
    }
    // _hasKey and the key's image go on together. CheckKeyState gives the key away, and a reset
    // brings it back through RegetKey.
    if (t.KeyType > 0) {
        OnAnyMoveEndEvent->Add([this] { CheckKeyState(); });
        OnResetEvent->Add([this] { RegetKey(); });
        _imgKey->SetColor(GameManager::ColorFor(t.KeyType));
        _imgKeyBg->SetActive(true);
        _hasKey = true;
    }
    // One subscription per tube, and only a lock tube keeps it.
    if (_lockListening) {
        EventBus::UnRegister(this, &TubeObj::OnChangeLockState);
        _lockListening = false;
    }
    if (t.LockType > 0) {
        OnResetEvent->Add([this] { Lock(); });
        _imgLock->SetColor(GameManager::ColorFor(t.LockType));
        _imgLockBg->SetActive(true);
        _hasLock = true;
        EventBus::Register(this, &TubeObj::OnChangeLockState);
        _lockListening = true;
    }
}

// --- key and lock ---

void TubeObj::CheckKeyState() {
    // A key goes out once: the flag stays down until RegetKey raises it again.
    if (!_hasKey) return;
    GameManager* gm = GameManager::Instance();
    if (!gm || !PourRules::ReleasesKey(GetTubeData(), gm->BallCounts())) return;
    // Cleared before the message goes out, so whoever handles it already finds this tube without
    // its key. KeyFromTube tells the opened lock where the flying key starts.
    _hasKey = false;
    GEvent_Game_Change_Lock_State message;
    message.LockState = false;
    message.KeyAndLockType = _tubeData->KeyType;
    message.KeyFromTube = this;
    EventBus::Send(message);
}

void TubeObj::OnChangeLockState(const GEvent_Game_Change_Lock_State& message) {
    // Only tubes on the board take part; a tube waiting in its pool ignores the board's keys.
    if (!GetNode()->ActiveInHierarchy()) return;
    BrioLog::Log(*this, "", "OnChangeLockState : {0}", message.LockState);
    // PourRules decides and this method only carries the answer out. Unlock gets the sending tube
    // for the key's flight; None leaves the tube as it is.
    switch (PourRules::OnLockStateMessage(GetTubeData(), _hasLock, message.KeyAndLockType, message.LockState,
                                          message.KeyFromTube != nullptr)) {
        case LockReaction::Unlock:
            Unlock(message.KeyFromTube);
            break;
        case LockReaction::Lock:
            Lock();
            break;
        case LockReaction::None:
            break;
    }
}

void TubeObj::Unlock(TubeObj* fromTube) {
    Bind();
    // The undo entry stores the lock's type here, not a tube's index, in spite of the field's
    // name.
    if (GameManager* gm = GameManager::Instance()) {
        if (UndoState* latest = gm->LatestUndoEntry()) latest->unlockIndex = _tubeData->LockType;
    }
    if (fromTube) {
        Node* key = fromTube->ImgKeyBg();
        // The place is kept before the flight starts. The key is put back there once hidden;
        // otherwise a key given back later would show up at the lock.
        const Vec3 rest = key->LocalPosition();
        NodeHandle keyHandle = key->Handle();
        // The id carries the index of the key's tube, not of this one: a key from tube 3 flies as
        // "key3", the id that tube's RegetKey completes. The callback goes through a handle
        // because the node may be gone when the flight ends.
        NodeTweens::WorldPosition(*key, _imgLockBg->WorldPosition(), _keyFlyDuration)
            .SetId("key" + std::to_string(fromTube->GetTubeData().Index))
            .OnComplete([keyHandle, rest] {
                if (Node* k = keyHandle.Get()) {
                    k->SetActive(false);
                    k->SetLocalPosition(rest);
                }
            });
    }
    NodeHandle lockHandle = _imgLockBg->Handle();
    Sequence seq = Tweens::NewSequence().SetId("lock" + std::to_string(_tubeData->Index)).SetTarget(this);
    // The lock waits for the key to arrive, swells to 1.4 and shrinks to nothing, so it is gone
    // 0.6 seconds after the flight time. The wait is the same when no tube sent a key.
    seq.AppendInterval(_keyFlyDuration);
    seq.Append(NodeTweens::LocalScale(*_imgLockBg, {1.4f, 1.4f, 1}, 0.3f));
    seq.Append(NodeTweens::LocalScale(*_imgLockBg, {0, 0, 1}, 0.3f));
    seq.AppendCallback([lockHandle] {
        if (Node* l = lockHandle.Get()) {
            l->SetActive(false);
            // The shrink leaves the scale at 0, so it is set back once the node is hidden.
            l->SetLocalScale(1);
        }
    });
    // The lock counts as open at once, while its animation still runs. HideSepcailIcon and
    // ShowSpecialIcon then leave the image to the animation.
    _hasLock = false;
}

void TubeObj::Lock() {
    Bind();
    _hasLock = true;
    // A running unlock is finished first, because its last step hides the lock. Showing the lock
    // before this call would let that step hide it again.
    Tweens::Complete("lock" + std::to_string(_tubeData->Index), true);
    _imgLockBg->SetLocalScale(1);
    _imgLockBg->SetActive(true);
}

void TubeObj::RegetKey() {
    Bind();
    _hasKey = true;
    // The same order as in Lock: finishing the flight hides the key and puts it back in its place,
    // and only then is it shown.
    Tweens::Complete("key" + std::to_string(_tubeData->Index), true);
    _imgKeyBg->SetActive(true);
}

// Takes the key away with no flight and no message. With the flag down, ShowSpecialIcon will not
// bring the image back.
void TubeObj::RestoreHideKeyState() {
    Bind();
    _hasKey = false;
    _imgKeyBg->SetActive(false);
}

// The counterpart for the lock: open at once, without the animation or the undo note that Unlock
// makes.
void TubeObj::RestoreHideLockState() {
    Bind();
    _hasLock = false;
    _imgLockBg->SetActive(false);
}

// --- reversal ---

void TubeObj::ReversalTubeContain() {
    if (_isComplete) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The data are reversed before the water view gets them, since the view is handed the new
    // order. _oprateable stays false for kReversalTime from the start of the turn. The undo entry
    // keeps a list because several tubes can turn after the same move.
    if (PourRules::ReversalDue(GetTubeData(), gm->BallMoveCount(), _isComplete)) {
        _oprateable = false;
        _timers->Delay(WaterObj::kReversalTime, [this] { _oprateable = true; });
        PourRules::Reverse(GetTubeData());
        _waterObj->ReversalWaterItem(GetTubeData());
        if (UndoState* latest = gm->LatestUndoEntry())
            latest->reversedTubeIndexList.push_back(_tubeData->Index);
    }
    RefreshReversalCount();
}

// Turns the tube whatever the move count says. Unlike ReversalTubeContain it leaves _oprateable
// alone and adds nothing to the undo entry.
void TubeObj::ManualReversal() {
    PourRules::Reverse(GetTubeData());
    _waterObj->ManualReversalWaterItem(GetTubeData());
    RefreshReversalCount();
}

void TubeObj::RefreshReversalCount() {
    Bind();
    GameManager* gm = GameManager::Instance();
    // An empty result means there is no number to show, and the mark is hidden. Without a game
    // manager the moves count as 0.
    const auto counter = PourRules::ReversalCounter(GetTubeData(), gm ? gm->BallMoveCount() : 0, _isComplete);
    if (!counter) {
        _imgReversal->SetActive(false);
        return;
    }
    _imgReversal->SetActive(true);
    if (_reversalText) _reversalText->SetText(std::to_string(*counter));
}

// --- mystery layers ---

void TubeObj::SetBallMask(int count) {
    const auto& items = WaterItems();
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->MaskOn(static_cast<int>(i) < count, true);
}

void TubeObj::ShowTopBall() {
    const auto& items = WaterItems();
    // The size is cast before 1 is taken off, so an empty tube gives -1 and is skipped. With three
    // layers left, item 2 is uncovered, and it fades because force is false.
    const int top = static_cast<int>(_tubeData->Contain.size()) - 1;
    if (top >= 0 && top < static_cast<int>(items.size()))
        items[static_cast<size_t>(top)]->MaskOn(false, false);
    _mysiteryBalllCount = PourRules::MysteryHiddenAfterPourOut(_mysiteryBalllCount, GetTubeData());
}

// --- special icons ---

void TubeObj::HideSepcailIcon() {
    Bind();
    const TubeData& t = GetTubeData();
    // Only the question marks go; the grey covers and the mask flags stay, so ShowSpecialIcon can
    // tell which marks to bring back.
    if (IsMystery()) {
        for (WaterItem* item : WaterItems())
            item->ShowQuestion(false);
    }
    if (t.InType > 0) {
        _imgInTypeBg->SetActive(false);
        _tubeHolder->ImgInTypeMask()->GetNode()->SetActive(false);
    }
    // A key already given away may be in flight, so its image is not touched here.
    if (t.KeyType > 0 && _hasKey) _imgKeyBg->SetActive(false);
    if (t.LockType > 0 && _hasLock) _imgLockBg->SetActive(false);
    if (t.ReversalTurn > 0) _imgReversal->SetActive(false);
}

void TubeObj::ShowSpecialIcon() {
    Bind();
    const TubeData& t = GetTubeData();
    if (IsMystery()) {
        const auto& items = WaterItems();
        // A question mark needs a layer that exists and is still covered. With two layers left in
        // a tube of four items, items 2 and 3 show none.
        for (size_t i = 0; i < items.size(); ++i)
            items[i]->ShowQuestion(i < t.Contain.size() && items[i]->maskOn());
    }
    if (t.InType > 0) {
        _imgInTypeBg->SetActive(true);
        _tubeHolder->ImgInTypeMask()->GetNode()->SetActive(true);
    }
    if (t.KeyType > 0 && _hasKey) _imgKeyBg->SetActive(true);
    if (t.LockType > 0 && _hasLock) _imgLockBg->SetActive(true);
    if (t.ReversalTurn > 0) _imgReversal->SetActive(true);
}

}  // namespace flasko
