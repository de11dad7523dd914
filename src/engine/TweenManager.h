#pragma once
// Owns and plays every tween. The app loop calls Update once per frame; everything else is
// creation, control and queries. Main thread only.
//
// Timing rules (all deterministic under a stepped clock):
// - A tween created at any moment takes its first step in the next Update that begins after
//   its creation (one created inside a callback during Update waits for the next Update).
// - Time left over when a delay or a loop ends carries into the same step.
// - Times within 10 microseconds of an end count as reaching it, so stepped frames that add
//   up to a duration land on it despite rounding.
// - Inside a sequence, a nested tween starts (reads its start value, runs OnStart) when the
//   sequence's playhead reaches it, and a callback runs when the playhead passes its time.
//   Several items reached in one step are processed in timeline order.
//
// Controls, by handle, id or target:
// - Complete jumps to the end of the last loop (an endless tween has none: nothing happens),
//   skipping any delay and reading the start value first if the tween had not started. OnUpdate
//   and OnComplete run, for the tween and for each tween inside it that reaches its end on the
//   way. Without `withCallbacks`, the callbacks placed inside a sequence and every OnStart and
//   OnStepComplete are skipped; with it, everything runs as if the rest had played in one step.
//   A completed tween is then killed unless its auto-kill is off.
// - Kill stops a tween where it is and drops it with everything it holds; OnKill runs, the
//   sequence's first. With `complete`, Complete (without inside callbacks) comes first.
// - Play and Pause resume and hold; a complete tween stays complete until rewound.
// - Rewind puts the start values back and pauses (OnUpdate runs); Restart does the same and
//   plays. With `includeDelay` the delay is waited again. OnStart runs once in a tween's life.
// - Goto places it that many seconds into its loops without running callbacks placed inside a
//   sequence; it stays paused unless `andPlay`. Reaching the end completes it.
// Id and target operations act on the top-level tweens that match, in creation order, and
// return how many they acted on. Callbacks may create, control and kill tweens (themselves
// included) at any time; a tween killed or moved from a callback stops its step at once.
//
// Tweens ease OutQuad unless told otherwise (SetDefaultEase changes that); a sequence's own time
// is linear and each tween in it keeps its own ease.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BrioSingleton.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/TweenShake.h"
#include "engine/TweenValue.h"

namespace flasko {

struct TweenNode;

class TweenManager : public BrioSingleton<TweenManager> {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Creation. `To` reads the start value through the getter when the tween starts; `FromTo`
    // starts from the given value and writes it at once, so the first drawn frame shows it.
    template <class T>
    Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
        return CreateTween(
            std::make_unique<TypedTweenValue<T>>(std::move(getter), std::move(setter), end, std::nullopt),
            duration);
    }
    template <class T>
    Tween FromTo(std::function<T()> getter, std::function<void(T)> setter, T from, T end, float duration) {
        if (setter) setter(from);
        return CreateTween(
            std::make_unique<TypedTweenValue<T>>(std::move(getter), std::move(setter), end, from), duration);
    }
    // A tween of any other value; `apply` gets the eased fraction (0 = start, 1 = end).
    Tween Custom(std::unique_ptr<TweenValue> value, float duration);
    Sequence NewSequence();

