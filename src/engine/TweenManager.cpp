/*
 * Owns tween nodes in numbered slots and plays them: Update steps the top-level nodes that are
 * playing, Step turns elapsed time into a loop and a position, and MoveTo stores these, applies
 * the value and runs the callbacks. Controls from handles, ids and targets meet in ApplyOp, and
 * those that change the position go through the same MoveTo. A sequence is a node whose children
 * are moved by MoveSequence and Segment, again through MoveTo, so nesting is recursion. Callbacks
 * may call back into the manager; Run ends a step whose tween was changed under it, and OpScope
 * holds back the freeing of slots.
 */
#include "engine/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/TweenNode.h"

namespace flasko {

namespace {

// Stepped frames rarely add up to a duration exactly; this much short of an end still reaches it.
constexpr double kTweenEps = 1e-5;

// Negative values and NaN both fail the comparison and become 0.
double Sanitize(float seconds) {
    return seconds > 0 ? static_cast<double>(seconds) : 0.0;
}

// Runs a callback that may replace or clear itself, or kill its tween, while it runs.
void Invoke(std::function<void()>& callback) {
    if (!callback) return;
    // The callable lives on the stack while it runs, so assigning a new one to the slot does not
    // destroy the code being executed. The slot is empty meanwhile, so a nested call cannot run
    // the same callback again.
    std::function<void()> running = std::move(callback);
    callback = nullptr;
    running();
    // Put back for the next time, unless the run installed a replacement.
    if (!callback) callback = std::move(running);
}

}  // namespace

// MoveTo hands its mode on unchanged to nested tweens, so one choice at the top governs the whole
// tree.
enum class TweenManager::Mode {
    Update,  // playing: every callback runs
    Jump,    // a control jumped: OnUpdate and OnComplete only; nothing placed inside a sequence
    Silent,  // a sequence restarting a loop puts its contents back: no callbacks at all
};

// The tween whose step is in progress and its serial when the step began: a callback that
// kills or moves that tween ends the step.
struct TweenManager::Run {
    // Only the top-level tween is watched, because controls refuse nested ones. Killing,
    // completing, rewinding and jumping raise its serial; Play and Pause do not, so pausing from a
    // callback lets the current step finish.
    TweenNode* root;
    uint32_t serial;
    bool Aborted() const { return !root->alive || root->serial != serial; }
};

// Every entry point holds one; slots of killed tweens are freed when the outermost one ends,
// never while a callback of theirs may still be on the stack.
class TweenManager::OpScope {
public:
    explicit OpScope(TweenManager& manager) : _manager(manager) {
        ++_manager._depth;
        // One list per nesting depth, so an operation started from a callback does not clear the
        // list an outer one is walking. The first scope has depth 1 and therefore needs two lists.
        while (_manager._scratch.size() <= static_cast<size_t>(_manager._depth))
            _manager._scratch.emplace_back();
    }
    ~OpScope() {
        if (--_manager._depth == 0 && _manager._dirty) _manager.Compact();
    }
    OpScope(const OpScope&) = delete;
    OpScope& operator=(const OpScope&) = delete;
    std::vector<TweenNode*>& Scratch() {
        auto& list = _manager._scratch[_manager._depth];
        list.clear();
        return list;
    }

private:
    TweenManager& _manager;
};

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// ---- creation ----

uint32_t TweenManager::Allocate() {
    // Slots of freed tweens are used again first; the generation in a handle tells the new tenant
    // from the old one.
    if (!_free.empty()) {
        const uint32_t slot = _free.back();
        _free.pop_back();
        return slot;
    }
    // Each node is allocated on its own so that its address stays put when the vector grows.
    // Parent and child pointers, and the references held during a step, depend on that when a
    // callback creates tweens.
    _nodes.push_back(std::make_unique<TweenNode>());
    _nodes.back()->slot = static_cast<uint32_t>(_nodes.size() - 1);
    return _nodes.back()->slot;
}

Tween TweenManager::CreateTween(std::unique_ptr<TweenValue> value, float duration) {
    const uint32_t slot = Allocate();
    TweenNode& node = *_nodes[slot];
    node.alive = true;
    node.freed = false;
    node.value = std::move(value);
    // A duration of 0 is allowed; Step ends such a tween in the first step past its delay.
    node.duration = Sanitize(duration);
    node.ease = _defaultEase;
    _active.push_back(slot);
    return Tween(this, slot, node.generation);
}

Tween TweenManager::Custom(std::unique_ptr<TweenValue> value, float duration) {
    return CreateTween(std::move(value), duration);
}

Sequence TweenManager::NewSequence() {
    const uint32_t slot = Allocate();
    TweenNode& node = *_nodes[slot];
    node.alive = true;
    node.freed = false;
    node.isSequence = true;
    _active.push_back(slot);
    return Sequence(this, slot, node.generation);
}

Tween TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                          const ShakeOptions& options) {
    // A given seed leaves the counter alone; each shake without one takes the next number.
    uint64_t seed = options.seed ? *options.seed : _seed++;
    auto value = std::make_unique<PathTweenValue>(std::move(getter), std::move(setter),
                                                  ShakePath(options, seed), options.snapping);
    Tween tween = CreateTween(std::move(value), options.duration);
    // Replaces the default ease set by CreateTween, so the path is followed at an even pace.
    return tween.SetEase(Ease::Linear);
}

