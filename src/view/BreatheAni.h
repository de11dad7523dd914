#pragma once
// The breathing of an offer button: after a pause it grows and shrinks twice, for ever.
#include "engine/Component.h"
#include "engine/Tween.h"

namespace flasko {

class BreatheAni : public Clonable<BreatheAni> {
public:
    BreatheAni() = default;

    float Interval() const { return _interval; }  // pause before each pair of breaths
    void SetInterval(float seconds) { _interval = seconds; }
    float Duration() const { return _duration; }  // one grow or one shrink
    void SetDuration(float seconds) { _duration = seconds; }
    float Scale() const { return _scale; }
    void SetScale(float scale) { _scale = scale; }
    bool IsAutoPlay() const { return _isAutoPlay; }  // starts by itself when the object starts
    void SetIsAutoPlay(bool on) { _isAutoPlay = on; }

    void PlayBreatheAni();  // nothing while playing
    void StopBreatheAni();  // back to scale 1; nothing while stopped
    bool IsPlaying() const { return _isPlaying; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    float _interval = 1;
    float _duration = 0.25f;
    float _scale = 1.1f;
    bool _isAutoPlay = false;
    Fresh<bool> _isPlaying{false};
    Fresh<Sequence> _sequence;
};

}  // namespace flasko
