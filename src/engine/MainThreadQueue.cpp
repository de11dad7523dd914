/*
 * Carries actions from posting threads to the thread that calls Drain. One mutex guards the list
 * and the wake callback, but neither actions nor the callback run under it.
 */
#include "engine/MainThreadQueue.h"

#include <chrono>

namespace flasko {

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> action) {
    std::function<void()> wake;
    {
        std::lock_guard lock(_mutex);
        _actions.push_back(std::move(action));
        // Copied under the lock and called after it, so the callback may use the queue itself.
        wake = _wake;
    }
    _posted.notify_all();
    if (wake) wake();
}

void MainThreadQueue::SetWakeAction(std::function<void()> wake) {
    std::lock_guard lock(_mutex);
    _wake = std::move(wake);
}

size_t MainThreadQueue::Drain() {
    {
        std::lock_guard lock(_mutex);
        if (_actions.empty()) return 0;
        // The swap leaves _actions empty for new posts, so a running action can call Post without
        // deadlock.
        _running.swap(_actions);
    }
    const size_t n = _running.size();
    for (auto& action : _running)
        action();
    _running.clear();  // keeps its capacity, so a steady stream allocates nothing
    return n;
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _actions.size();
}

void MainThreadQueue::WaitFor(double seconds) {
    std::unique_lock lock(_mutex);
    _posted.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !_actions.empty(); });
}

}  // namespace flasko
