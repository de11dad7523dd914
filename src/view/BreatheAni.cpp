/*
 * Loops a scale sequence on its node, with a playing flag that keeps a second sequence from
 * starting over the first. Start() or a caller begins it; stopping or destruction kills it.
 */
#include "view/BreatheAni.h"

#include "engine/Node.h"
#include "engine/Tweens.h"
#include "view/NodeTweens.h"

namespace flasko {

namespace {

Tween ScaleTo(Node& node, float scale, float duration) {
    return NodeTweens::LocalScale(node, Vec3(scale, scale, 1), duration).SetEase(Ease::InOutQuad);
}

}  // namespace

void BreatheAni::Start() {
    if (_isAutoPlay) PlayBreatheAni();
}

void BreatheAni::OnDestroy() {
    _sequence->Kill();
    _isPlaying = false;
}

void BreatheAni::PlayBreatheAni() {
    if (_isPlaying || !GetNode()) return;
    _isPlaying = true;
    Node& node = *GetNode();
    _sequence = Tweens::NewSequence();
    // With the defaults one loop lasts 1 + 4 x 0.25 = 2 s. The settings are read here, so changing
    // them during play has no effect until the next start.
    _sequence->AppendInterval(_interval)
        .Append(ScaleTo(node, _scale, _duration))
        .Append(ScaleTo(node, 1, _duration))
        .Append(ScaleTo(node, _scale, _duration))
        .Append(ScaleTo(node, 1, _duration))
        .SetLoops(-1)
        .SetTarget(&node);
}

void BreatheAni::StopBreatheAni() {
    if (!_isPlaying) return;
    // Killed before the scale is reset, or a running tween could overwrite it.
    _sequence->Kill();
    _sequence = Sequence();
    if (Node* node = GetNode()) node->SetLocalScale(Vec3(1, 1, 1));
    _isPlaying = false;
}

}  // namespace flasko
