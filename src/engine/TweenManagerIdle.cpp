// When the tweens next change anything: lets an idle app loop sleep through a sequence's pause
// (an interval with no tween running in it) instead of stepping frames that change nothing.
#include <algorithm>
#include <limits>

#include "engine/TweenManager.h"
#include "engine/TweenNode.h"

namespace flasko {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// Seconds of the sequence's own time until its playhead reaches a tween or a callback, or the end
// of the loop (where it starts again or completes); 0 while a tween in it runs.
double UntilNextItem(const TweenNode& seq) {
    const double d = seq.duration;
    const bool backward = seq.loopType == LoopType::Yoyo && seq.loop % 2 == 1;
    const double head = backward ? d - seq.position : seq.position;
    double soonest = backward ? head : d - head;
    for (const SequenceItem& item : seq.items) {
        const double start = item.at, end = item.at + item.length;
        if (item.child && head > start - 1e-9 && head < end + 1e-9) return 0;
        if (!backward && start > head) soonest = std::min(soonest, start - head);
        if (backward && end < head) soonest = std::min(soonest, head - end);
    }
    return std::max(0.0, soonest);
}

}  // namespace

double TweenManager::SecondsUntilChange(float timeScale) const {
    double soonest = kNever;
    for (uint32_t slot : _active) {
        const TweenNode& n = *_nodes[slot];
        if (!n.alive || n.parent || !n.playing || n.complete) continue;
        const double rate = n.unscaled ? 1.0 : timeScale;
        if (rate <= 0) continue;  // game time stands still
        double untilChange = 0;
        if (!n.delayDone) {
            untilChange = std::max(0.0, n.delay - n.elapsedDelay);
        } else if (n.isSequence && n.touched && !n.entryPending && !n.onUpdate && n.duration > 0) {
            untilChange = UntilNextItem(n);
        }
        if (untilChange <= 0) return 0;
        soonest = std::min(soonest, untilChange / rate);
    }
    return soonest;
}

}  // namespace flasko
