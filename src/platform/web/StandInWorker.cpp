// The page's stand-in worker: a page has no thread to answer on, so each job waits on the
// browser's timer (the engine's wall-clock delay) and runs on the main thread. Stop drops every
// job that has not run yet.
#include "platform/StandInWorker.h"

#include <algorithm>
#include <cmath>

#include "engine/WallClockDelay.h"

namespace flasko {

StandInWorker::StandInWorker() = default;

StandInWorker::~StandInWorker() {
    Stop();
}

void StandInWorker::Post(std::function<void()> job, double delaySeconds) {
    if (_stopping) return;
    const int milliseconds = static_cast<int>(std::lround(std::max(0.0, delaySeconds) * 1000));
    WallClockDelay::Schedule(milliseconds, [open = _open, job = std::move(job)] {
        if (open->load()) job();
    });
}

void StandInWorker::Stop() {
    _stopping = true;
    _open->store(false);
}

void StandInWorker::Run() {}

}  // namespace flasko
