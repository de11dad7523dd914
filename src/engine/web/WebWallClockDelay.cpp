// The page's wall-clock delays: a page has no worker thread to wait on, so the browser's timer
// waits instead and its callback posts the action to the main-thread queue, as the worker does on
// the desktop.
#include <emscripten/eventloop.h>

#include <map>

#include "engine/MainThreadQueue.h"
#include "engine/WallClockDelay.h"

namespace flasko {

namespace {

struct Pending {
    std::shared_ptr<std::atomic<bool>> cancelled;
    std::function<void()> action;
};

// Keyed by a number of our own: the timer hands it back, and Shutdown drops what is left.
struct Timers {
    std::map<uintptr_t, std::pair<long, Pending>> pending;
    uintptr_t next = 1;
};

Timers& TheTimers() {
    static Timers timers;
    return timers;
}

void Fire(void* key) {
    Timers& timers = TheTimers();
    auto it = timers.pending.find(reinterpret_cast<uintptr_t>(key));
    if (it == timers.pending.end()) return;
    Pending task = std::move(it->second.second);
    timers.pending.erase(it);
    if (!task.cancelled->load()) MainThreadQueue::Instance().Post(std::move(task.action));
}

}  // namespace

CancellationSource WallClockDelay::Schedule(int milliseconds, std::function<void()> action) {
    CancellationSource source;
    Timers& timers = TheTimers();
    const uintptr_t key = timers.next++;
    const long id =
        emscripten_set_timeout(Fire, milliseconds < 0 ? 0 : milliseconds, reinterpret_cast<void*>(key));
    timers.pending.emplace(key, std::make_pair(id, Pending{source._cancelled, std::move(action)}));
    return source;
}

void WallClockDelay::Shutdown() {
    Timers& timers = TheTimers();
    for (const auto& [key, entry] : timers.pending)
        emscripten_clear_timeout(entry.first);
    timers.pending.clear();
}

}  // namespace flasko
