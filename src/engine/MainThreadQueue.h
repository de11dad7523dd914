#pragma once
// The only way another thread reaches game state: it posts an action, and the app loop
// runs the posted actions on the main thread once per frame.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace flasko {

class MainThreadQueue {
public:
    static MainThreadQueue& Instance();

    void Post(std::function<void()> action);
    // Runs everything posted so far, in posting order; actions posted meanwhile wait for the next drain.
    // Returns the number of actions run.
    size_t Drain();
    size_t Pending() const;
    // Blocks until something is posted or the timeout passes (an idle loop sleeps here).
    void WaitFor(double seconds);
    // Also called (on the posting thread) after each post: a loop that sleeps elsewhere, on the
    // platform's events, is woken by it. Empty: none.
    void SetWakeAction(std::function<void()> wake);

private:
    mutable std::mutex _mutex;
    std::condition_variable _posted;
    std::vector<std::function<void()>> _actions;
    std::vector<std::function<void()>> _running;
    std::function<void()> _wake;
};

}  // namespace flasko
