/*
 * Runs posted jobs one after another on a single thread, taking them from a map sorted by due
 * time. Post and Stop change that map under the mutex and wake the thread through the condition
 * variable.
 */
#include "platform/StandInWorker.h"

namespace flasko {

// The thread is the last member, so the mutex, map and flag exist before Run touches them.
StandInWorker::StandInWorker() : _thread([this] { Run(); }) {}

StandInWorker::~StandInWorker() {
    Stop();
    if (_thread.joinable()) _thread.detach();  // destroyed by one of its own jobs
}

void StandInWorker::Post(std::function<void()> job, double delaySeconds) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _jobs.emplace(due, std::move(job));
    }
    _changed.notify_one();
}

void StandInWorker::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _changed.notify_one();
    // A job may call Stop itself, and a thread cannot join itself.
    if (_thread.joinable() && !OnWorker()) _thread.join();
}

void StandInWorker::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_jobs.empty()) {
            _changed.wait(lock);
            continue;
        }
        const auto due = _jobs.begin()->first;
        if (Clock::now() < due) {
            // A job posted meanwhile ends this wait, and the loop looks up the earliest due time
            // again.
            _changed.wait_until(lock, due);
            continue;
        }
        auto job = std::move(_jobs.begin()->second);
        _jobs.erase(_jobs.begin());
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace flasko