Tween TweenManager::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                          const PunchOptions& options) {
    auto value = std::make_unique<PathTweenValue>(std::move(getter), std::move(setter), PunchPath(options),
                                                  options.snapping);
    Tween tween = CreateTween(std::move(value), options.duration);
    return tween.SetEase(Ease::Linear);
}

// Null for a slot out of range, a killed tween or a slot since given to another tween. Callers
// must check it before use.
TweenNode* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= _nodes.size()) return nullptr;
    TweenNode* node = _nodes[slot].get();
    return node->alive && node->generation == generation ? node : nullptr;
}

Tween TweenManager::HandleOf(const TweenNode& node) const {
    return Tween(const_cast<TweenManager*>(this), node.slot, node.generation);
}

// ---- building sequences ----

bool TweenManager::AddToSequence(uint32_t seqSlot, uint32_t seqGen, double at, const Tween& tween,
                                 bool join) {
    TweenNode* seq = Resolve(seqSlot, seqGen);
    if (!seq || !seq->isSequence) return false;
    if (seq->touched || seq->parent) {
        Log::Warning("Tween: a sequence cannot take new items once it has started or is nested");
        return false;
    }
    TweenNode* child = tween._manager == this ? Resolve(tween._slot, tween._generation) : nullptr;
    if (!child) {
        Log::Warning("Tween: only a live tween can go into a sequence");
        return false;
    }
    // The sequence itself has no parent at this point, so it cannot sit inside the child; with the
    // self check this rules out cycles.
    if (child == seq || child->parent || child->touched) {
        Log::Warning("Tween: a tween goes into one sequence only, and before it has started");
        return false;
    }
    // An item needs a finite length, and a loop count of -1 would make the product below negative.
    if (child->loops < 0) {
        Log::Warning("Tween: endless loops inside a sequence play once");
        child->loops = 1;
    }
    // NaN stands for the current end and wins over join. After one 2 s tween is placed in an empty
    // sequence, an append goes to 2 and a join to 0.
    const double insertAt = std::isnan(at) ? seq->duration : (join ? seq->lastInsert : std::max(0.0, at));
    // Stored without the child's delay, so a later join starts from the same base time and adds
    // its own delay.
    seq->lastInsert = insertAt;
    SequenceItem item;
    // A tween of 1 s with 2 loops and a delay of 0.5, appended at 2, sits at 2.5 with length 2 and
    // takes the timeline to 4.5.
    item.at = insertAt + child->delay;
    item.length = child->duration * child->loops;
    item.child = child;
    seq->duration = std::max(seq->duration, item.at + item.length);
    // Keeps items sorted by time. Upper bound places a new item after those with the same time, so
    // ties play in the order they were added.
    auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), item.at,
                                [](double t, const SequenceItem& i) { return t < i.at; });
    seq->items.insert(pos, std::move(item));
    child->parent = seq;
    // The delay is already part of the item's time and must not be waited for again.
    child->delayDone = true;
    _dirty = true;  // it leaves the top-level list at the next compaction
    return true;
}

