#pragma once
// Waits on a worker thread, then posts an action to the main-thread queue.
// One worker serves every delay; it sleeps until the earliest deadline.
#include <atomic>
#include <functional>
#include <memory>

namespace flasko {

class CancellationSource {
public:
    CancellationSource() : _cancelled(std::make_shared<std::atomic<bool>>(false)) {}
    void Cancel() { _cancelled->store(true); }
    bool IsCancellationRequested() const { return _cancelled->load(); }

private:
    friend class WallClockDelay;
    std::shared_ptr<std::atomic<bool>> _cancelled;
};

class WallClockDelay {
public:
    // After `milliseconds` of wall-clock time the worker takes the task and, unless the source was
    // cancelled by then, posts `action` to the main-thread queue.
    static CancellationSource Schedule(int milliseconds, std::function<void()> action);
    // Stops the worker (process end, tests); pending delays are dropped.
    static void Shutdown();
};

}  // namespace flasko