    // Shakes and punches of a position around the value it has when they start; they end
    // exactly on it. Linear unless another ease is set.
    Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const ShakeOptions& options);
    Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const PunchOptions& options);

    // One step of every playing tween: `scaledDt` for game-time tweens, `unscaledDt` for those
    // set to unscaled time.
    void Update(float scaledDt, float unscaledDt);

    // Control by id. Kill with `complete` completes first (callbacks inside sequences skipped).
    int Kill(std::string_view id, bool complete = false);
    int Complete(std::string_view id, bool withCallbacks = false);
    int Play(std::string_view id);
    int Pause(std::string_view id);
    int Rewind(std::string_view id, bool includeDelay = true);
    int Restart(std::string_view id, bool includeDelay = true);
    int Goto(std::string_view id, float seconds, bool andPlay = false);

    // Control by target object.
    int KillTarget(const void* target, bool complete = false);
    int CompleteTarget(const void* target, bool withCallbacks = false);
    int PlayTarget(const void* target);
    int PauseTarget(const void* target);
    int RewindTarget(const void* target, bool includeDelay = true);

    int KillAll(bool complete = false);

    // Queries on top-level tweens.
    bool IsTweening(std::string_view id) const;  // any alive tween with the id
    bool IsPlaying(std::string_view id) const;   // any of them playing
    bool IsTweeningTarget(const void* target) const;
    std::vector<Tween> TweensById(std::string_view id) const;  // in creation order
    Tween FirstById(std::string_view id) const;                // empty handle when none
    int ActiveCount() const;                                   // alive top-level tweens
    int PlayingCount() const;                                  // of those, playing
    // Real seconds until a playing tween next changes a value or runs a callback, game-time tweens
    // counted at `timeScale`: 0 while one runs, more while the sequences wait in their intervals,
    // infinity when none plays.
    double SecondsUntilChange(float timeScale) const;

    void SetDefaultEase(Ease ease) { _defaultEase = ease; }
    Ease DefaultEase() const { return _defaultEase; }
    // Seeds the shakes created without a seed of their own.
    void SetRandomSeed(uint64_t seed) { _seed = seed; }

private:
    friend class Tween;
    friend class Sequence;
    struct Run;
    enum class Mode;
    enum class Op { Kill, Complete, Play, Pause, Rewind, Restart, Goto };
    class OpScope;

    Tween CreateTween(std::unique_ptr<TweenValue> value, float duration);
    uint32_t Allocate();
    TweenNode* Resolve(uint32_t slot, uint32_t generation) const;
    Tween HandleOf(const TweenNode& node) const;

    // Sequence building; `at` NaN appends at the end.
    bool AddToSequence(uint32_t seqSlot, uint32_t seqGen, double at, const Tween& tween, bool join);
    bool AddCallback(uint32_t seqSlot, uint32_t seqGen, std::optional<double> at,
                     std::function<void()> callback);
    bool AddInterval(uint32_t seqSlot, uint32_t seqGen, double seconds);

    void Step(TweenNode& node, double dt);
    void Startup(TweenNode& node);
    bool Fire(std::function<void()>& callback, const Run& run);
    bool MoveTo(TweenNode& node, int64_t loop, double position, bool complete, Mode mode, const Run& run);
    bool MoveSequence(TweenNode& seq, int64_t fromLoop, double fromPos, Mode mode, const Run& run);
    bool Segment(TweenNode& seq, double from, double to, Mode mode, const Run& run);
    bool ResetChildren(TweenNode& seq, const Run& run);

    bool DoComplete(TweenNode& node, bool withCallbacks);
    void DoKill(TweenNode& node, bool complete);
    void DoRewind(TweenNode& node, bool includeDelay, bool play);
    void DoGoto(TweenNode& node, double seconds, bool andPlay);
    void MarkDead(TweenNode& node);
    void FireKill(TweenNode& node);
    bool ApplyOp(TweenNode& node, Op op, bool flag, double seconds);
    bool HandleOp(uint32_t slot, uint32_t generation, Op op, bool flag, double seconds);
    bool Matches(const TweenNode& node, std::string_view id, const void* target, bool all) const;
    int ForEachMatch(std::string_view id, const void* target, bool all, Op op, bool flag, double seconds);
    void Compact();
    void Free(TweenNode& node);

    std::vector<std::unique_ptr<TweenNode>> _nodes;  // slots; addresses stay put
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active;                 // top-level tweens in creation order
    std::deque<std::vector<TweenNode*>> _scratch;  // per nesting depth, for id operations
    int _depth = 0;
    bool _dirty = false;
    Ease _defaultEase = Ease::OutQuad;
    uint64_t _seed = 0x5eed5eedULL;
};

}  // namespace flasko