bool TweenManager::AddCallback(uint32_t seqSlot, uint32_t seqGen, std::optional<double> at,
                               std::function<void()> callback) {
    TweenNode* seq = Resolve(seqSlot, seqGen);
    if (!seq || !seq->isSequence) return false;
    if (seq->touched || seq->parent) {
        Log::Warning("Tween: a sequence cannot take new items once it has started or is nested");
        return false;
    }
    SequenceItem item;
    // Without a time the callback sits at the current end. One placed past the end stretches the
    // timeline: at 5 on a 3 s sequence the duration becomes 5. The join point is left alone, so a
    // later join still aligns with the last tween or interval.
    item.at = at ? std::max(0.0, *at) : seq->duration;
    item.callback = std::move(callback);
    seq->duration = std::max(seq->duration, item.at);
    auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), item.at,
                                [](double t, const SequenceItem& i) { return t < i.at; });
    seq->items.insert(pos, std::move(item));
    return true;
}

bool TweenManager::AddInterval(uint32_t seqSlot, uint32_t seqGen, double seconds) {
    TweenNode* seq = Resolve(seqSlot, seqGen);
    if (!seq || !seq->isSequence) return false;
    if (seq->touched || seq->parent) {
        Log::Warning("Tween: a sequence cannot take new items once it has started or is nested");
        return false;
    }
    // The old end becomes the join point, so a tween joined next starts together with the
    // interval. Negative seconds add nothing.
    seq->lastInsert = seq->duration;
    seq->duration += std::max(0.0, seconds);
    return true;
}

// ---- playing ----

void TweenManager::Update(float scaledDt, float unscaledDt) {
    OpScope scope(*this);
    // Tweens created during this pass wait for the next one.
    const size_t count = _active.size();
    // Walks by index because a callback may create tweens and make the list reallocate. The list
    // cannot shrink here, since compaction waits for the scope to end.
    for (size_t i = 0; i < count; ++i) {
        TweenNode& node = *_nodes[_active[i]];
        // Killed tweens and tweens moved into a sequence can still be listed until the next
        // compaction, so both are skipped.
        if (!node.alive || node.parent || !node.playing || node.complete) continue;
        const float dt = node.unscaled ? unscaledDt : scaledDt;
        // A negative or NaN time counts as 0. Even a step of 0 can start a tween and runs its
        // OnUpdate.
        Step(node, dt > 0 ? dt : 0.0);
    }
}

void TweenManager::Step(TweenNode& n, double dt) {
    // Set even while the delay is running: from here on the tween can no longer go into a
    // sequence, nor a sequence take items.
    n.touched = true;
    if (!n.delayDone) {
        n.elapsedDelay += dt;
        if (n.elapsedDelay < n.delay - kTweenEps) return;
        // Time left over from the delay goes into the tween: 0.4 s waited of 0.5 and a step of 0.2
        // leave 0.1 to play.
        dt = std::max(0.0, n.elapsedDelay - n.delay);
        n.delayDone = true;
    }
    int64_t loop = n.loop;
    double pos = n.position;
    bool complete = false;
    if (n.duration <= 0) {
        // A loop of no length ends in the step that reaches it: all of them, or one per step for ever.
        if (n.loops >= 0) {
            loop = n.loops - 1;
            complete = true;
        } else {
            ++loop;
        }
        pos = 0;
    } else {
        const double total = pos + dt;
        // With a duration of 1, position 0.9 and a step of 0.3, one cycle passes and the position
        // becomes 0.2. A total of 0.999995 also counts as a full cycle, and the clamp on the next
        // line then keeps the position from going below 0.
        const auto cycles = static_cast<int64_t>(std::floor((total + kTweenEps) / n.duration));
        pos = std::max(0.0, total - static_cast<double>(cycles) * n.duration);
        loop += cycles;
        if (n.loops >= 0 && loop >= n.loops) {
            // A finished tween rests at the end of its last loop, not at the start of one that
            // does not exist; otherwise a Restart tween would jump back to its start value.
            loop = n.loops - 1;
            pos = n.duration;
            complete = true;
        }
    }
    const Run run{&n, n.serial};
    MoveTo(n, loop, pos, complete, Mode::Update, run);
    // The node can still be read even if a callback killed it, because its slot is not freed
    // before the scope ends. A callback may also have rewound it, so the state is looked at
    // afresh.
    if (n.alive && n.complete && n.autoKill) DoKill(n, false);
}

