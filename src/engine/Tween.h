#pragma once
// Handles on tweens and sequences. A handle is a small value that names a tween owned by its
// TweenManager; it goes stale when the tween is killed (every call on a stale or empty handle
// does nothing and every query answers "not there"), so keeping one around is always safe.
//
// Life of a tween: it is created playing and takes its first step in the manager's next Update.
// After its delay it starts: the start value is read (unless a start value was given), OnStart
// runs, and the value moves to the end over the duration, once per loop. A loop plays from the
// start again (Restart) or back and forth (Yoyo). OnUpdate runs after every step, OnStepComplete
// after every loop, OnComplete once at the end, OnKill when the tween goes away. A completed
// tween is killed at once unless auto-kill was switched off.
//
// Tweens inside a sequence are played by their sequence: controls on their own handles do
// nothing and id or target operations do not see them; control the sequence instead.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/TweenEase.h"

namespace flasko {

class TweenManager;
struct TweenNode;

class Tween {
public:
    Tween() = default;

    // Settings; each returns the handle for chaining.
    Tween& SetId(std::string id);
    Tween& SetTarget(const void* target);  // the object animated, for "every tween of this object"
    Tween& SetEase(Ease ease, float overshoot = DefaultOvershoot);
    // Timing settings apply only before the tween has started and while it is not in a sequence.
    Tween& SetDelay(float seconds);                                 // before the first loop only
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: for ever
    Tween& SetRelative(bool relative = true);  // the end value is an offset from the start value
    Tween& SetUpdate(bool unscaled);           // run on unscaled time (not slowed or stopped by time scale)
    Tween& SetAutoKill(bool autoKill);         // false: a completed tween stays and can be rewound
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Controls (see TweenManager for the exact rules of each).
    void Play() const;
    void Pause() const;
    // Jumps to the end: OnUpdate and OnComplete run. Without `withCallbacks` the callbacks placed
    // inside a sequence and the OnStart/OnStepComplete of everything are skipped. False when
    // nothing happened (stale, already complete, or looping for ever).
    bool Complete(bool withCallbacks = false) const;
    void Kill(bool complete = false) const;
    void Rewind(bool includeDelay = true) const;           // back to the start, paused
    void Restart(bool includeDelay = true) const;          // back to the start, playing
    void Goto(float seconds, bool andPlay = false) const;  // seconds into the loops, delay excluded

    // Queries.
    bool IsActive() const;   // alive: not killed
    bool IsPlaying() const;  // alive, not paused and not complete
    bool IsComplete() const;
    bool IsInSequence() const;
    float Duration(bool includeLoops = true) const;  // without the delay; infinite for endless loops
    float Elapsed(bool includeLoops = true) const;   // without the delay
    int CompletedLoops() const;
    const std::string& Id() const;

    bool operator==(const Tween& o) const {
        return _manager == o._manager && _slot == o._slot && _generation == o._generation;
    }

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t slot, uint32_t generation)
        : _manager(manager), _slot(slot), _generation(generation) {}
    TweenNode* Node() const;

    TweenManager* _manager = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

// A timeline of tweens, intervals and callbacks. Items are placed while it is built, before its
// first step; its duration is then known. A nested tween keeps its own delay, loops and ease and
// fills delay + duration × loops of the timeline (endless loops count as one). Sequences nest.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);  // at the current end
    Sequence& Join(const Tween& tween);    // with the tween or interval placed last
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    Sequence& SetId(std::string id) {
        Tween::SetId(std::move(id));
        return *this;
    }
    Sequence& SetTarget(const void* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetUpdate(bool unscaled) {
        Tween::SetUpdate(unscaled);
        return *this;
    }
    Sequence& SetAutoKill(bool autoKill) {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    Sequence& OnStart(std::function<void()> cb) {
        Tween::OnStart(std::move(cb));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> cb) {
        Tween::OnUpdate(std::move(cb));
        return *this;
    }
    Sequence& OnStepComplete(std::function<void()> cb) {
        Tween::OnStepComplete(std::move(cb));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> cb) {
        Tween::OnComplete(std::move(cb));
        return *this;
    }
    Sequence& OnKill(std::function<void()> cb) {
        Tween::OnKill(std::move(cb));
        return *this;
    }

private:
    friend class TweenManager;
    using Tween::Tween;
};

}  // namespace flasko
