/*
 * Implements the chainable handles through which callers set up and control tweens kept in a
 * TweenManager. A handle holds a manager, a slot and a generation, and Node resolves them afresh
 * on each call. Setters and queries work on the resolved node directly, while playback and
 * sequence building are passed to the manager. If nothing resolves, setters do nothing and queries
 * return false, zero or an empty id.
 */
#include "engine/Tween.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/TweenManager.h"
#include "engine/TweenNode.h"

namespace flasko {

namespace {

// Id returns a reference, so its fallback must outlive the call.
const std::string kNoId;

// Timing is fixed once a tween has run or sits in a sequence: the sequence placed it by it.
bool TimingOpen(const TweenNode* node, const char* what) {
    // A handle that no longer resolves is refused without a warning. Callers also rely on this as
    // their null check: true means the node can be written to.
    if (!node) return false;
    if (node->touched || node->parent) {
        Log::Warning(std::string("Tween: ") + what +
                     " has no effect once a tween has started or is in a sequence");
        return false;
    }
    return true;
}

}  // namespace

TweenNode* Tween::Node() const {
    return _manager ? _manager->Resolve(_slot, _generation) : nullptr;
}

Tween& Tween::SetId(std::string id) {
    if (TweenNode* n = Node()) n->id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (TweenNode* n = Node()) n->target = target;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (TweenNode* n = Node()) {
        n->ease = ease;
        n->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenNode* n = Node();
    // The comparison turns negative delays, and NaN too, into 0.
    if (TimingOpen(n, "SetDelay")) n->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenNode* n = Node();
    if (TimingOpen(n, "SetLoops")) {
        // Every negative count is stored as -1 and zero as one pass: -5 gives -1, 0 gives 1, 3
        // stays 3.
        n->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        n->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenNode* n = Node();
    // Tests started alone, unlike TimingOpen, so a tween already in a sequence can still be made
    // relative until it reads its start value.
    if (n && n->started) {
        Log::Warning("Tween: SetRelative has no effect once a tween has read its start value");
    } else if (n) {
        n->relative = relative;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (TweenNode* n = Node()) n->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenNode* n = Node()) n->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // Each event holds a single callback; setting it again replaces the earlier one.
    if (TweenNode* n = Node()) n->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenNode* n = Node()) n->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenNode* n = Node()) n->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenNode* n = Node()) n->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenNode* n = Node()) n->onKill = std::move(callback);
    return *this;
}

void Tween::Play() const {
    // HandleOp has one signature for all operations. The flag carries withCallbacks, complete,
    // includeDelay or andPlay depending on the operation, and only Goto uses the number; here both
    // are fillers.
    if (_manager) _manager->HandleOp(_slot, _generation, TweenManager::Op::Play, false, 0);
}
void Tween::Pause() const {
    if (_manager) _manager->HandleOp(_slot, _generation, TweenManager::Op::Pause, false, 0);
}
bool Tween::Complete(bool withCallbacks) const {
    return _manager && _manager->HandleOp(_slot, _generation, TweenManager::Op::Complete, withCallbacks, 0);
}
void Tween::Kill(bool complete) const {
    if (_manager) _manager->HandleOp(_slot, _generation, TweenManager::Op::Kill, complete, 0);
}
void Tween::Rewind(bool includeDelay) const {
    if (_manager) _manager->HandleOp(_slot, _generation, TweenManager::Op::Rewind, includeDelay, 0);
}
void Tween::Restart(bool includeDelay) const {
    if (_manager) _manager->HandleOp(_slot, _generation, TweenManager::Op::Restart, includeDelay, 0);
}
void Tween::Goto(float seconds, bool andPlay) const {
    if (_manager) _manager->HandleOp(_slot, _generation, TweenManager::Op::Goto, andPlay, seconds);
}

bool Tween::IsActive() const {
    return Node() != nullptr;
}

bool Tween::IsPlaying() const {
    TweenNode* n = Node();
    // A tween in a sequence takes its playing state from the root, but its own completion counts
    // first: a finished child reports false while the sequence runs on.
    if (!n || n->complete) return false;
    const TweenNode* root = n->Root();
    return root->playing && !root->complete;
}

bool Tween::IsComplete() const {
    TweenNode* n = Node();
    return n && n->complete;
}

bool Tween::IsInSequence() const {
    TweenNode* n = Node();
    return n && n->parent;
}

float Tween::Duration(bool includeLoops) const {
    TweenNode* n = Node();
    if (!n) return 0;
    // Without loops this is the node's own duration field, the counterpart of position in Elapsed.
    return static_cast<float>(includeLoops ? n->FullDuration() : n->duration);
}

float Tween::Elapsed(bool includeLoops) const {
    TweenNode* n = Node();
    if (!n) return 0;
    return static_cast<float>(includeLoops ? n->Elapsed() : n->position);
}

int Tween::CompletedLoops() const {
    TweenNode* n = Node();
    if (!n) return 0;
    // Once complete, the configured count is reported instead of the running loop index.
    return n->complete ? n->loops : static_cast<int>(n->loop);
}

const std::string& Tween::Id() const {
    TweenNode* n = Node();
    // The reference points into the node, so copy the id if it must outlast the tween.
    return n ? n->id : kNoId;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (_manager)
        _manager->AddToSequence(_slot, _generation, std::numeric_limits<double>::quiet_NaN(), tween, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // The final flag is what marks a join; the 0 is not a position chosen by the caller.
    if (_manager) _manager->AddToSequence(_slot, _generation, 0, tween, true);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (_manager) _manager->AddToSequence(_slot, _generation, atSeconds > 0 ? atSeconds : 0, tween, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (_manager) _manager->AddInterval(_slot, _generation, seconds > 0 ? seconds : 0);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // An empty optional means no time was given, which keeps this apart from InsertCallback at 0
    // seconds.
    if (_manager) _manager->AddCallback(_slot, _generation, std::nullopt, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (_manager)
        _manager->AddCallback(_slot, _generation, atSeconds > 0 ? atSeconds : 0.0, std::move(callback));
    return *this;
}

}  // namespace flasko