// Runs at the first move and not at creation, so the start value is the one in place then. Later
// rewinds keep that value.
void TweenManager::Startup(TweenNode& n) {
    n.started = true;
    if (!n.isSequence && n.value) n.value->Capture(n.relative);
}

// False tells the caller to return at once, up through all nested levels, without touching the
// state a callback has just changed.
bool TweenManager::Fire(std::function<void()>& callback, const Run& run) {
    Invoke(callback);
    return !run.Aborted();
}

// The one place where a tween's position changes. State is stored before the value is applied and
// before OnUpdate, so callbacks that query the tween see the new position. Returns false when a
// callback ended the run.
bool TweenManager::MoveTo(TweenNode& n, int64_t loop, double pos, bool complete, Mode mode, const Run& run) {
    if (!n.started) Startup(n);
    // Kept apart from started: a tween first moved by a jump without callbacks has its value
    // captured, but still gets OnStart when it later plays. A rewind leaves the flag set, so
    // OnStart does not repeat.
    if (!n.startFired && mode == Mode::Update) {
        n.startFired = true;
        if (!Fire(n.onStart, run)) return false;
    }
    const int64_t fromLoop = n.loop;
    const double fromPos = n.position;
    const bool wasComplete = n.complete;
    n.loop = loop;
    n.position = pos;
    n.complete = complete;

    if (n.isSequence) {
        if (!MoveSequence(n, fromLoop, fromPos, mode, run)) return false;
    } else if (n.value) {
        // Without a length there is no fraction to compute: the value is at its end once complete
        // or past the first loop, else at its start.
        const double progress =
            n.duration > 0 ? n.position / n.duration : (n.complete || n.loop > 0 ? 1.0 : 0.0);
        const bool backward = n.loopType == LoopType::Yoyo && n.loop % 2 == 1;
        // Time is mirrored before easing, so the way back retraces the same curve: a quarter into
        // an odd loop gives t = 0.75.
        const auto t = static_cast<float>(backward ? 1.0 - progress : progress);
        n.value->Apply(EaseValue(n.ease, t, n.overshoot));
    }

    // The value has been applied by now; only the callbacks are left out.
    if (mode == Mode::Silent) return !run.Aborted();
    if (!Fire(n.onUpdate, run)) return false;
    if (mode == Mode::Update && n.onStepComplete) {
        const bool forward = loop > fromLoop || (loop == fromLoop && pos >= fromPos);
        // One call for each loop boundary crossed, plus one for finishing. A tween of 3 loops
        // going from loop 0 to its end in one step gets 2 + 1 = 3. Moving backwards gives none.
        int64_t steps = forward ? (loop - fromLoop) + (n.complete && !wasComplete ? 1 : 0) : 0;
        for (; steps > 0; --steps) {
            if (!Fire(n.onStepComplete, run)) return false;
        }
    }
    // Only the change to complete counts, so moving a tween that is already complete does not
    // report it again.
    if (n.complete && !wasComplete && !Fire(n.onComplete, run)) return false;
    return true;
}

