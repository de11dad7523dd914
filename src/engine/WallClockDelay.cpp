/*
 * Keeps delayed actions in a heap with the earliest deadline on top and hands them to the
 * main-thread queue when due, so no action runs on the worker thread. Schedule adds a task and
 * wakes the worker, which sleeps until the top deadline. One mutex guards the heap, the counter
 * and the stop flag. The first Add starts the thread, and an Add after Shutdown starts a new one.
 */
#include "engine/WallClockDelay.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "engine/MainThreadQueue.h"

namespace flasko {

namespace {

using Clock = std::chrono::steady_clock;

struct Task {
    Clock::time_point due;
    uint64_t order;
    std::shared_ptr<std::atomic<bool>> cancelled;
    std::function<void()> action;
    // Equal deadlines fall back to the order of adding, so two delays due at the same instant post
    // first come, first served.
    bool operator>(const Task& o) const { return due != o.due ? due > o.due : order > o.order; }
};

class DelayWorker {
public:
    ~DelayWorker() { Stop(); }

    void Add(Task task) {
        {
            std::lock_guard lock(_mutex);
            task.order = _next++;
            _tasks.push(std::move(task));
            if (!_thread.joinable()) {
                _stop = false;
                _thread = std::thread([this] { Run(); });
            }
        }
        _wake.notify_all();
    }

    void Stop() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
            while (!_tasks.empty())
                _tasks.pop();
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        while (!_stop) {
            if (_tasks.empty()) {
                _wake.wait(lock);
                continue;
            }
            auto due = _tasks.top().due;
            if (Clock::now() < due) {
                // A new task may be due sooner and a wait can end early, so the loop reads the top
                // again after waking.
                _wake.wait_until(lock, due);
                continue;
            }
            Task task = _tasks.top();
            _tasks.pop();
            lock.unlock();
            // Posted without the lock, so Add isn't held up. A Cancel after this check no longer
            // stops the action.
            if (!task.cancelled->load()) MainThreadQueue::Instance().Post(std::move(task.action));
            lock.lock();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::priority_queue<Task, std::vector<Task>, std::greater<Task>> _tasks;
    std::thread _thread;
    uint64_t _next = 0;
    bool _stop = false;
};

DelayWorker& TheWorker() {
    static DelayWorker worker;
    return worker;
}

}  // namespace

CancellationSource WallClockDelay::Schedule(int milliseconds, std::function<void()> action) {
    CancellationSource source;
    TheWorker().Add(Task{Clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds), 0,
                         source._cancelled, std::move(action)});
    return source;
}

void WallClockDelay::Shutdown() {
    TheWorker().Stop();
}

}  // namespace flasko
