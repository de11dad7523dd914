#pragma once
// The state of one tween or sequence inside TweenManager. Not for use outside the tween code.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/TweenEase.h"
#include "engine/TweenValue.h"

namespace flasko {

struct TweenNode;

// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    double at = 0;      // where it starts (a nested tween's own delay already added)
    double length = 0;  // duration × loops of a nested tween; 0 for a callback
    TweenNode* child = nullptr;
    std::function<void()> callback;
};

struct TweenNode {
    uint32_t slot = 0;
    uint32_t generation = 1;
    bool alive = false;
    bool freed = false;  // in the free list
    bool isSequence = false;
    TweenNode* parent = nullptr;

    // Settings.
    std::string id;
    const void* target = nullptr;
    double duration = 0;  // one loop
    int loops = 1;        // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = DefaultOvershoot;
    double delay = 0;
    bool relative = false;
    bool unscaled = false;
    bool autoKill = true;

    // Play state. Position is (completed loops, time into the current loop); a complete tween
    // sits at (loops - 1, duration).
    bool playing = true;
    bool touched = false;     // has been stepped or moved: its timing and contents are fixed
    bool started = false;     // start values read
    bool startFired = false;  // OnStart has run
    bool complete = false;
    bool delayDone = false;
    bool entryPending = true;  // a sequence's callbacks at its playhead still run on the next step
    double elapsedDelay = 0;
    int64_t loop = 0;
    double position = 0;
    uint32_t serial = 0;  // bumped by every control that moves or kills it, to stop a step in progress

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::unique_ptr<TweenValue> value;  // a tween's value
    std::vector<SequenceItem> items;    // a sequence's timeline, ordered by start
    double lastInsert = 0;              // where Join places the next tween

    TweenNode* Root() {
        TweenNode* n = this;
        while (n->parent)
            n = n->parent;
        return n;
    }
    double Elapsed() const { return static_cast<double>(loop) * duration + position; }
    double FullDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    }

    // Back to an unused slot; the generation moves on so old handles go stale.
    void Reset() {
        const uint32_t keepSlot = slot;
        const uint32_t nextGeneration = generation + 1;
        *this = TweenNode();
        slot = keepSlot;
        generation = nextGeneration;
        freed = true;
    }
};

}  // namespace flasko