// Splits a move into stretches that stay within one loop, so that items in loops passed during a
// long step are still played. Expects the node to hold the new loop and position already; the old
// ones come as arguments.
bool TweenManager::MoveSequence(TweenNode& seq, int64_t fromLoop, double fromPos, Mode mode, const Run& run) {
    const double d = seq.duration;
    const bool yoyo = seq.loopType == LoopType::Yoyo;
    // The playhead on the timeline: a yoyo runs its odd loops from the end back to the start.
    auto head = [&](int64_t loop, double pos) { return yoyo && loop % 2 == 1 ? d - pos : pos; };
    const int64_t toLoop = seq.loop;
    const double toPos = seq.position;
    const bool forward = toLoop > fromLoop || (toLoop == fromLoop && toPos >= fromPos);

    if (forward) {
        int64_t loop = fromLoop;
        double pos = fromPos;
        while (true) {
            const double end = loop == toLoop ? toPos : d;
            // Going from 1.5 in loop 0 to 0.5 in loop 1, with a duration of 2, plays 1.5 to 2 and
            // then 0 to 0.5; a yoyo plays 1.5 to 2 and then 2 to 1.5.
            if (!Segment(seq, head(loop, pos), head(loop, end), mode, run)) return false;
            if (loop == toLoop) return true;
            ++loop;
            pos = 0;
            if (yoyo) {
                seq.entryPending = false;  // the turning point was just reached; it does not run twice
            } else {
                // The contents go back to their start before the next loop plays, and items at
                // time 0 become due again. A yoyo needs neither, as it plays on from where it
                // turned.
                if (!ResetChildren(seq, run)) return false;
                seq.entryPending = true;
            }
            // Landed exactly on a loop's start: that loop begins with the next step.
            if (loop == toLoop && toPos <= 0 && !seq.complete) return true;
        }
    }
    // Going back (a control, or a yoyo parent playing it backwards): within the loop, or from
    // that loop's start.
    if (toLoop == fromLoop) {
        if (!Segment(seq, head(fromLoop, fromPos), head(toLoop, toPos), mode, run)) return false;
    } else {
        // Loops in between are not played backwards: from loop 2 to position 1 of loop 0, the
        // contents are reset and then moved from 0 to 1.
        if (!ResetChildren(seq, run)) return false;
        seq.entryPending = true;
        if (!Segment(seq, 0, head(toLoop, toPos), mode, run)) return false;
    }
    // Back at the very start: what sits at time 0 runs again when it plays forward.
    if (toLoop == 0 && toPos <= 0) seq.entryPending = true;
    return true;
}

// Moves the playhead over one stretch, running callbacks it passes and placing each child by its
// end time. Going back visits items last to first, so where two tweens drive the same value the
// earlier one has the final word.
bool TweenManager::Segment(TweenNode& seq, double from, double to, Mode mode, const Run& run) {
    const bool forward = to >= from;
    // Used up by this stretch: it makes items exactly at the starting point count as passed.
    const bool entry = seq.entryPending;
    seq.entryPending = false;
    // The list cannot grow during the loop, because a touched or nested sequence refuses new
    // items.
    const size_t count = seq.items.size();
    for (size_t k = 0; k < count; ++k) {
        SequenceItem& item = seq.items[forward ? k : count - 1 - k];
        if (!item.child) {
            if (mode != Mode::Update) continue;
            const double t = item.at;
            // The starting point is excluded and the end included, so a callback at 0.5 runs once
            // when the head goes 0 to 0.5 and then 0.5 to 1. With entry set the start counts too,
            // which lets a callback at time 0 run.
            const bool passed =
                forward ? t <= to + kTweenEps && (t > from + kTweenEps || (entry && t >= from - kTweenEps))
                        : t >= to - kTweenEps && (t < from - kTweenEps || (entry && t <= from + kTweenEps));
            if (passed && !Fire(item.callback, run)) return false;
            continue;
        }
        TweenNode& c = *item.child;
        const bool reached = to >= item.at - kTweenEps;
        // A child not yet reached is left alone, so its start value is read only when the head
        // gets there, after earlier items have had their effect.
        if (!c.started && !reached) continue;
        double local = std::clamp(to - item.at, 0.0, item.length);
        // Snaps to the exact ends, so rounding cannot leave a child just short of complete or just
        // off its start.
        if (local > item.length - kTweenEps) local = item.length;
        if (local < kTweenEps) local = 0;
        // The reached test matters for items of no length, whose local time equals their length
        // even before the head arrives.
        const bool done = reached && local >= item.length;
        int64_t loop = 0;
        double pos = 0;
        if (done) {
            loop = c.loops - 1;
            pos = c.duration;
        } else if (c.duration > 0) {
            // A child at 2 with duration 1 and 3 loops, seen at time 3.5, has local time 1.5: loop
            // 1, position 0.5. The minimum keeps rounding from choosing a loop past the last.
            loop = std::min<int64_t>(static_cast<int64_t>(std::floor(local / c.duration)), c.loops - 1);
            pos = local - static_cast<double>(loop) * c.duration;
        }
        // A child already in place is skipped; without this, finished children would run OnUpdate
        // in every later step.
        if (c.started && c.complete == done && c.loop == loop && c.position == pos) continue;
        if (!MoveTo(c, loop, pos, done, mode, run)) return false;
    }
    return true;
}

