/*
 * Forwards static calls to the single TweenManager and keeps no state of its own, so tweens made
 * here and through the manager share the same ids, targets and lifetime.
 */
#pragma once
// Short calls on the game's tween manager (TweenManager::Instance()); the rules are the manager's.
#include "engine/TweenManager.h"

namespace flasko {

// Covers only part of the manager: Custom, Goto, KillAll and the target forms of play, pause and
// rewind, for example, are reached through TweenManager::Instance().
class Tweens {
public:
    // T can't be deduced from a lambda, so callers passing lambdas name it, as in To<float>(...).
    template <class T>
    static Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
        return TweenManager::Instance().To<T>(std::move(getter), std::move(setter), end, duration);
    }
    template <class T>
    static Tween FromTo(std::function<T()> getter, std::function<void(T)> setter, T from, T end,
                        float duration) {
        // The manager calls the setter with the from value before this returns, so whatever the
        // setter touches must already exist.
        return TweenManager::Instance().FromTo<T>(std::move(getter), std::move(setter), from, end, duration);
    }
    static Sequence NewSequence() { return TweenManager::Instance().NewSequence(); }
    static Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                       const ShakeOptions& o) {
        return TweenManager::Instance().Shake(std::move(getter), std::move(setter), o);
    }
    static Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                       const PunchOptions& o) {
        return TweenManager::Instance().Punch(std::move(getter), std::move(setter), o);
    }

    // Returns how many top-level tweens were acted on, as the other int calls here do; 0 means
    // none matched.
    static int Kill(std::string_view id, bool complete = false) {
        return TweenManager::Instance().Kill(id, complete);
    }
    static int Complete(std::string_view id, bool withCallbacks = false) {
        return TweenManager::Instance().Complete(id, withCallbacks);
    }
    static int Play(std::string_view id) { return TweenManager::Instance().Play(id); }
    static int Pause(std::string_view id) { return TweenManager::Instance().Pause(id); }
    // Takes no includeDelay, so the manager's default of true applies here and in Restart: the
    // delay is waited again.
    static int Rewind(std::string_view id) { return TweenManager::Instance().Rewind(id); }
    static int Restart(std::string_view id) { return TweenManager::Instance().Restart(id); }
    static int KillTarget(const void* target, bool complete = false) {
        return TweenManager::Instance().KillTarget(target, complete);
    }
    static int CompleteTarget(const void* target, bool withCallbacks = false) {
        return TweenManager::Instance().CompleteTarget(target, withCallbacks);
    }
    static bool IsTweening(std::string_view id) { return TweenManager::Instance().IsTweening(id); }
    static std::vector<Tween> TweensById(std::string_view id) {
        return TweenManager::Instance().TweensById(id);
    }
    static Tween FirstById(std::string_view id) { return TweenManager::Instance().FirstById(id); }
};

}  // namespace flasko
