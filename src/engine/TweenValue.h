#pragma once
// What a tween animates: a value read through a getter when the tween starts and written
// through a setter on every step. Typed values cover float, Vec2, Vec3 and Color; anything
// else goes through a float.
#include <functional>
#include <optional>

#include "engine/Math.h"

namespace flasko {

class TweenValue {
public:
    virtual ~TweenValue() = default;
    // Called once, when the tween starts: reads the start value (and the end of a relative tween).
    virtual void Capture(bool relative) = 0;
    // Writes the value for the eased fraction `e` (0 = start, 1 = end; Back curves go past both).
    virtual void Apply(float e) = 0;
};

inline float TweenAdd(float a, float b) {
    return a + b;
}
inline Vec2 TweenAdd(Vec2 a, Vec2 b) {
    return a + b;
}
inline Vec3 TweenAdd(Vec3 a, Vec3 b) {
    return a + b;
}
inline Color TweenAdd(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

template <class T>
class TypedTweenValue final : public TweenValue {
public:
    TypedTweenValue(std::function<T()> getter, std::function<void(T)> setter, T end, std::optional<T> from)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end), _target(end), _from(from) {}

    void Capture(bool relative) override {
        _start = _from ? *_from : (_getter ? _getter() : T{});
        _end = relative ? TweenAdd(_start, _target) : _target;
    }
    void Apply(float e) override {
        if (_setter) _setter(Lerp(_start, _end, e));
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end;
    T _target;  // the end value as given: absolute, or an offset for a relative tween
    std::optional<T> _from;
};

}  // namespace flasko