// Goes last to first so that, where several tweens drive one value, the earliest start value is
// the one left standing.
bool TweenManager::ResetChildren(TweenNode& seq, const Run& run) {
    for (size_t k = seq.items.size(); k-- > 0;) {
        TweenNode* c = seq.items[k].child;
        // Moving an unstarted child would capture its start value too early.
        if (!c || !c->started) continue;
        if (c->loop == 0 && c->position == 0 && !c->complete) continue;
        if (!MoveTo(*c, 0, 0, false, Mode::Silent, run)) return false;
    }
    return true;
}

// ---- controls ----

bool TweenManager::DoComplete(TweenNode& n, bool withCallbacks) {
    if (!n.alive || n.parent || n.complete || n.loops < 0) return false;
    // Raised before the Run below is made: this ends any step of this tween further down the
    // stack, while the new run begins with the current serial.
    ++n.serial;
    n.touched = true;
    n.delayDone = true;
    const Run run{&n, n.serial};
    MoveTo(n, n.loops - 1, n.duration, true, withCallbacks ? Mode::Update : Mode::Jump, run);
    // A callback may have killed or rewound the tween, so its state decides here and not the
    // result of MoveTo.
    if (n.alive && n.complete) {
        n.playing = false;
        if (n.autoKill) DoKill(n, false);
    }
    return true;
}

// Marks the whole tree before any OnKill runs, so a kill callback finds the handles of all its
// members stale. Also ends a step in progress by raising the serial.
void TweenManager::MarkDead(TweenNode& n) {
    n.alive = false;
    ++n.serial;
    for (auto& item : n.items) {
        if (item.child) MarkDead(*item.child);
    }
}

// The sequence reports first, then its children in timeline order. The nodes are dead but still
// stored, as freeing comes later.
void TweenManager::FireKill(TweenNode& n) {
    Invoke(n.onKill);
    for (auto& item : n.items) {
        if (item.child) FireKill(*item.child);
    }
}

void TweenManager::DoKill(TweenNode& n, bool complete) {
    if (!n.alive || n.parent) return;
    if (complete) {
        DoComplete(n, false);
        // Completing may already have killed the tween through auto-kill or a callback; going on
        // would run OnKill twice.
        if (!n.alive) return;
    }
    MarkDead(n);
    _dirty = true;
    FireKill(n);
}

void TweenManager::DoRewind(TweenNode& n, bool includeDelay, bool play) {
    if (!n.alive || n.parent) return;
    ++n.serial;
    n.touched = true;
    if (includeDelay) {
        n.elapsedDelay = 0;
        n.delayDone = false;
    } else {
        n.delayDone = true;
    }
    // A started tween that is already at its start is not moved, so its OnUpdate does not run for
    // nothing.
    const bool atStart = n.started && n.loop == 0 && n.position == 0 && !n.complete;
    if (!atStart) {
        const Run run{&n, n.serial};
        // When a callback controls or kills the tween during the move, the later operation wins
        // and the flags below are left as it set them.
        if (!MoveTo(n, 0, 0, false, Mode::Jump, run)) return;
    }
    // Callbacks at time 0 are due again when it plays.
    n.entryPending = true;
    n.playing = play;
}

void TweenManager::DoGoto(TweenNode& n, double seconds, bool andPlay) {
    if (!n.alive || n.parent) return;
    ++n.serial;
    n.touched = true;
    n.delayDone = true;
    const double t = std::max(0.0, seconds);
    int64_t loop = 0;
    double pos = 0;
    bool complete = false;
    // With a duration of 2 and 3 loops, 6 s or more completes at loop 2, position 2, while 4.5 s
    // gives loop 2, position 0.5. A finite tween of no length completes for any time.
    if (n.loops >= 0 && t >= n.duration * n.loops - kTweenEps) {
        loop = n.loops - 1;
        pos = n.duration;
        complete = true;
    } else if (n.duration > 0) {
        loop = static_cast<int64_t>(std::floor((t + kTweenEps) / n.duration));
        pos = std::max(0.0, t - static_cast<double>(loop) * n.duration);
    }
    const Run run{&n, n.serial};
    if (!MoveTo(n, loop, pos, complete, Mode::Jump, run)) return;
    if (loop == 0 && pos == 0) n.entryPending = true;
    // Set after the move, so callbacks run during the jump still see the old playing state.
    n.playing = andPlay;
    if (n.complete && n.autoKill) DoKill(n, false);
}

// The flag means something different for each operation: complete first for Kill, run all
// callbacks for Complete, include the delay for Rewind and Restart, play on for Goto.
bool TweenManager::ApplyOp(TweenNode& n, Op op, bool flag, double seconds) {
    // Checked again for each tween, since a callback run for an earlier match may have killed this
    // one or put it into a sequence.
    if (!n.alive || n.parent) return false;
    switch (op) {
        case Op::Kill:
            DoKill(n, flag);
            return true;
        case Op::Complete:
            return DoComplete(n, flag);
        case Op::Play:
            n.playing = true;
            return true;
        case Op::Pause:
            n.playing = false;
            return true;
        case Op::Rewind:
            DoRewind(n, flag, false);
            return true;
        case Op::Restart:
            DoRewind(n, flag, true);
            return true;
        case Op::Goto:
            DoGoto(n, seconds, flag);
            return true;
    }
    return false;
}

// Resolves inside the scope, so the node stays allocated until the operation and its callbacks are
// over. A stale handle gives false without a warning.
bool TweenManager::HandleOp(uint32_t slot, uint32_t generation, Op op, bool flag, double seconds) {
    OpScope scope(*this);
    TweenNode* node = Resolve(slot, generation);
    if (node && node->parent) {
        Log::Warning("Tween: a tween inside a sequence is controlled through its sequence");
        return false;
    }
    return node && ApplyOp(*node, op, flag, seconds);
}

bool TweenManager::Matches(const TweenNode& n, std::string_view id, const void* target, bool all) const {
    if (!n.alive || n.parent) return false;
    if (all) return true;
    // A non-null target is compared instead of the id, never together with it.
    return target ? n.target == target : n.id == id;
}

int TweenManager::ForEachMatch(std::string_view id, const void* target, bool all, Op op, bool flag,
                               double seconds) {
    OpScope scope(*this);
    // Matches are collected before anything is applied, because callbacks may change the active
    // list. Tweens they create are not affected by this operation.
    auto& matches = scope.Scratch();
    for (uint32_t slot : _active) {
        TweenNode* node = _nodes[slot].get();
        if (Matches(*node, id, target, all)) matches.push_back(node);
    }
    int count = 0;
    for (TweenNode* node : matches) {
        // Counts only the tweens the operation took effect on, so those already complete do not
        // add to the result of Complete.
        if (ApplyOp(*node, op, flag, seconds)) ++count;
    }
    return count;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    return ForEachMatch(id, nullptr, false, Op::Kill, complete, 0);
}
int TweenManager::Complete(std::string_view id, bool withCallbacks) {
    return ForEachMatch(id, nullptr, false, Op::Complete, withCallbacks, 0);
}
int TweenManager::Play(std::string_view id) {
    return ForEachMatch(id, nullptr, false, Op::Play, false, 0);
}
int TweenManager::Pause(std::string_view id) {
    return ForEachMatch(id, nullptr, false, Op::Pause, false, 0);
}
int TweenManager::Rewind(std::string_view id, bool includeDelay) {
    return ForEachMatch(id, nullptr, false, Op::Rewind, includeDelay, 0);
}
int TweenManager::Restart(std::string_view id, bool includeDelay) {
    return ForEachMatch(id, nullptr, false, Op::Restart, includeDelay, 0);
}
int TweenManager::Goto(std::string_view id, float seconds, bool andPlay) {
    return ForEachMatch(id, nullptr, false, Op::Goto, andPlay, seconds);
}

int TweenManager::KillTarget(const void* target, bool complete) {
    // Null is turned away here because ForEachMatch would read it as a search by id.
    return target ? ForEachMatch({}, target, false, Op::Kill, complete, 0) : 0;
}
int TweenManager::CompleteTarget(const void* target, bool withCallbacks) {
    return target ? ForEachMatch({}, target, false, Op::Complete, withCallbacks, 0) : 0;
}
int TweenManager::PlayTarget(const void* target) {
    return target ? ForEachMatch({}, target, false, Op::Play, false, 0) : 0;
}
int TweenManager::PauseTarget(const void* target) {
    return target ? ForEachMatch({}, target, false, Op::Pause, false, 0) : 0;
}
int TweenManager::RewindTarget(const void* target, bool includeDelay) {
    return target ? ForEachMatch({}, target, false, Op::Rewind, includeDelay, 0) : 0;
}

int TweenManager::KillAll(bool complete) {
    return ForEachMatch({}, nullptr, true, Op::Kill, complete, 0);
}

// ---- queries ----

bool TweenManager::IsTweening(std::string_view id) const {
    // A completed tween that was not killed still counts here, but not in IsPlaying.
    for (uint32_t slot : _active) {
        if (Matches(*_nodes[slot], id, nullptr, false)) return true;
    }
    return false;
}

bool TweenManager::IsPlaying(std::string_view id) const {
    for (uint32_t slot : _active) {
        const TweenNode& n = *_nodes[slot];
        if (Matches(n, id, nullptr, false) && n.playing && !n.complete) return true;
    }
    return false;
}

bool TweenManager::IsTweeningTarget(const void* target) const {
    if (!target) return false;
    for (uint32_t slot : _active) {
        if (Matches(*_nodes[slot], {}, target, false)) return true;
    }
    return false;
}

// Handles come in creation order, which compaction preserves.
std::vector<Tween> TweenManager::TweensById(std::string_view id) const {
    std::vector<Tween> found;
    for (uint32_t slot : _active) {
        if (Matches(*_nodes[slot], id, nullptr, false)) found.push_back(HandleOf(*_nodes[slot]));
    }
    return found;
}

Tween TweenManager::FirstById(std::string_view id) const {
    for (uint32_t slot : _active) {
        if (Matches(*_nodes[slot], id, nullptr, false)) return HandleOf(*_nodes[slot]);
    }
    return Tween();
}

// A sequence counts as one, whatever it contains. The list size would be wrong, since killed and
// nested entries can linger in it.
int TweenManager::ActiveCount() const {
    int count = 0;
    for (uint32_t slot : _active)
        count += Matches(*_nodes[slot], {}, nullptr, true) ? 1 : 0;
    return count;
}

int TweenManager::PlayingCount() const {
    int count = 0;
    for (uint32_t slot : _active) {
        const TweenNode& n = *_nodes[slot];
        count += Matches(n, {}, nullptr, true) && n.playing && !n.complete ? 1 : 0;
    }
    return count;
}

// ---- storage ----

void TweenManager::Compact() {
    _dirty = false;
    size_t kept = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        TweenNode& node = *_nodes[_active[i]];
        // A child listed after its sequence has been freed by the time the loop gets here; the
        // flag keeps its slot from entering the free list twice.
        if (node.freed) continue;  // went with the sequence it was in
        if (!node.alive && !node.parent) {
            Free(node);
        } else if (!node.parent) {
            _active[kept++] = _active[i];
        }
        // A tween that went into a sequence leaves the list; its sequence frees it.
    }
    _active.resize(kept);
}

void TweenManager::Free(TweenNode& node) {
    // Children go first, while the item list that names them still exists.
    for (auto& item : node.items) {
        if (item.child) Free(*item.child);
    }
    node.Reset();
    _free.push_back(node.slot);
}

}  // namespace flasko
